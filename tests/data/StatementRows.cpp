/*
 * Writes the rows of the windows' statements, and of statements run directly on the engine, as
 * lines of text so that two runs over the same tables can be compared line by line. statementRows
 * reruns four window queries for every combination of probe values, then binds further statements
 * by hand in engineRows. detailRows reads the review frequencies dataset, first with an empty
 * master and then following the review query. detailRowsFromRecords scans the DBF records to build
 * the lines detailRows should give. Every row line is two spaces followed by the column texts
 * joined by '|', with a null written as <null>.
 */
#include "tests/data/StatementRows.h"
#include "tests/support/TempDir.h"

#include "data/DataSource.h"
#include "data/DbfFile.h"
#include "data/Engine.h"
#include "data/FileLookup.h"
#include "data/Station.h"
#include "tests/data/DataSetTestSupport.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>

namespace dataset_test {

namespace {

// A null writes <null> rather than an empty string, so a blank value and a missing one give
// different lines.
QString text(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// Assumes every name is one of the dataset's fields, because fieldByName's result is used at once.
// first() rewinds, so the cursor's earlier position does not matter, and the cursor ends at eof.
QStringList fieldRows(data::DataSet& d, const QStringList& fields)
{
    QStringList out;
    for (d.first(); !d.eof(); d.next()) {
        QStringList row;
        for (const QString& f : fields)
            row << text(d.fieldByName(f)->value());
        // NR 3, C_OZN 21 and a null KOLOR give "  3|21|<null>"; the indent sets row lines apart
        // from the callers' heading lines.
        out << QStringLiteral("  ") + row.join(u'|');
    }
    return out;
}

QStringList queryRows(data::Query& q)
{
    QStringList fields;
    for (const auto& f : q.fields())
        fields << f->fieldName();
    return fieldRows(q, fields);
}

// A statement beyond the windows', run through the engine as it stands,
// its parameters bound as the values' kinds say.
QStringList engineRows(data::Engine& engine, const QString& sql, const QVariantList& params)
{
    sqlite3_stmt* statement = engine.prepare(sql);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        // Int and Double values bind as numbers, and anything else binds as UTF-16 text. SQLite
        // numbers named parameters from 1 in order of first appearance, so {code, other} fills :c
        // and then :d.
        if (v.typeId() == QMetaType::Int)
            sqlite3_bind_int(statement, i + 1, v.toInt());
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(statement, i + 1, v.toDouble());
        else
            sqlite3_bind_text16(statement, i + 1, v.toString().utf16(), int(v.toString().size() * 2), SQLITE_TRANSIENT);
    }
    QStringList out;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const auto* t = static_cast<const char16_t*>(sqlite3_column_text16(statement, c));
            // The byte count is read after the text, as SQLite requires, and halved into UTF-16
            // units; a null column gives a null pointer and so <null>.
            row << (t ? QString::fromUtf16(t, sqlite3_column_bytes16(statement, c) / 2) : QStringLiteral("<null>"));
        }
        out << QStringLiteral("  ") + row.join(u'|');
    }
    // rc keeps the last step's result, so a failed step adds one line with the connection's
    // message after the rows already read, and the error shows up in the comparison.
    if (rc != SQLITE_DONE)
        out << QStringLiteral("  failed: ") + QString::fromUtf8(sqlite3_errmsg(engine.db()));
    sqlite3_finalize(statement);
    return out;
}

// Bound below with an integer, its text, a real and a real plus a half, so each way the engine
// compares C_OZN appears in the output.
const QString kByCode = QStringLiteral("select * from czestotl where c_ozn = :c");
const QString kByCodeAndClass = QStringLiteral("select nr, kolor from czestotl where :c = c_ozn and sot = :s");
const QString kByCodes = QStringLiteral("select * from czestotl where c_ozn in (:c, :d)");
const QString kByFamily = QStringLiteral("select * from czestotl where eot = :f");
// Ordering by both rowids fixes a row order that the engine otherwise leaves free.
const QString kJoin = QStringLiteral("select o.odcinek, f.nr, f.kolor from odcinki o, czestotl f "
                                     "where f.c_ozn = o.czest order by o.rowid, f.rowid");
