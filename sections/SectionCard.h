#pragma once

#include <QColor>
#include <QString>

#include <vector>

namespace sections {

// A section on paper: what the review window shows of it, each value under
// the caption it has there.
struct SectionCard {
    struct Line {
        QString caption;
        QString value;
    };
    struct Neighbour {
        QString section;
        QString eot;
    };

    QString sectionCaption; // "Odcinek : "
    QString section;
    std::vector<Line> data; // Typ SOT, Częstotliwość (with its colour's name), ...
    QString neighboursCaption;
    QString eotCaption;
    std::vector<Neighbour> neighbours; // only those the window shows
    std::vector<Line> modules;         // Odbiornik, Nadajnik
    QColor colour;                     // the frequency's colour, as the module panel shows it

    // The card as rich text; every value escaped.
    QString html() const;
};

} // namespace sections
