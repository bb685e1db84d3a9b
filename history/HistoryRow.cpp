#include "history/HistoryRow.h"

#include "data/DbfFile.h"
#include "data/Field.h"

#include <QRegularExpression>

namespace history {

namespace {

const QString openQuote = QStringLiteral("„");
const QString closeQuote = QStringLiteral("”");
const QString keySeparator = QStringLiteral(", ");

QString shown(const data::DbfFile& file, const QByteArray& record, int field)
{
    if (record.isEmpty())
        return QString();
    // As the edit boxes show it: a number another program left unreadable
    // is kept as its text, and the change is still recorded.
    return data::Field::displayText(file.fields()[size_t(field)].kind, file.shownValue(record.constData(), field));
}

std::vector<std::pair<QString, QString>> keyOf(const data::DbfFile& file, const QByteArray& record,
                                               const QStringList& keyFields)
{
    std::vector<std::pair<QString, QString>> values;
    for (const QString& name : keyFields) {
        const int at = file.fieldIndex(name);
        if (at >= 0)
            values.emplace_back(file.fields()[size_t(at)].name, shown(file, record, at));
    }
    return values;
}

} // namespace

QString HistoryRow::timeText(const QDateTime& when)
{
    // With its offset, a moment reads the same on every workstation and
    // across a change of summer time.
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate);
}

std::vector<HistoryRow> HistoryRow::of(const data::Table::Change& change, const QStringList& keyFields,
                                       const Author& who, const QDateTime& when)
{
    using ChangeKind = data::Table::Change::Kind;
    const QString time = timeText(when);
    const QString table = change.file.fileName();
    const qint64 record = qint64(change.recno) + 1;
    if (change.kind == ChangeKind::Insert)
        return {{time, who.user, who.host, table, record, insertMark, QString(),
                 keyText(keyOf(change.file, change.after, keyFields))}};
    if (change.kind == ChangeKind::Delete)
        return {{time, who.user, who.host, table, record, deleteMark,
                 keyText(keyOf(change.file, change.before, keyFields)), QString()}};
    std::vector<HistoryRow> rows;
    const auto& fields = change.file.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString before = shown(change.file, change.before, int(i));
        const QString after = shown(change.file, change.after, int(i));
        if (before != after)
            rows.push_back({time, who.user, who.host, table, record, fields[i].name, before, after});
    }
    return rows;
}

HistoryRow::Kind HistoryRow::kind() const
{
    if (field == insertMark)
        return Kind::Insert;
    if (field == deleteMark)
        return Kind::Delete;
    return Kind::Edit;
}

QString HistoryRow::keyText(const std::vector<std::pair<QString, QString>>& values)
{
    QStringList parts;
    for (const auto& [name, value] : values)
        parts << name + QLatin1Char(' ') + openQuote + value + closeQuote;
    return parts.join(keySeparator);
}

std::vector<std::pair<QString, QString>> HistoryRow::keyValues() const
{
    // A value ends at the closing quote that the next field's name or the
    // end of the text follows, so a value may hold quotes of its own.
    static const QRegularExpression pair(QStringLiteral("(\\w+) „(.*?)”(?=, \\w+ „|$)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    std::vector<std::pair<QString, QString>> values;
    const QString text = kind() == Kind::Insert ? after : kind() == Kind::Delete ? before : QString();
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        values.emplace_back(m.captured(1), m.captured(2));
    }
    return values;
}

} // namespace history