// SQLite takes the first row of a scalar subquery, so a section name stored twice looks up only
// one code.
const QString kSubquery =
    QStringLiteral("select * from czestotl where c_ozn = (select czest from odcinki where odcinek = :od)");
const QString kCounts = QStringLiteral("select c_ozn, count(*) from czestotl group by c_ozn order by c_ozn");

} // namespace

QStringList statementRows(data::Station& station, const Probe& probe)
{
    QStringList out;
    auto frequency = finderFrequencyQuery(station, frequencyLookUp);
    auto twoLines = finderFrequencyQuery(station, frequencyLookUpTwoLines);
    auto mer = finderMerQuery(station);
    auto review = reviewQuery(station);
    for (const int sot : {21, 22}) {
        for (const QString& family : probe.families) {
            for (const int code : probe.codes) {
                out << QStringLiteral("frequency %1 %2 %3").arg(sot).arg(code).arg(family);
                runFrequency(*frequency, sot, code, family);
                out << queryRows(*frequency);
                out << QStringLiteral("two lines");
                runFrequency(*twoLines, sot, code, family);
                out << queryRows(*twoLines);
            }
            for (const char* role : {"N", "O"}) {
                out << QStringLiteral("mer %1 %2 %3").arg(sot).arg(QLatin1String(role), family);
                runMer(*mer, sot, QString::fromLatin1(role), family);
                out << queryRows(*mer);
            }
        }
    }
    for (const QString& section : probe.sections) {
        out << QStringLiteral("review ") + section;
        runReview(*review, section);
        out << queryRows(*review);
        out << QStringLiteral("subquery ") + section;
        out << engineRows(station.engine(), kSubquery, {section});
    }
    // Each code pairs with the next, wrapping round: codes 15, 21, 99 end with the pair 99, 15. A
    // single code pairs with itself, and an empty list skips the loop, so the modulo never divides
    // by zero.
    for (size_t i = 0; i < probe.codes.size(); ++i) {
        const int code = probe.codes[i];
        const int other = probe.codes[(i + 1) % probe.codes.size()];
        out << QStringLiteral("by code %1").arg(code) << engineRows(station.engine(), kByCode, {code});
        // With code 21 these runs bind "21", 21.0 and 21.5.
        out << QStringLiteral("by code as text") << engineRows(station.engine(), kByCode, {QString::number(code)});
        out << QStringLiteral("by code as a real") << engineRows(station.engine(), kByCode, {double(code)});
        out << QStringLiteral("by code and a half") << engineRows(station.engine(), kByCode, {code + 0.5});
        out << QStringLiteral("by code and class") << engineRows(station.engine(), kByCodeAndClass, {code, 21});
        out << QStringLiteral("by codes %1 %2").arg(code).arg(other)
            << engineRows(station.engine(), kByCodes, {code, other});
    }
    for (const QString& family : probe.families)
        out << QStringLiteral("by family ") + family << engineRows(station.engine(), kByFamily, {family});
    out << QStringLiteral("join") << engineRows(station.engine(), kJoin, {});
    out << QStringLiteral("counts") << engineRows(station.engine(), kCounts, {});
    return out;
}

QStringList detailRows(data::Station& station, const Probe& probe)
{
    const QStringList fields = {QStringLiteral("NR"), QStringLiteral("C_OZN"), QStringLiteral("KOLOR")};
    QStringList out;
    {
        // A DataSource with no dataset gives the whole table. It is declared before whole so that
        // it outlives it, and the braces end both before the review part.
        data::DataSource none;
        auto whole = reviewFrequencies(station, &none);
        whole->open();
        out << QStringLiteral("whole") << fieldRows(*whole, fields);
    }
    // Declared in the order review, source, detail, so each is destroyed before the object it
    // points to.
    auto review = reviewQuery(station);
    data::DataSource source;
    source.setDataSet(review.get());
    auto detail = reviewFrequencies(station, &source);
    // Opened once; each loop pass reruns only the review query and then reads the detail, relying
    // on it following the master's current row.
    detail->open();
    for (const QString& section : probe.sections) {
        runReview(*review, section);
        out << QStringLiteral("section ") + section << fieldRows(*detail, fields);
    }
    return out;
}

