// The four statements of the windows, run verbatim by data::Query over small
// tables in the installation's layouts.

#include "data/DbfFile.h"
#include "data/Engine.h"
#include "data/Failure.h"
#include "data/Query.h"
#include "tests/data/DataSetTestSupport.h"
#include "tests/data/DbfTestSupport.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

using namespace dataset_test;
using testing_support::section;

// Each test gets fresh MER, CZESTOTL and ODCINKI tables in a temporary directory, written before
// the test body runs, and reaches them through dir.station().
class StatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each MER row gives SOT, TYP, R, EOT and a text; for example, 21, N, 3-7 finds TYP 11702.
        // The last row carries the non-ASCII EOT Ż1 used by the comparison cases.
        testing_support::writeMer(
            dir.path(),
            {
                {21, 11702, QStringLiteral("N"), QStringLiteral("3-7"), QStringLiteral("nadajnik SOT-21")},
                {22, 11701, QStringLiteral("N"), QStringLiteral("3-7"), QStringLiteral("nadajnik SOT-22")},
                {21, 11401, QStringLiteral("O"), QStringLiteral("3-7"), QStringLiteral("odbiornik SOT-21")},
                {22, 11403, QStringLiteral("O"), QStringLiteral("3-7"), QStringLiteral("odbiornik SOT-22")},
                {21, 11902, QStringLiteral("N"), QStringLiteral("9"), QStringLiteral("nadajnik EOT-9")},
                {21, 11909, QStringLiteral("N"), QStringLiteral("9"), QStringLiteral("drugi nadajnik EOT-9")},
                {21, 11999, QStringLiteral("5"), QStringLiteral("Ż1"), QString()},
            });
        // Each CZESTOTL row gives EOT, SOT, NR, C_OZN, CZESTOTL and KOLOR. Three rows share C_OZN
        // 21 under different SOT and EOT: the lookups must tell them apart, and the review must
        // return all of them.
        testing_support::writeCzestotl(dir.path(),
                                       {
                                           {QStringLiteral("3-7"), 21, 1, 15, 1580, QStringLiteral("niebieski")},
                                           {QStringLiteral("3-7"), 21, 3, 21, 2170, QStringLiteral("czerwony")},
                                           {QStringLiteral("3-7"), 22, 2, 10, 10000, QStringLiteral("szary")},
                                           {QStringLiteral("9"), 21, 7, 21, 2171, QStringLiteral("różowy")},
                                           {QStringLiteral("3-7"), 22, 4, 21, 2172, QStringLiteral("żółty")},
                                       });
        // ITA's CZEST is 21 and Iz1's is 10. Iz2's 80 has no frequency row and Iz3 has a blank
        // CZEST; the review cases cover each of these.
        testing_support::writeOdcinki(
            dir.path(),
            {
                section(QStringLiteral("ITA"), QStringLiteral("21"), 21, 5,
                        {QStringLiteral("Iz1"), QStringLiteral("Ł2")}, {510210, 318801}, 2, QStringLiteral("1250"),
                        QStringLiteral("przy nastawni")),
                section(QStringLiteral("Iz1"), QStringLiteral("22"), 10, 3, {QStringLiteral("ITA")}, {318800}),
                section(QStringLiteral("Iz2"), QStringLiteral("21"), 80, 5),
                section(QStringLiteral("Iz3"), QStringLiteral("21"), QVariant(), 5),
            });
    }

    // The named fields' texts in every row of an open query.
    static std::vector<QStringList> rows(data::Query& q, const QStringList& fields)
    {
        std::vector<QStringList> out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (const QString& f : fields)
                row << q.fieldByName(f)->asString();
            out.push_back(row);
        }
        return out;
    }

    // Holds the tables' directory for the test's lifetime.
    testing_support::TempDir dir;
};

// One MER lookup: the three values passed and the TYP values expected back.
struct MerCase {
    int sot;
    const char* role;
    const char* family;
    std::vector<int> types; // TYP of every row, ascending
};

