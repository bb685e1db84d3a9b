#include "history/HistoryRow.h"

#include "data/DbfFile.h"
#include "data/Field.h"

namespace history {

namespace {

QString shown(const data::DbfFile& file, const QByteArray& record, int field)
{
    if (record.isEmpty())
        return QString();
    // As the edit boxes show it: a number another program left unreadable
    // is kept as its text, and the change is still recorded.
    return data::Field::displayText(file.fields()[size_t(field)].kind, file.shownValue(record.constData(), field));
}

} // namespace

QString HistoryRow::timeText(const QDateTime& when)
{
    // With its offset, a moment reads the same on every workstation and
    // across a change of summer time.
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

std::vector<HistoryRow> HistoryRow::of(const data::Table::Change& change, const Author& who, const QDateTime& when)
{
    using Kind = data::Table::Change::Kind;
    std::vector<HistoryRow> rows;
    const QString time = timeText(when);
    const auto& fields = change.file.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString before = change.kind == Kind::Insert ? QString() : shown(change.file, change.before, int(i));
        const QString after = change.kind == Kind::Delete ? QString() : shown(change.file, change.after, int(i));
        if (change.kind == Kind::Edit && before == after)
            continue;
        rows.push_back({time, who.user, who.host, change.file.fileName(), qint64(change.recno) + 1, fields[i].name,
                        before, after});
    }
    return rows;
}

} // namespace history
