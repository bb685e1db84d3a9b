/*
 * Builds the queries and tables the data-set tests open on a Station, each with an object name, a
 * statement or table file and a declared field list, and returns it to the caller as a unique_ptr.
 * The run helpers drive a query through close, prepare, parameter setting and open, in that order,
 * using placeholder names that match the statements in the header. failureOf runs an action and
 * hands back the message of the data::Failure it throws.
 */
#include "tests/data/DataSetTestSupport.h"

#include "data/DataSource.h"
#include "data/Failure.h"
#include "data/Station.h"

#include <gtest/gtest.h>

namespace dataset_test {

using data::FieldKind;

namespace {

// Field list shared by both finder frequency queries; here NR follows SOT, the reverse of
// reviewFrequencies, so field positions differ between the two.
void frequencyFields(data::DataSet& d)
{
    d.addField(QStringLiteral("SOT"), FieldKind::SmallInt);
    d.addField(QStringLiteral("NR"), FieldKind::SmallInt);
    d.addField(QStringLiteral("C_OZN"), FieldKind::SmallInt);
    d.addField(QStringLiteral("CZESTOTL"), FieldKind::Float);
    d.addField(QStringLiteral("KOLOR"), FieldKind::Text, 20);
    d.addField(QStringLiteral("EOT"), FieldKind::Text, 3);
}

} // namespace

// The statement is merLookUp, whose :tsot, :tr and :reot placeholders runMer fills.
std::unique_ptr<data::Query> finderMerQuery(data::Station& station)
{
    auto q = std::make_unique<data::Query>(station);
    q->setObjectName(QStringLiteral("Query1"));
    q->setSql(merLookUp);
    q->addField(QStringLiteral("SOT"), FieldKind::SmallInt);
    q->addField(QStringLiteral("R"), FieldKind::Text, 1);
    q->addField(QStringLiteral("TYP"), FieldKind::Float);
    return q;
}

// The statement comes in as a parameter so the same fields can be tried with a one-line and a
// two-line statement, such as frequencyLookUp and frequencyLookUpTwoLines; runFrequency fills
// :Isot, :ico and :ieot.
std::unique_ptr<data::Query> finderFrequencyQuery(data::Station& station, const QStringList& sql)
{
    auto q = std::make_unique<data::Query>(station);
    q->setObjectName(QStringLiteral("Query2"));
    q->setSql(sql);
    frequencyFields(*q);
    return q;
}

std::unique_ptr<data::Query> reviewQuery(data::Station& station)
{
    auto q = std::make_unique<data::Query>(station);
    q->setObjectName(QStringLiteral("Query1"));
    q->setSql(sectionReview);
    q->addField(QStringLiteral("ODCINEK"), FieldKind::Text, 10);
    q->addField(QStringLiteral("SOT"), FieldKind::Text, 10);
    q->addField(QStringLiteral("IL_ODB"), FieldKind::SmallInt);
    q->addField(QStringLiteral("DLUGOSC"), FieldKind::Text, 10);
    q->addField(QStringLiteral("UWAGI"), FieldKind::Text, 50);
    // Interleaves the pairs, giving OD_GR1, U_GR1, OD_GR2, U_GR2 and so on, before the G_Z and E
    // groups.
    for (int n = 1; n <= 4; ++n) {
        q->addField(QStringLiteral("OD_GR%1").arg(n), FieldKind::Text, 10);
        q->addField(QStringLiteral("U_GR%1").arg(n), FieldKind::Text, 1);
    }
    for (int n = 1; n <= 4; ++n)
        q->addField(QStringLiteral("G_Z%1").arg(n), FieldKind::Text, 1);
    for (int n = 1; n <= 4; ++n)
        q->addField(QStringLiteral("E%1").arg(n), FieldKind::Float);
    // CZESTOTL is the column the statement takes from the joined table; CZEST is the field
    // reviewFrequencies uses as its master field.
    q->addField(QStringLiteral("CZESTOTL"), FieldKind::Float);
    q->addField(QStringLiteral("CZEST"), FieldKind::SmallInt);
    q->addField(QStringLiteral("NAD_EOT"), FieldKind::SmallInt);
    return q;
}

// Detail table: it follows master's CZEST value against its C_OZN index; master is a raw pointer
// and is not owned here.
std::unique_ptr<data::Table> reviewFrequencies(data::Station& station, data::DataSource* master)
{
    auto t = std::make_unique<data::Table>(station);
    t->setObjectName(QStringLiteral("Table2"));
    t->setTableName(QStringLiteral("CZESTOTL.DBF"));
    t->setIndexFieldNames(QStringLiteral("C_OZN"));
    t->setMasterSource(master);
    t->setMasterFields(QStringLiteral("CZEST"));
    t->addField(QStringLiteral("NR"), FieldKind::SmallInt);
    t->addField(QStringLiteral("SOT"), FieldKind::SmallInt);
    t->addField(QStringLiteral("C_OZN"), FieldKind::SmallInt);
    t->addField(QStringLiteral("CZESTOTL"), FieldKind::Float);
    t->addField(QStringLiteral("KOLOR"), FieldKind::Text, 20);
    t->addField(QStringLiteral("EOT"), FieldKind::Text, 3);
    return t;
}

std::unique_ptr<data::Table> programmerFrequencies(data::Station& station)
{
    auto t = std::make_unique<data::Table>(station);
    t->setObjectName(QStringLiteral("Table1"));
    t->setTableName(QStringLiteral("CZESTOTL.DBF"));
    // Unlike the other builders, each field also gets a text argument, null except for C_OZN and
    // CZESTOTL, and a trailing number.
    t->addField(QStringLiteral("EOT"), FieldKind::Text, 3, QString(), 4);
    t->addField(QStringLiteral("SOT"), FieldKind::SmallInt, 0, QString(), 4);
    t->addField(QStringLiteral("NR"), FieldKind::SmallInt, 0, QString(), 4);
    t->addField(QStringLiteral("C_OZN"), FieldKind::SmallInt, 0, QStringLiteral("Symb"), 6);
    t->addField(QStringLiteral("CZESTOTL"), FieldKind::Float, 0, QStringLiteral("Częstotl"), 8);
    t->addField(QStringLiteral("KOLOR"), FieldKind::Text, 20, QString(), 14);
    return t;
}

std::unique_ptr<data::Table> sectionEntryTable(data::Station& station)
{
    auto t = std::make_unique<data::Table>(station);
    t->setObjectName(QStringLiteral("Table1"));
    t->setTableName(QStringLiteral("odcinki.dbf"));
    // Opened read-only; G_Z1 to G_Z4 come first here, whereas reviewQuery declares them after the
    // OD_GR/U_GR pairs.
    t->setReadOnly(true);
    for (const char* name : {"G_Z1", "G_Z2", "G_Z3", "G_Z4"})
        t->addField(QString::fromLatin1(name), FieldKind::Text, 1);
    t->addField(QStringLiteral("ODCINEK"), FieldKind::Text, 10);
    t->addField(QStringLiteral("SOT"), FieldKind::Text, 10);
    t->addField(QStringLiteral("IL_ODB"), FieldKind::SmallInt);
    for (int n = 1; n <= 4; ++n) {
        t->addField(QStringLiteral("OD_GR%1").arg(n), FieldKind::Text, 10);
        t->addField(QStringLiteral("U_GR%1").arg(n), FieldKind::Text, 1);
    }
    t->addField(QStringLiteral("DLUGOSC"), FieldKind::Text, 10);
    t->addField(QStringLiteral("UWAGI"), FieldKind::Text, 50);
    for (const char* name : {"E1", "E2", "E3", "E4"})
        t->addField(QString::fromLatin1(name), FieldKind::Float);
    t->addField(QStringLiteral("CZEST"), FieldKind::SmallInt);
    t->addField(QStringLiteral("NAD_EOT"), FieldKind::SmallInt);
    return t;
}

void runMer(data::Query& q, int sot, const QString& role, const QString& family)
{
    // Close comes first so a query still open from an earlier look-up can be prepared again;
    // parameters are set after prepare and before open.
    q.close();
    q.prepare();
    q.setParamInteger(QStringLiteral(":tsot"), sot);
    q.setParamText(QStringLiteral(":tr"), role);
    q.setParamText(QStringLiteral(":reot"), family);
    q.open();
}

void runFrequency(data::Query& q, int sot, int code, const QString& family)
{
    q.close();
    q.prepare();
    q.setParamInteger(QStringLiteral(":Isot"), sot);
    q.setParamInteger(QStringLiteral(":ico"), code);
    q.setParamText(QStringLiteral(":ieot"), family);
    q.open();
}

void runReview(data::Query& q, const QString& section)
{
    q.close();
    q.prepare();
    q.setParamText(QStringLiteral(":od"), section);
    q.open();
}

// Only data::Failure is caught; any other exception propagates. ADD_FAILURE is non-fatal, so the
// calling test goes on with the empty string returned.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const data::Failure& f) {
        return f.message();
    }
    ADD_FAILURE() << "no failure was raised";
    return QString();
}

} // namespace dataset_test
