/*
 * Reads HISTORIA.DBF through the station's file system into HistoryRow values and formats each row
 * as a report line or a JSON object. read resolves every needed column by name before scanning, so
 * a table lacking one fails with a field-not-found failure before any row is read. It then
 * collects the undeleted records in table order and reverses them. line and json both branch on
 * the row's kind: an edit shows field, before and after, while an insert or delete shows the
 * record's key values.
 */
#include "check/HistoryListing.h"

#include "check/Vocabulary.h"
#include "data/DbfErrors.h"
#include "data/DbfFile.h"
#include "data/Station.h"
#include "history/ChangeHistory.h"

#include <QFileInfo>

#include <algorithm>

namespace check {

namespace {

int column(const data::DbfFile& file, const char* name)
{
    // A negative index means the table has no such field. That is thrown as
    // DbfErrors::fieldNotFound and is not returned.
    const int at = file.fieldIndex(QString::fromLatin1(name));
    if (at < 0)
        throw data::DbfErrors::fieldNotFound(file.fileName(), QString::fromLatin1(name));
    return at;
}

} // namespace

std::optional<std::vector<history::HistoryRow>> HistoryListing::read(data::Station& station)
{
    const QString path = station.filePath(history::ChangeHistory::fileName);
    // An absent file gives nullopt. This keeps it apart from an existing history with no live
    // rows, which gives an empty vector.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const std::shared_ptr<data::DbfFile> file = data::DbfFile::open(path, station.sharedFileSystem());
    // Positions 0 to 7 follow the order of HistoryRow's members in the push_back below. REKORD, at
    // position 4, is read as a number and not as text.
    const int columns[] = {column(*file, "KIEDY"),  column(*file, "KTO"),    column(*file, "HOST"),
                           column(*file, "TABELA"), column(*file, "REKORD"), column(*file, "POLE"),
                           column(*file, "BYLO"),   column(*file, "JEST")};
    std::vector<history::HistoryRow> rows;
    // One QVariant is refilled by every valueInto call. text turns it into a QString before the
    // next call overwrites it.
    QVariant v;
    data::DbfFile::Scanner scan(*file);
    const auto text = [&](const char* record, int at) {
        file->valueInto(record, at, v, scan.recno());
        return v.toString();
    };
    while (const char* r = scan.next()) {
        // Records marked deleted in the table are not part of the history listing.
        if (data::DbfFile::isDeleted(r))
            continue;
        file->valueInto(r, columns[4], v, scan.recno());
        // A null REKORD becomes 0. A number is converted to qint64, which drops any fraction: 5.0
        // gives 5.
        const qint64 record = v.isNull() ? 0 : qint64(v.toDouble());
        rows.push_back({text(r, columns[0]), text(r, columns[1]), text(r, columns[2]), text(r, columns[3]), record,
                        text(r, columns[5]), text(r, columns[6]), text(r, columns[7])});
    }
    // Reversing the table order puts the last appended change first.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

QString HistoryListing::line(const history::HistoryRow& row)
{
    using Kind = history::HistoryRow::Kind;
    const QString head =
        QStringLiteral("%1 %2@%3 %4 rekord %5").arg(row.when, row.user, row.host, row.table).arg(row.record);
    // Insert and Delete return here with the key values. Edit breaks out to the common return
    // below.
    switch (row.kind()) {
    case Kind::Insert: return head + QStringLiteral(": dodano rekord ") + history::HistoryRow::keyText(row.keyValues());
    case Kind::Delete:
        return head + QStringLiteral(": usunięto rekord ") + history::HistoryRow::keyText(row.keyValues());
    case Kind::Edit: break;
    }
    return head
        + QStringLiteral(" pole %1: %2 → %3")
              .arg(row.field, Vocabulary::quoted(row.before), Vocabulary::quoted(row.after));
}

QJsonObject HistoryListing::json(const history::HistoryRow& row)
{
    using Kind = history::HistoryRow::Kind;
    QJsonObject o;
    o.insert(QStringLiteral("when"), row.when);
    o.insert(QStringLiteral("user"), row.user);
    o.insert(QStringLiteral("host"), row.host);
    o.insert(QStringLiteral("table"), row.table);
    // The record is written even when it is 0, unlike in Finding::json.
    o.insert(QStringLiteral("record"), row.record);
    if (row.kind() == Kind::Edit) {
        o.insert(QStringLiteral("change"), QStringLiteral("edit"));
        o.insert(QStringLiteral("field"), row.field);
        o.insert(QStringLiteral("before"), row.before);
        o.insert(QStringLiteral("after"), row.after);
        return o;
    }
    o.insert(QStringLiteral("change"),
             row.kind() == Kind::Insert ? QStringLiteral("insert") : QStringLiteral("delete"));
    QJsonObject key;
    // Each key field becomes a member of "key". QJsonObject::insert replaces an earlier value of
    // the same name.
    for (const auto& [field, value] : row.keyValues())
        key.insert(field, value);
    o.insert(QStringLiteral("key"), key);
    return o;
}

} // namespace check
