#pragma once

#include "plan/PlanLayout.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QScrollArea;

namespace ui {
class ClickLabel;
class Picture;
} // namespace ui

namespace data {
class Station;
}

namespace plan {

class MarkerEditor;

// The station plan window, the program's main window: one of the station's
// plan pictures with the markers of its track sections. The plans are the
// built-in two, or the station's own from PLANY.DBF and ZNACZNIK.DBF.
class PlanWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PlanWindow(data::Station& station);
    ~PlanWindow() override;

    void onCreate();
    void applyMarkerVisibility();
    // Shows plan `index` (in menu order) with its markers.
    void showPlan(int index);
    void showKzn1Plan() { showPlan(0); }
    void showKznPlan() { showPlan(1); }
    // The click of marker `number` (1 to markerCount()).
    void markerClicked(int number);

    int shownPlan() const { return shown_; }
    const PlanLayout& planLayout() const { return layout_; }
    int planCount() const { return int(pictures_.size()); }
    ui::Picture* picture(int index) const { return pictures_.at(size_t(index)); }
    ui::Picture* kzn1Picture() const { return picture(0); }
    ui::Picture* kznPicture() const { return picture(1); }
    int markerCount() const { return int(markers_.size()); }
    ui::ClickLabel* marker(int number) const { return markers_.at(size_t(number - 1)); }
    QWidget* canvas() const { return canvas_; }
    QScrollArea* scrollArea() const { return scroll_; }
    QMenu* plansMenu() const { return tablice_; }

    // The marker editor, after the programmer's code was given.
    void startMarkerEditing();
    bool isEditingMarkers() const;
    MarkerEditor* markerEditor() const { return editor_.get(); }

    // What the editor changes: the layout, then the widgets made anew.
    PlanLayout& editableLayout() { return layout_; }
    void remakeMarkers();
    // A plan appended to the layout, with its picture.
    void addPlan(const PlanLayout::Plan& plan, const QImage& image);
    // Back to `layout`, whose plans are the first of the ones shown.
    void resetLayout(const PlanLayout& layout);
    // The scroll range runs from 0 to the furthest right and bottom edge of
    // what is visible.
    void updateScrollRange();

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
    // "Edycja znaczników...": ask for the programmer's code, then startMarkerEditing().
    void markerEditRequested();

private:
    void buildMenu();
    void buildPlan();
    void clearPlan();
    void makePicture(const PlanLayout::Plan& plan);
    void makeMarkers(int planIndex);
    void makePlanCommands();
    void createFromBuiltIn();
    void createFromTables();
    void loadPicture(size_t index);

    data::Station& station_;
    PlanLayout layout_;
    int shown_ = 0;
    QScrollArea* scroll_;
    QWidget* canvas_;
    QMenu* tablice_;
    QAction* firstOtherCommand_;
    std::vector<ui::Picture*> pictures_;
    std::vector<ui::ClickLabel*> markers_;
    std::vector<QAction*> planCommands_;
    std::unique_ptr<MarkerEditor> editor_;
};

} // namespace plan