QStringList detailRowsFromRecords(data::Station& station, const Probe& probe)
{
    // blank tells an empty C_OZN from a stored 0. line is already in fieldRows' form, so it equals
    // detailRows' output.
    struct Frequency {
        double code; // a blank code is 0, as a key
        bool blank;
        QString line;
    };
    const auto frequencies =
        data::DbfFile::open(station.filePath(QStringLiteral("CZESTOTL.DBF")), station.sharedFileSystem());
    std::vector<Frequency> live;
    {
        const int nr = frequencies->fieldIndex(QStringLiteral("NR"));
        const int code = frequencies->fieldIndex(QStringLiteral("C_OZN"));
        const int kolor = frequencies->fieldIndex(QStringLiteral("KOLOR"));
        data::DbfFile::Scanner scan(*frequencies);
        while (const char* r = scan.next()) {
            // Deleted records give no rows and are skipped.
            if (data::DbfFile::isDeleted(r))
                continue;
            const QVariant c = frequencies->value(r, code, scan.recno());
            live.push_back({c.isNull() ? 0.0 : c.toDouble(), c.isNull(),
                            QStringLiteral("  ")
                                + QStringList{text(frequencies->value(r, nr, scan.recno())), text(c),
                                              text(frequencies->value(r, kolor, scan.recno()))}
                                      .join(u'|')});
        }
    }
    std::map<QString, QVariant> codeOf;
    {
        const auto sections =
            data::DbfFile::open(station.filePath(QStringLiteral("ODCINKI.DBF")), station.sharedFileSystem());
        const int name = sections->fieldIndex(QStringLiteral("ODCINEK"));
        const int czest = sections->fieldIndex(QStringLiteral("CZEST"));
        data::DbfFile::Scanner scan(*sections);
        while (const char* r = scan.next()) {
            const QString n = sections->value(r, name, scan.recno()).toString();
            // The first live record of a name wins: if the first ITA record is deleted, the second
            // one's CZEST is used.
            if (!data::DbfFile::isDeleted(r) && !codeOf.count(n))
                codeOf[n] = sections->value(r, czest, scan.recno());
        }
    }
    QStringList out{QStringLiteral("whole")};
    // A stable sort on a copy stands in for index order. Keys 21, 10, 21 and a blank give the
    // blank, then 10, then the two 21s in record order.
    std::vector<Frequency> sorted = live;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Frequency& a, const Frequency& b) { return a.code < b.code; });
    for (const Frequency& f : sorted)
        out << f.line;
    for (const QString& section : probe.sections) {
        out << QStringLiteral("section ") + section;
        // The detail follows the review statement's row: there is none when
        // no frequency's code equals the section's.
        const auto it = codeOf.find(section);
        // A missing section or a blank CZEST leaves the heading with no rows.
        if (it == codeOf.end() || it->second.isNull())
            continue;
        const double code = it->second.toDouble();
        // Only a non-blank code gives the review statement a row, so without such a frequency the
        // detail stays empty.
        if (std::none_of(live.begin(), live.end(), [&](const Frequency& f) { return !f.blank && f.code == code; }))
            continue;
        // Once there is a row, every frequency keyed equal is written, blanks included. For CZEST
        // 0, both a stored 0 and an empty C_OZN appear, in record order.
        for (const Frequency& f : live) {
            if (f.code == code)
                out << f.line;
        }
    }
    return out;
}

} // namespace dataset_test