TEST_F(StatementTest, MerLookUpFindsEveryRowWithTheThreeValues)
{
    // Families 3-7 and 9 are crossed with both roles; 21, N, 9 finds two rows, while 22, N, 9
    // finds none.
    const MerCase cases[] = {
        {21, "N", "3-7", {11702}}, {22, "O", "3-7", {11403}}, {21, "N", "9", {11902, 11909}},
        {22, "N", "9", {}},        {21, "n", "3-7", {}}, // names are passed as they are stored
    };
    auto q = finderMerQuery(dir.station());
    for (const MerCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.sot) + " " + c.role + " " + c.family);
        runMer(*q, c.sot, QString::fromLatin1(c.role), QString::fromLatin1(c.family));
        std::vector<int> types;
        for (q->first(); !q->eof(); q->next()) {
            // Every row must carry the SOT and R that were asked for.
            EXPECT_EQ(q->fieldByName(QStringLiteral("SOT"))->asInteger(), c.sot);
            EXPECT_EQ(q->fieldByName(QStringLiteral("R"))->asString(), QString::fromLatin1(c.role));
            types.push_back(q->fieldByName(QStringLiteral("TYP"))->asInteger());
        }
        std::sort(types.begin(), types.end()); // the engine's order is free
        EXPECT_EQ(types, c.types);
        // After rewinding, a lookup with one row reads that row's TYP, and one with no row reads
        // 0. With two rows, which comes first is not fixed, so it goes unchecked.
        q->first();
        if (c.types.size() < 2) {
            EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), c.types.empty() ? 0 : c.types.front());
        }
    }
}

TEST_F(StatementTest, FrequencyLookUpInOneOrTwoLinesFindsTheVariant)
{
    struct Case {
        int sot, code;
        const char* family;
        int nr; // of the first row; 0 for none
    };
    // Code 21 has three variants: SOT 21 with 3-7 is NR 3, SOT 22 with 3-7 is NR 4, and SOT 21
    // with 9 is NR 7. Code 15 exists only under SOT 21, so 22, 15 finds nothing and NR reads 0.
    const Case cases[] = {
        {21, 21, "3-7", 3}, {22, 21, "3-7", 4}, {21, 21, "9", 7},   {22, 10, "3-7", 2},
        {21, 15, "3-7", 1}, {21, 99, "3-7", 0}, {22, 15, "3-7", 0},
    };
    // The same cases must hold for both the one-line and the two-line form of the statement.
    for (const QStringList& sql : {frequencyLookUp, frequencyLookUpTwoLines}) {
        auto q = finderFrequencyQuery(dir.station(), sql);
        for (const Case& c : cases) {
            SCOPED_TRACE(sql.join(QLatin1Char('|')).toStdString() + " code " + std::to_string(c.code));
            runFrequency(*q, c.sot, c.code, QString::fromLatin1(c.family));
            EXPECT_EQ(q->fieldByName(QStringLiteral("NR"))->asInteger(), c.nr);
            // A hit is exactly one row, because each case's three values pick out a single
            // frequency.
            EXPECT_EQ(q->rowCount(), c.nr ? 1 : 0);
            if (c.nr) {
                EXPECT_EQ(q->fieldByName(QStringLiteral("C_OZN"))->asInteger(), c.code);
                EXPECT_EQ(q->fieldByName(QStringLiteral("EOT"))->asString(), QString::fromLatin1(c.family));
            }
        }
    }
}

TEST_F(StatementTest, TwoLineStatementRunsJoinedByALineBreak)
{
    auto q = finderFrequencyQuery(dir.station(), frequencyLookUpTwoLines);
    // The lines are joined by a single line break, and the second line's leading blank is kept.
    EXPECT_EQ(q->statement(),
              QStringLiteral("select * from czestotl\n where sot = :Isot and C_ozn = :ico and eot = :ieot"));
}

