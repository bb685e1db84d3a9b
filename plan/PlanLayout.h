#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

namespace plan {

// The plans a station's plan window shows and the markers on them: the
// built-in two plans and 27 markers, or what PLANY.DBF and ZNACZNIK.DBF hold.
struct PlanLayout {
    struct Plan {
        int number = 0;      // NR: the order in the menu
        QString caption;     // NAZWA: the menu item
        QString file;        // PLIK: the picture in the station folder
        QPoint at;           // X, Y: the picture's top-left corner in client coordinates
        quint32 colour = 0;  // KOLOR: the markers' background, 0x00BBGGRR
        QString pictureName; // object names of the picture and the menu item
        QString commandName;
        QSize size;        // before its picture is read: the built-in ones' stored sizes
        qint64 record = 0; // its row in PLANY.DBF, counted from 1; 0 when built in
    };
    struct Marker {
        int plan = 0;    // the number of its plan
        QString section; // ODCINEK
        QPoint at;       // X, Y: top-left corner in client coordinates
        QString objectName;
        QString caption;
        QSize size;
    };

    std::vector<Plan> plans;     // in menu order
    std::vector<Marker> markers; // in drawing order
    bool fromTables = false;

    // The original station's two plans and 27 markers.
    static PlanLayout builtIn();

    // Index into `plans` of the plan numbered `number`, -1 for none.
    int planIndex(int number) const;
    // Index of the plan a marker lies on, -1 for none.
    int planOf(const Marker& m) const { return planIndex(m.plan); }
    // Plans sorted by number and markers grouped by plan, each keeping its
    // order, with their object names, captions and sizes: a plan or marker
    // that stands where a built-in one stands keeps its names and looks, so
    // the original layout written into the tables shows as it did.
    void dress();
    // A number no plan has yet.
    int freeNumber() const;

    bool operator==(const PlanLayout& other) const;
};

} // namespace plan
