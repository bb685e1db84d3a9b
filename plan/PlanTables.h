#pragma once

#include "data/DbfField.h"
#include "data/Failure.h"
#include "plan/PlanLayout.h"

#include <QString>

#include <vector>

namespace data {
class Station;
}

namespace plan {

// A station's own plans and markers: PLANY.DBF, one row per plan picture,
// and ZNACZNIK.DBF, one row per marker, in the station folder (names
// matched without regard to letter case).
class PlanTables {
public:
    static inline const QString plansFile = QStringLiteral("PLANY.DBF");
    static inline const QString markersFile = QStringLiteral("ZNACZNIK.DBF");
    // NR, NAZWA, PLIK, X, Y, KOLOR and PLAN, ODCINEK, X, Y.
    static std::vector<data::DbfField> plansLayout();
    static std::vector<data::DbfField> markersLayout();

    struct Reading {
        PlanLayout layout;
        // What could not be used, each naming its file and row; the layout
        // holds the rest.
        std::vector<data::Failure> problems;
    };
    // Neither table: the built-in layout. Both: theirs. One of them: it with
    // the built-in plans, or its plans without markers, and a problem.
    static Reading read(data::Station& station);

    // The name of `name` in `dir` as it is spelt there, or `name`.
    static QString shownName(const QString& name, data::Station& station);
};

} // namespace plan