TEST_F(StatementTest, FrequencyLookUpReadsEveryDeclaredField)
{
    auto q = finderFrequencyQuery(dir.station(), frequencyLookUp);
    runFrequency(*q, 21, 21, QStringLiteral("9"));
    // All six fields come back as text: CZESTOTL's 2171 without decimals, and the non-ASCII KOLOR
    // whole.
    EXPECT_EQ(rows(*q,
                   {QStringLiteral("SOT"), QStringLiteral("NR"), QStringLiteral("C_OZN"), QStringLiteral("CZESTOTL"),
                    QStringLiteral("KOLOR"), QStringLiteral("EOT")}),
              (std::vector<QStringList>{{QStringLiteral("21"), QStringLiteral("7"), QStringLiteral("21"),
                                         QStringLiteral("2171"), QStringLiteral("różowy"), QStringLiteral("9")}}));
}

struct ReviewCase {
    const char* name;
    std::vector<double> hertz; // CZESTOTL of every result row, in order
};

TEST_F(StatementTest, SectionReviewJoinsTheSectionWithEachFrequencyOfItsCode)
{
    // The review matches on the code alone, so ITA's code 21 brings all three frequencies with
    // C_OZN 21, whatever their SOT or EOT. IT, a prefix of ITA, matches nothing.
    const ReviewCase cases[] = {
        {"ITA", {2170, 2171, 2172}}, // width-10 "ITA" found; the section repeats
        {"Iz1", {10000}},
        {"Iz2", {}},  // a code without a frequency row
        {"Iz3", {}},  // a blank code
        {"Brak", {}}, // no such section
        {"IT", {}},
    };
    auto q = reviewQuery(dir.station());
    for (const ReviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        runReview(*q, QString::fromUtf8(c.name));
        std::vector<double> hertz;
        for (q->first(); !q->eof(); q->next()) {
            EXPECT_EQ(q->fieldByName(QStringLiteral("ODCINEK"))->asString(), QString::fromUtf8(c.name));
            hertz.push_back(q->fieldByName(QStringLiteral("CZESTOTL"))->value().toDouble());
        }
        std::sort(hertz.begin(), hertz.end()); // the engine's order is free
        EXPECT_EQ(hertz, c.hertz);
    }
}

TEST_F(StatementTest, SectionReviewFirstRowHoldsTheWholeSectionRow)
{
    auto q = reviewQuery(dir.station());
    runReview(*q, QStringLiteral("ITA"));
    const QStringList names = {QStringLiteral("ODCINEK"), QStringLiteral("SOT"),   QStringLiteral("IL_ODB"),
                               QStringLiteral("DLUGOSC"), QStringLiteral("UWAGI"), QStringLiteral("OD_GR1"),
                               QStringLiteral("U_GR1"),   QStringLiteral("G_Z1"),  QStringLiteral("OD_GR2"),
                               QStringLiteral("OD_GR3"),  QStringLiteral("E1"),    QStringLiteral("E2"),
                               QStringLiteral("E3"),      QStringLiteral("CZEST"), QStringLiteral("NAD_EOT")};
    // ITA was written with two neighbours and two numbers, so OD_GR3 and E3 read empty while
    // OD_GR1, OD_GR2, E1 and E2 hold them.
    EXPECT_EQ(rows(*q, names).front(),
              (QStringList{QStringLiteral("ITA"), QStringLiteral("21"), QStringLiteral("2"), QStringLiteral("1250"),
                           QStringLiteral("przy nastawni"), QStringLiteral("Iz1"), QStringLiteral("<"),
                           QStringLiteral(">"), QStringLiteral("Ł2"), QString(), QStringLiteral("510210"),
                           QStringLiteral("318801"), QString(), QStringLiteral("21"), QStringLiteral("5")}));
    EXPECT_EQ(q->fieldByName(QStringLiteral("SOT"))->asInteger(), 21);
}

