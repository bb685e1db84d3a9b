#pragma once

#include "plan/PlanLayout.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class QShortcut;
class QToolBar;

namespace data {
class Station;
}

namespace plan {

class PlanWindow;

// The plan window's editing mode: markers dragged to their places or moved
// a pixel with the arrow keys, removed with Delete, added by a double click
// on the picture; plans added from a picture file. "Zapisz" writes the
// station's plan tables, "Anuluj" and Esc drop every change after asking.
class MarkerEditor : public QObject {
    Q_OBJECT
public:
    static inline const QString captionSuffix = QStringLiteral(" – edycja znaczników");

    MarkerEditor(PlanWindow& window, data::Station& station);
    ~MarkerEditor() override;

    void start();
    bool isEditing() const { return editing_; }
    void save();
    void cancel();
    void addPlan();
    // The selected marker's index in the layout, -1 for none.
    int selected() const { return selected_; }
    QToolBar* bar() const { return bar_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool markerEvent(int index, QEvent* event);
    bool canvasEvent(QEvent* event);
    int markerIndexOf(QObject* watched) const;
    void watchMarkers();
    void select(int index);
    void moveSelected(QPoint by);
    void placeMarker(int index, QPoint at);
    void removeSelected();
    void addMarkerAt(QPoint at);
    QString copyIntoStation(const QString& source);
    void finish();
    void buildBar();

    PlanWindow& window_;
    data::Station& station_;
    PlanLayout saved_;
    QString title_;
    bool editing_ = false;
    QToolBar* bar_ = nullptr;
    QShortcut* escape_ = nullptr;
    int selected_ = -1;
    int dragging_ = -1;
    QPoint grab_;
    QStringList copied_; // pictures this editing copied into the station folder
};

} // namespace plan
