#pragma once

#include <QString>
#include <QStringList>

namespace check {

// The arguments of obwodnik-check.
struct CommandLine {
    enum class Mode { Check, History, Help };

    Mode mode = Mode::Check;
    bool json = false;
    QString folder = QStringLiteral(".");
    QString error; // not empty: the arguments are wrong, and this says why

    // `arguments` without the program's name.
    static CommandLine parse(const QStringList& arguments);
    // The help, in Polish and then in English.
    static QString help();
};

} // namespace check