TEST_F(StatementTest, NoRowReadsZeroAndEmptyText)
{
    auto review = reviewQuery(dir.station());
    runReview(*review, QStringLiteral("Brak"));
    // A run with no row still leaves the query active, standing at both bof and eof.
    EXPECT_TRUE(review->isActive());
    EXPECT_TRUE(review->isEmpty());
    EXPECT_TRUE(review->bof());
    EXPECT_TRUE(review->eof());
    for (const auto& f : review->fields()) {
        SCOPED_TRACE(f->fieldName().toStdString());
        EXPECT_EQ(f->asString(), QString());
        // Non-text fields read 0 as integers; a text field's empty value is not converted, as the
        // SOT check below shows.
        if (f->kind() != data::FieldKind::Text) {
            EXPECT_EQ(f->asInteger(), 0);
        }
    }
    // The review's SOT is among the text fields, so asking it for an integer on an empty result
    // fails with this message. MER's SOT below reads 0 instead.
    EXPECT_EQ(failureOf([&] { review->fieldByName(QStringLiteral("SOT"))->asInteger(); }),
              QStringLiteral("'' is not a valid integer value"));

    auto mer = finderMerQuery(dir.station());
    // 22, N, 9 has no MER row, so every field reads its empty value.
    runMer(*mer, 22, QStringLiteral("N"), QStringLiteral("9"));
    EXPECT_EQ(mer->fieldByName(QStringLiteral("TYP"))->asInteger(), 0);
    EXPECT_EQ(mer->fieldByName(QStringLiteral("SOT"))->asInteger(), 0);
    EXPECT_EQ(mer->fieldByName(QStringLiteral("R"))->asString(), QString());
}

TEST_F(StatementTest, PreparingTwiceRunsTheStatementOnce)
{
    data::Engine& engine = dir.station().engine();
    auto q = finderMerQuery(dir.station());
    // Starting from a closed query lets the scan count below be taken before any prepare.
    q->close();
    const quint64 before = engine.scanCount();
    q->prepare();
    q->prepare();
    EXPECT_TRUE(q->isPrepared());
    // Only differences in scanCount are compared: preparing leaves it unchanged, and opening must
    // raise it by exactly one.
    EXPECT_EQ(engine.scanCount(), before);
    // The parameters are set after the two prepares, and a third prepare before open still runs
    // nothing.
    q->setParamInteger(QStringLiteral(":tsot"), 21);
    q->setParamText(QStringLiteral(":tr"), QStringLiteral("N"));
    q->setParamText(QStringLiteral(":reot"), QStringLiteral("3-7"));
    q->prepare();
    q->open();
    EXPECT_EQ(engine.scanCount(), before + 1);
    q->prepare(); // an open, prepared query: nothing runs
    EXPECT_EQ(engine.scanCount(), before + 1);
    EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 11702);
}

TEST_F(StatementTest, ParameterTakesTheKindOfItsLastValue)
{
    auto q = finderMerQuery(dir.station());
    q->close();
    q->prepare();
    // The MER statement has three parameters: :tsot, :tr and :reot.
    EXPECT_EQ(q->paramCount(), 3);
    // :tsot gets text and then an integer, and :tr gets an integer and then text. The open finds
    // 11702 only if each parameter took the kind of its later value.
    q->setParamText(QStringLiteral(":tsot"), QStringLiteral("dwadzieścia"));
    q->setParamInteger(QStringLiteral(":tsot"), 21);
    q->setParamInteger(QStringLiteral(":tr"), 0);
    q->setParamText(QStringLiteral(":tr"), QStringLiteral("N"));
    q->setParamText(QStringLiteral(":reot"), QStringLiteral("3-7"));
    q->open();
    EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 11702);

    q->close();
    q->setParamText(QStringLiteral(":tsot"), QStringLiteral("x")); // a text never equals a number
    q->open();
    EXPECT_TRUE(q->isEmpty());
}

