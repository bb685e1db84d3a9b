#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace check {

// The rows of the three tables as the check needs them, read by
// StationReader; a table that could not be read has `read` false.
// Records count from 1, as dBase counts; numbers are empty when blank.
struct StationRows {
    struct Section {
        qint64 record = 0;
        QString name; // ODCINEK, without its trailing blanks
        QString sot;  // SOT, the text
        std::optional<int> czest;
        std::optional<int> receivers;        // IL_ODB
        QString length;                      // DLUGOSC, the text
        std::array<QString, 4> neighbours{}; // OD_GR1 to OD_GR4
        std::optional<int> nadEot;
    };
    struct Frequency {
        qint64 record = 0;
        QString family; // EOT
        std::optional<int> sot;
        std::optional<int> nr;
        std::optional<int> code;     // C_OZN
        std::optional<double> hertz; // CZESTOTL
    };
    struct Module {
        qint64 record = 0;
        std::optional<int> sot;
        std::optional<double> typ;
        QString role;   // R
        QString family; // EOT
    };

    // The tables' file names as found in the folder (or as the program names them).
    QString sectionsFile = QStringLiteral("ODCINKI.DBF");
    QString frequenciesFile = QStringLiteral("CZESTOTL.DBF");
    QString modulesFile = QStringLiteral("MER.DBF");

    bool sectionsRead = false;
    bool frequenciesRead = false;
    bool modulesRead = false;
    std::vector<Section> sections;
    std::vector<Frequency> frequencies;
    std::vector<Module> modules;
};

} // namespace check
