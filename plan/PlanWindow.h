#pragma once

#include <QMainWindow>

#include <array>

class QScrollArea;

namespace ui {
class ClickLabel;
class Picture;
} // namespace ui

namespace plan {

// The station plan window, the program's main window: one of two plan
// pictures with the markers of its track sections.
class PlanWindow : public QMainWindow {
    Q_OBJECT
public:
    PlanWindow();

    void onCreate();
    void applyMarkerVisibility();
    void showKzn1Plan();
    void showKznPlan();
    // The click of marker `number` (1 to 27).
    void markerClicked(int number);

    bool showKzn1Markers = false;
    bool showKznMarkers = false;

    ui::Picture* kzn1Picture() const { return kzn1Picture_; }
    ui::Picture* kznPicture() const { return kznPicture_; }
    ui::ClickLabel* marker(int number) const { return markers_.at(size_t(number - 1)); }
    QWidget* canvas() const { return canvas_; }
    QScrollArea* scrollArea() const { return scroll_; }

Q_SIGNALS:
    // Navigation requests that app/ serves.
    void reviewRequested();
    void descriptionsRequested();
    void techDataRequested();
    void finderRequested();
    void notesRequested();
    void sectionEntryRequested();
    void aboutRequested();
    void quitRequested();
    // A marker was clicked: load its section into the review window, then show it.
    void sectionClicked(const QString& section);

private:
    void buildMenu();
    void buildPlan();
    // The scroll range runs from 0 to the furthest right and bottom edge of
    // what is visible.
    void updateScrollRange();

    QScrollArea* scroll_;
    QWidget* canvas_;
    ui::Picture* kzn1Picture_;
    ui::Picture* kznPicture_;
    std::array<ui::ClickLabel*, 27> markers_{};
};

} // namespace plan