// The module tests the constraints alone, so it must compare as SQLite
// does: a number meets a text column as its text, a text meets a number
// column as the number it spells, and stored text loses only its padding.
TEST_F(StatementTest, ComparisonsFollowTheEnginesRules)
{
    struct Case {
        const char* label;
        QVariant sot, role, family;
        int typ; // of the only row; 0 for none
    };
    // Each case changes one thing from the first, which finds row 11999. An integer 5 matches R
    // "5" and the text "21" matches SOT 21. "21a", a trailing blank, another letter case or an
    // extra character each find nothing.
    const Case cases[] = {
        {"polish_text", 21, QStringLiteral("5"), QStringLiteral("Ż1"), 11999},
        {"number_for_text", 21, 5, QStringLiteral("Ż1"), 11999},
        {"text_spelling_a_number", QStringLiteral("21"), QStringLiteral("5"), QStringLiteral("Ż1"), 11999},
        {"text_not_a_number", QStringLiteral("21a"), QStringLiteral("5"), QStringLiteral("Ż1"), 0},
        {"trailing_blank", 21, QStringLiteral("5"), QStringLiteral("Ż1 "), 0},
        {"other_letter_case", 21, QStringLiteral("5"), QStringLiteral("ż1"), 0},
        {"beyond_the_code_page", 21, QStringLiteral("5"), QStringLiteral("Ż1\u2603"), 0},
        {"empty_text", 21, QStringLiteral("5"), QString(QLatin1String("")), 0},
    };
    auto q = finderMerQuery(dir.station());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All three parameters are set in every case, because values stand from one run to the
        // next.
        q->close();
        q->prepare();
        const std::pair<const char*, QVariant> params[] = {{":tsot", c.sot}, {":tr", c.role}, {":reot", c.family}};
        for (const auto& [name, value] : params) {
            // Integers go through setParamInteger and all other values go as text, so "21" is
            // bound as text.
            if (value.typeId() == QMetaType::Int)
                q->setParamInteger(QString::fromLatin1(name), value.toInt());
            else
                q->setParamText(QString::fromLatin1(name), value.toString());
        }
        q->open();
        EXPECT_EQ(q->rowCount(), c.typ ? 1 : 0);
        EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), c.typ);
    }
}

TEST_F(StatementTest, ParametersKeepTheirValuesFromOneRunToTheNext)
{
    auto q = finderMerQuery(dir.station());
    // Only :tsot changes after this run. :tr stays O and :reot stays 3-7, so 22, O, 3-7 finds
    // 11403.
    runMer(*q, 21, QStringLiteral("O"), QStringLiteral("3-7"));
    q->close();
    q->setParamInteger(QStringLiteral(":tsot"), 22);
    q->open();
    EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 11403);
}

TEST_F(StatementTest, ParameterWithoutAValueIsRefused)
{
    auto q = finderMerQuery(dir.station());
    q->close();
    q->prepare();
    q->setParamInteger(QStringLiteral(":tsot"), 21);
    // :tr is never set, so open fails, and the message names it without its colon.
    q->setParamText(QStringLiteral(":reot"), QStringLiteral("3-7"));
    EXPECT_EQ(failureOf([&] { q->open(); }), QStringLiteral("No value for parameter 'tr'"));
    EXPECT_FALSE(q->isActive());
}

// A parameter is found by its name as the statement writes it, wherever it
// stands; a name the statement lacks is refused, not bound elsewhere.
TEST_F(StatementTest, ParametersAreBoundByName)
{
    auto q = finderMerQuery(dir.station());
    q->close();
    q->prepare();
    q->setParamText(QStringLiteral(":reot"), QStringLiteral("3-7"));
    q->setParamText(QStringLiteral(":tr"), QStringLiteral("O"));
    q->setParamInteger(QStringLiteral(":tsot"), 22);
    q->open();
    EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 11403);

    struct Case {
        const char* name;
        const char* message;
    };
    // :sot is a tail of :tsot, tsot lacks the colon, and :TSOT differs in letter case. None is
    // taken as :tsot, because a name must match exactly as written.
    const Case cases[] = {
        {":sot", "Parameter ':sot' not found"},
        {"tsot", "Parameter 'tsot' not found"},
        {":TSOT", "Parameter ':TSOT' not found"},
        {"", "Parameter '' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each bind must throw; reaching ADD_FAILURE means the name was accepted.
        try {
            q->setParamInteger(QString::fromLatin1(c.name), 21);
            ADD_FAILURE() << "bound";
        } catch (const data::Failure& f) {
            EXPECT_EQ(f.code(), data::Failure::Code::NotFound);
            EXPECT_EQ(f.message(), QString::fromLatin1(c.message));
        }
    }
    q->close();
    q->open(); // the values set stand
    EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 11403);
}

