/*
 * Inspects the .mdx production index of each table whose rows were read, and only reports; it
 * writes nothing. For one table, checkIndex opens the table, then its index. It checks the tag the
 * review window needs, whether the index refuses writes while its file is writable, and whether
 * its entries agree with the table's records. A data::Failure thrown on the way becomes one
 * "cannot read" finding for that index in check. Findings appended before the throw stay.
 */
#include "check/IndexCheck.h"

#include "check/StationReader.h"
#include "check/Vocabulary.h"
#include "data/DbfFile.h"
#include "data/Failure.h"
#include "data/MdxIndex.h"
#include "data/Station.h"

#include <QFileInfo>

#include <memory>
#include <optional>

namespace check {

namespace {

// read is a pointer to the StationRows flag telling whether the table was read. check reads it
// through rows.*t.read.
struct Indexed {
    const char* table;
    const char* requiredField; // the tag a window's data set orders by, or nullptr
    bool StationRows::*read;
};

// The review window orders and ranges the frequency table over C_OZN.
constexpr Indexed tables[] = {{"ODCINKI.DBF", nullptr, &StationRows::sectionsRead},
                              {"CZESTOTL.DBF", "C_OZN", &StationRows::frequenciesRead},
                              {"MER.DBF", nullptr, &StationRows::modulesRead}};

void checkIndex(data::Station& station, const Indexed& t, std::vector<Finding>& out)
{
    const QString tablePath = station.filePath(QString::fromLatin1(t.table));
    const QString table = QFileInfo(tablePath).fileName();
    const QString required = QString::fromLatin1(t.requiredField);
    // One quoted text serves both the table with no production index and the index without the
    // required tag.
    const QString noIndex = QStringLiteral("Table '%1' has no index for fields '%2'").arg(table, required);
    const std::shared_ptr<data::DbfFile> file = data::DbfFile::open(tablePath, station.sharedFileSystem());
    // A table without a production index is reported only when one of its fields must be indexed.
    // For the section and module tables this is no finding.
    if (!file->hasProductionIndex()) {
        if (t.requiredField)
            out.push_back(Finding::error(
                table, 0, QString(), Vocabulary::quoting(QStringLiteral("program nie otworzy tej tabeli"), noIndex)));
        return;
    }
    // The index is looked for beside the table under the table's base name: CZESTOTL.DBF gives
    // CZESTOTL.mdx.
    const QString mdxPath = station.filePath(QFileInfo(tablePath).completeBaseName() + QStringLiteral(".mdx"));
    const QString mdx = QFileInfo(mdxPath).fileName();
    const std::unique_ptr<data::MdxIndex> index =
        data::MdxIndex::open(mdxPath, file->fields(), station.sharedFileSystem());
    if (t.requiredField && index->tagForField(required) < 0)
        out.push_back(
            Finding::error(mdx, 0, QString(),
                           Vocabulary::quoting(QStringLiteral("program nie otworzy tabeli %1").arg(table), noIndex)));
    // A folder the checking user cannot write makes every index refuse
    // writes; that says nothing of the index itself.
    const std::optional<data::Failure> refusal = index->writeRefusal();
    // The refusal is reported only when the .mdx file itself is writable.
    if (refusal && QFileInfo(mdxPath).isWritable())
        out.push_back(Finding::error(
            mdx, 0, QString(),
            Vocabulary::quoting(QStringLiteral("program nie zapisze zmian tabeli %1").arg(table), refusal->message())));
    // The scanner is created on the first record agreesWith asks for and then handed on record by
    // record. scan->next() returns null once the records run out.
    std::optional<data::DbfFile::Scanner> scan;
    const bool agrees = index->agreesWith([&]() -> const char* {
        if (!scan)
            scan.emplace(*file);
        return scan->next();
    });
    if (!agrees)
        out.push_back(
            Finding::error(mdx, 0, QString(),
                           QStringLiteral("indeks nie zgadza się z rekordami tabeli %1: inne programy dBase "
                                          "znajdą przez niego złe wiersze, a program przebuduje go dopiero przy "
                                          "otwarciu z prawem zapisu")
                               .arg(table)));
}

} // namespace

std::vector<Finding> IndexCheck::check(data::Station& station, const StationRows& rows)
{
    std::vector<Finding> out;
    for (const Indexed& t : tables) {
        // Tables not read already have their own finding, so they are skipped.
        if (!(rows.*t.read))
            continue;
        try {
            checkIndex(station, t, out);
        } catch (const data::Failure& f) {
            // The name comes from the fixed table name, CZESTOTL.DBF giving CZESTOTL.MDX, and goes
            // through StationReader::shownName. It therefore does not depend on how far checkIndex
            // got before the failure.
            const QString base = QFileInfo(QString::fromLatin1(t.table)).completeBaseName() + QStringLiteral(".MDX");
            out.push_back(
                Finding::error(StationReader::shownName(station, base), 0, QString(),
                               Vocabulary::quoting(QStringLiteral("indeksu nie można odczytać"), f.message())));
        }
    }
    return out;
}

} // namespace check
