#pragma once

#include "eot/FrequencyChoice.h"

#include <QString>

#include <optional>

namespace check {

// The fixed values the tables' columns take, worded for the report.
class Vocabulary {
public:
    // The choice of an integer frequency code, nullptr for a blank, 0 or
    // any value that is none of the nine codes.
    static const eot::FrequencyChoice* choiceOfCode(std::optional<int> code);
    // "15, 18, 21, 24, 28, 80, 10, 12, 14"
    static QString codeList();
    // "kod 15 (1580 Hz)"
    static QString codeText(const eot::FrequencyChoice& choice);

    // The EOT families "3-7", "9", "1", as the finder's type group names them.
    static bool isFamily(const QString& family);
    static QString familyList(); // "„3-7”, „9”, „1”"
    static bool isSotClass(std::optional<int> sot) { return sot == 21 || sot == 22; }
    // The device roles of the module table: "N" transmitter, "O" receiver.
    static bool isRole(const QString& role);
    static QString roleText(const QString& role); // "N (nadajnik)"

    // A text between Polish quotation marks.
    static QString quoted(const QString& text);
    // A finding that quotes a message of the data layer (or one the program
    // would show): the check's own Polish words first, then the message as
    // it stands, "program nie otworzy tej tabeli: Table does not exist.".
    static QString quoting(const QString& words, const QString& message);
    // A number as the report writes it: whole numbers without a fraction,
    // the decimal comma otherwise.
    static QString number(double value);
};

} // namespace check