TEST_F(StatementTest, QueryResultCannotBeChanged)
{
    auto q = finderMerQuery(dir.station());
    runMer(*q, 21, QStringLiteral("N"), QStringLiteral("3-7"));
    // Both a row edit and a field write are refused with the same message, and the query stays in
    // Browse.
    EXPECT_FALSE(q->canModify());
    EXPECT_EQ(failureOf([&] { q->edit(); }), QStringLiteral("Cannot modify a read-only dataset"));
    EXPECT_EQ(failureOf([&] { q->fieldByName(QStringLiteral("R"))->setAsString(QStringLiteral("O")); }),
              QStringLiteral("Cannot modify a read-only dataset"));
    EXPECT_EQ(q->state(), data::DataSet::State::Browse);
}

TEST_F(StatementTest, TableNamesAndFileNamesMatchWithoutLetterCase)
{
    // Files as another installation names them.
    for (const char* name : {"MER", "CZESTOTL", "ODCINKI"})
        QFile::rename(dir.file(QString::fromLatin1(name) + QStringLiteral(".DBF")),
                      dir.file(QString::fromLatin1(name).toLower() + QStringLiteral(".dbf")));
    // The index file is renamed too, in mixed case, so its lookup is tested along with the
    // tables'.
    QFile::rename(dir.file(QStringLiteral("CZESTOTL.MDX")), dir.file(QStringLiteral("czestotl.Mdx")));
    auto mer = finderMerQuery(dir.station());
    runMer(*mer, 22, QStringLiteral("N"), QStringLiteral("3-7"));
    EXPECT_EQ(mer->fieldByName(QStringLiteral("TYP"))->asInteger(), 11701);
    auto review = reviewQuery(dir.station());
    runReview(*review, QStringLiteral("Iz1"));
    EXPECT_EQ(review->fieldByName(QStringLiteral("CZESTOTL"))->asInteger(), 10000);
}

TEST_F(StatementTest, DeletedRecordsAreNoRows)
{
    // deleteRecord counts from 0. Record 4 of MER is the fifth, TYP 11902, and record 1 of
    // CZESTOTL is NR 3, one of ITA's three code-21 rows.
    data::DbfFile::open(dir.file(QStringLiteral("MER.DBF")), testing_support::platformFiles())->deleteRecord(4);
    data::DbfFile::open(dir.file(QStringLiteral("CZESTOTL.DBF")), testing_support::platformFiles())->deleteRecord(1);
    auto mer = finderMerQuery(dir.station());
    // 21, N, 9 loses 11902 and keeps 11909, and ITA's review drops from three rows to two.
    runMer(*mer, 21, QStringLiteral("N"), QStringLiteral("9"));
    EXPECT_EQ(mer->rowCount(), 1);
    EXPECT_EQ(mer->fieldByName(QStringLiteral("TYP"))->asInteger(), 11909);
    auto review = reviewQuery(dir.station());
    runReview(*review, QStringLiteral("ITA"));
    EXPECT_EQ(review->rowCount(), 2);
}

