/*
 * Turns the program's arguments into a CommandLine in one pass and supplies the fixed two-language
 * help text. parse reads the arguments in order, taking options until the first "--" and
 * everything after it as the folder. A wrong argument does not stop the loop: error is overwritten
 * by each later problem, so the last one is the one reported, and settings made by other arguments
 * stay in place. help does not depend on parse.
 */
#include "check/CommandLine.h"

namespace check {

// Help wins whatever the order. "--help" overwrites any mode, and "--history" sets History only
// when mode is not already Help, so both "--history --help" and "--help --history" give Help.
// "--json" combines with any mode.
CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine c;
    bool folderGiven = false;
    bool optionsEnded = false;
    for (const QString& a : arguments) {
        // Only the first "--" ends the options. After it every argument, a later "--" or "-x"
        // included, goes to the folder branches: "-- -x" makes "-x" the folder.
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            c.mode = Mode::Help;
        } else if (!optionsEnded && a == QLatin1String("--json")) {
            c.json = true;
        } else if (!optionsEnded && a == QLatin1String("--history")) {
            if (c.mode != Mode::Help)
                c.mode = Mode::History;
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            c.error = QStringLiteral("nieznana opcja %1").arg(a);
        } else if (folderGiven) {
            c.error = QStringLiteral("podano więcej niż jeden folder");
        } else {
            c.folder = a;
            folderGiven = true;
        }
    }
    return c;
}

// One fixed string, Polish half first and English half second, each listing the same options and
// exit statuses. An option added to parse belongs in both halves.
QString CommandLine::help()
{
    return QStringLiteral("Użycie: obwodnik-check [--json] [FOLDER]\n"
                          "        obwodnik-check --history [--json] [FOLDER]\n"
                          "\n"
                          "Sprawdza folder stacji programu OBWODNIK (bez FOLDER: bieżący folder) i niczego\n"
                          "w nim nie zapisuje. Każdą niezgodność podaje w jednym wierszu: waga (BŁĄD albo\n"
                          "UWAGA), plik, numer rekordu, pole i co jest nie tak; na końcu podsumowanie.\n"
                          "\n"
                          "  --json      wyniki w JSON, jeden obiekt w wierszu, ostatni z podsumowaniem\n"
                          "  --history   wypisuje historię zmian tabel (HISTORIA.DBF), od najnowszej\n"
                          "  -h, --help  ta pomoc\n"
                          "\n"
                          "Kod wyjścia: 0 bez błędów (uwagi są dozwolone), 1 gdy jest choć jeden błąd,\n"
                          "2 gdy folderu nie da się sprawdzić albo argumenty są błędne.\n"
                          "\n"
                          "Usage: obwodnik-check [--json] [FOLDER]\n"
                          "       obwodnik-check --history [--json] [FOLDER]\n"
                          "\n"
                          "Checks an OBWODNIK station folder (without FOLDER: the current folder) and\n"
                          "writes nothing to it. Every inconsistency is one line, in Polish: severity\n"
                          "(BŁĄD error, UWAGA warning), file, record number, field and what is wrong;\n"
                          "a summary line ends the report.\n"
                          "\n"
                          "  --json      findings as JSON, one object a line, the last one the summary\n"
                          "  --history   prints the history of table changes (HISTORIA.DBF), newest first\n"
                          "  -h, --help  this help\n"
                          "\n"
                          "Exit status: 0 no error (warnings allowed), 1 at least one error,\n"
                          "2 the folder cannot be checked or the arguments are wrong.\n");
}

} // namespace check