TEST_F(StatementTest, ChangesPostedThroughATableReachTheNextRun)
{
    auto q = finderMerQuery(dir.station());
    runMer(*q, 21, QStringLiteral("O"), QStringLiteral("3-7"));
    ASSERT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 11401);

    // The table declares only TYP and SOT, so the posts below leave R and EOT as stored.
    data::Table mer(dir.station());
    mer.setTableName(QStringLiteral("MER.DBF"));
    data::Field* typ = mer.addField(QStringLiteral("TYP"), data::FieldKind::Float);
    data::Field* sot = mer.addField(QStringLiteral("SOT"), data::FieldKind::SmallInt);
    mer.open();
    // moveToRow counts from 0, so row 2 is the third MER record: 21, O, 3-7, TYP 11401.
    mer.moveToRow(2);
    mer.edit();
    typ->setAsString(QStringLiteral("11405"));
    mer.post();
    runMer(*q, 21, QStringLiteral("O"), QStringLiteral("3-7"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 11405);

    // The same record moves to SOT 22 and a new record with SOT 21 is added. 21, O, 3-7 is then
    // left with no row, and 22, O, 3-7 finds both this record and 11403.
    mer.edit();
    sot->setAsString(QStringLiteral("22"));
    mer.post();
    mer.insert();
    sot->setAsString(QStringLiteral("21"));
    typ->setAsString(QStringLiteral("11499"));
    mer.post();
    runMer(*q, 21, QStringLiteral("O"), QStringLiteral("3-7"));
    EXPECT_TRUE(q->isEmpty()); // the new row has no R and no EOT yet
    runMer(*q, 22, QStringLiteral("O"), QStringLiteral("3-7"));
    EXPECT_EQ(q->rowCount(), 2);

    // Removing the moved record leaves 11403 as the only row for 22, O, 3-7.
    mer.moveToRow(2);
    mer.remove();
    runMer(*q, 22, QStringLiteral("O"), QStringLiteral("3-7"));
    EXPECT_EQ(q->rowCount(), 1);
    EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 11403);
}

TEST_F(StatementTest, TableReplacedOnDiskIsReadAnew)
{
    auto q = finderMerQuery(dir.station());
    runMer(*q, 21, QStringLiteral("N"), QStringLiteral("3-7"));
    ASSERT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 11702);
    // Another layout: the columns in another order, one more of them.
    testing_support::writeTable(
        dir.file(QStringLiteral("MER.DBF")), QStringLiteral("UWAGI C 20; EOT C 3; R C 1; KOD C 4; TYP N 6; SOT N 2"),
        {{QStringLiteral("nowy"), QStringLiteral("3-7"), QStringLiteral("N"), QStringLiteral("x"), 12001, 21}});
    // The same query object, simply run again, reads the columns of the new layout by name.
    runMer(*q, 21, QStringLiteral("N"), QStringLiteral("3-7"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 12001);
}

TEST_F(StatementTest, TextsReachTheResultWhole)
{
    // The widest text a field holds, one with a zero inside, and a blank one,
    // each next to numbers.
    const QString wide = QString(254, QChar(u'ż'));
    // Three records: the first fills A to all 254 bytes and pads B, the second has a blank A and a
    // zero byte inside B, and the third is blank throughout.
    dbf_test::writeFile(dir.file(QStringLiteral("T.DBF")),
                        dbf_test::rawTable(0x03, 3, dbf_test::fields(QStringLiteral("A C 254; N N 2; B C 5")),
                                           {QByteArray(" ") + QByteArray(254, '\xBF') + " 1ab   ",
                                            QByteArray(" ", 1) + QByteArray(254, ' ') + " 2" + QByteArray("a\0b  ", 5),
                                            QByteArray(" ") + QByteArray(254, ' ') + "  " + QByteArray(5, ' ')}));
    data::Query q(dir.station());
    q.setSql({QStringLiteral("select * from t")});
    // The declared widths, 254 and 5, match the file's own.
    q.addField(QStringLiteral("A"), data::FieldKind::Text, 254);
    q.addField(QStringLiteral("N"), data::FieldKind::SmallInt);
    q.addField(QStringLiteral("B"), data::FieldKind::Text, 5);
    q.open();
    // Trailing blanks are dropped, so "ab   " reads ab. The zero byte stays inside a
    // three-character text, and an all-blank number reads as empty text, not 0.
    EXPECT_EQ(rows(q, {QStringLiteral("A"), QStringLiteral("N"), QStringLiteral("B")}),
              (std::vector<QStringList>{{wide, QStringLiteral("1"), QStringLiteral("ab")},
                                        {QString(), QStringLiteral("2"), QString::fromUtf16(u"a\0b", 3)},
                                        {QString(), QString(), QString()}}));
}

TEST_F(StatementTest, MissingTableEndsTheRunWithTheEnginesMessage)
{
    // The file's bytes are kept so that the same table can be written back later.
    const QByteArray mer = dir.read(QStringLiteral("MER.DBF"));
    QFile::remove(dir.file(QStringLiteral("MER.DBF")));
    auto q = finderMerQuery(dir.station());
    q->close();
    // The failure comes at prepare, the message names the file, and the query is left inactive.
    EXPECT_EQ(failureOf([&] { q->prepare(); }), QStringLiteral("Table does not exist.\nFile: MER.DBF"));
    EXPECT_FALSE(q->isActive());

    // With the file restored, the same query object prepares and runs again.
    dir.write(QStringLiteral("MER.DBF"), mer);
    runMer(*q, 21, QStringLiteral("N"), QStringLiteral("3-7"));
    EXPECT_EQ(q->fieldByName(QStringLiteral("TYP"))->asInteger(), 11702);

    // Gone after the statement was prepared: the same message at the run.
    QFile::remove(dir.file(QStringLiteral("MER.DBF")));
    q->close();
    EXPECT_EQ(failureOf([&] { q->open(); }), QStringLiteral("Table does not exist.\nFile: MER.DBF"));
    EXPECT_FALSE(q->isActive());
}

} // namespace

// A failure of the tables under a statement, met inside SQLite's callbacks,
// reaches the caller of the query as it was raised: its code decides what
// is done about it, and its message is the one the user reads.
TEST(StatementFailure, KeepsTheCodeAndMessageOfWhatStoppedIt)
{
    const QByteArray sound = dbf_test::rawTable(0x03, 2, dbf_test::fields(QStringLiteral("A C 3; N N 3")),
                                                {QByteArray(" ab   1"), QByteArray(" cd   2")});
    // The same file with other field widths, written over it in place.
    const QByteArray restructured = dbf_test::rawTable(0x03, 2, dbf_test::fields(QStringLiteral("A C 4; N N 3")),
                                                       {QByteArray(" ab    1"), QByteArray(" cd    2")});
    struct Case {
        const char* name;
        QByteArray before;                  // the file the statement is prepared over
        std::function<void(QFile&)> change; // what happens to it before the run
        data::Failure::Code code;
        QString message;
    };
    // The first two cases fail on the file as written, and the message counts records from 1, so
    // the second record is record 2. The third case is prepared over the sound file and fails only
    // after it has been overwritten.
    const Case cases[] = {
        {"not a table",
         QByteArray("Spis treści\r\n"),
         {},
         data::Failure::Code::Corrupt,
         QStringLiteral("Not a dBase table (first byte 0x53).\nFile: T.DBF")},
        {"letters in a number field",
         dbf_test::rawTable(0x03, 2, dbf_test::fields(QStringLiteral("A C 3; N N 3")),
                            {QByteArray(" ab   1"), QByteArray(" cd abc")}),
         {},
         data::Failure::Code::Convert,
         QStringLiteral("'abc' in field 'N' of record 2 is not a number.\nFile: T.DBF")},
        {"restructured by another program", sound,
         [&](QFile& f) {
             // ReadWrite opens the file without truncating it and writes from the start, so the
             // longer restructured bytes replace the sound ones in place.
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(restructured);
         },
         data::Failure::Code::Refused, QStringLiteral("The table was restructured by another program.\nFile: T.DBF")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory per case, so no case sees another case's file.
        testing_support::TempDir dir;
        dbf_test::writeFile(dir.file(QStringLiteral("T.DBF")), c.before);
        data::Query q(dir.station());
        q.setSql({QStringLiteral("select * from t")});
        try {
            // Only a case with a change prepares first; the others meet their failure at open.
            if (c.change) {
                q.prepare();
                QFile file(dir.file(QStringLiteral("T.DBF")));
                c.change(file);
            }
            q.open();
            // Reached only when open throws nothing.
            ADD_FAILURE() << "the statement ran";
        } catch (const data::Failure& f) {
            EXPECT_EQ(f.code(), c.code);
            EXPECT_EQ(f.message(), c.message);
        }
        // Whichever step threw, the query is left inactive.
        EXPECT_FALSE(q.isActive());
    }
}
