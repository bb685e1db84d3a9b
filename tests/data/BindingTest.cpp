// The binding rule: at open, every declared field must be in the table or
// result under its name, of its kind and, for text, of exactly its width.

#include "data/DbfFile.h"
#include "tests/data/DataSetTestSupport.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using data::FieldKind;
using dataset_test::failureOf;

// One binding case: the table's columns, one declared field besides A, and the message the open
// must give.
struct BindCase {
    const char* label;
    const char* file; // the table's columns
    const char* name; // the declared field
    FieldKind kind;
    // 0 takes the kind's default, 20 for text, as default_text_width_is_20 shows.
    int size;
    // When it is not empty, it replaces the name in a type mismatch, but not in "not found".
    const char* displayLabel;
    const char* message; // empty: it binds
};

// Prints the label instead of gtest's raw bytes of the case.
void PrintTo(const BindCase& c, std::ostream* os)
{
    *os << c.label;
}

class Binding : public ::testing::TestWithParam<BindCase> {
protected:
    testing_support::TempDir dir;
};

TEST_P(Binding, AtOpen)
{
    const BindCase& c = GetParam();
    testing_support::writeTable(dir.file(QStringLiteral("T.DBF")), QString::fromLatin1(c.file), {});
    {
        const auto file = data::DbfFile::open(dir.file(QStringLiteral("T.DBF")), testing_support::platformFiles());
        QByteArray record = file->blankRecord();
        file->setValue(record, file->fieldIndex(QStringLiteral("A")), QStringLiteral("x"));
        file->appendRecord(record);
    }
    // The snapshot is taken after the row is written, so the last check covers only what the open
    // did. A failed bind and a good one both leave the file as it was.
    const QByteArray before = dir.read(QStringLiteral("T.DBF"));
    data::Table t(dir.station());
    t.setTableName(QStringLiteral("T.DBF"));
    // "A C 1" is in every case's columns and is declared first, so a good bind can be shown by
    // reading the row back.
    t.addField(QStringLiteral("A"), FieldKind::Text, 1);
    t.addField(QString::fromLatin1(c.name), c.kind, c.size, QString::fromUtf8(c.displayLabel));
    if (*c.message) {
        EXPECT_EQ(failureOf([&] { t.open(); }), QString::fromUtf8(c.message));
        // A refused open leaves the data set closed.
        EXPECT_FALSE(t.isActive());
    } else {
        t.open();
        EXPECT_TRUE(t.isActive());
        // Reading "x" shows that the row is there and that the declared fields map onto the file's
        // columns.
        EXPECT_EQ(t.fieldByName(QStringLiteral("A"))->asString(), QStringLiteral("x"));
    }
    EXPECT_EQ(dir.read(QStringLiteral("T.DBF")), before);
}

// Type N without decimals binds as a small integer at widths 2 and 4 and as a float at width 6.
// With decimals it never binds as a small integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, Binding,
    ::testing::Values(
        BindCase{"text_of_its_width", "A C 1; B C 10", "B", FieldKind::Text, 10, "", ""},
        BindCase{"default_text_width_is_20", "A C 1; B C 20", "B", FieldKind::Text, 0, "", ""},
        BindCase{"name_in_other_letter_case", "A C 1; c_ozn N 2", "C_OZN", FieldKind::SmallInt, 0, "Symb", ""},
        BindCase{"columns_in_other_order", "C_OZN N 2; KOLOR C 20; A C 1", "C_OZN", FieldKind::SmallInt, 0, "", ""},
        BindCase{"small_integer_of_type_F", "A C 1; B F 4", "B", FieldKind::SmallInt, 0, "", ""},
        BindCase{"float_of_type_F", "A C 1; B F 10 2", "B", FieldKind::Float, 0, "", ""},
        BindCase{"float_wide_without_decimals", "A C 1; B N 6", "B", FieldKind::Float, 0, "", ""},
        BindCase{"missing", "A C 1; C_OZ N 2", "C_OZN", FieldKind::SmallInt, 0, "", "Field 'C_OZN' not found"},
        BindCase{"missing_names_the_field_not_its_label", "A C 1", "C_OZN", FieldKind::SmallInt, 0, "Symb",
                 "Field 'C_OZN' not found"},
        BindCase{"text_for_small_integer", "A C 1; C_OZN C 2", "C_OZN", FieldKind::SmallInt, 0, "",
                 "Field 'C_OZN' is not of the expected type"},
        BindCase{"text_for_small_integer_with_label", "A C 1; C_OZN C 2", "C_OZN", FieldKind::SmallInt, 0, "Symb",
                 "Field 'Symb' is not of the expected type"},
        BindCase{"float_for_small_integer", "A C 1; NR N 6", "NR", FieldKind::SmallInt, 0, "",
                 "Field 'NR' is not of the expected type"},
        BindCase{"decimals_for_small_integer", "A C 1; NR N 4 1", "NR", FieldKind::SmallInt, 0, "",
                 "Field 'NR' is not of the expected type"},
        BindCase{"small_integer_for_float", "A C 1; CZESTOTL N 4", "CZESTOTL", FieldKind::Float, 0, "Częstotl",
                 "Field 'Częstotl' is not of the expected type"},
        BindCase{"text_for_float", "A C 1; TYP C 10", "TYP", FieldKind::Float, 0, "",
                 "Field 'TYP' is not of the expected type"},
        BindCase{"wider_text", "A C 1; ODCINEK C 12", "ODCINEK", FieldKind::Text, 10, "",
                 "Field 'ODCINEK' is not of the expected type"},
        BindCase{"narrower_text", "A C 1; ODCINEK C 8", "ODCINEK", FieldKind::Text, 10, "",
                 "Field 'ODCINEK' is not of the expected type"},
        BindCase{"number_for_text", "A C 1; SOT N 10", "SOT", FieldKind::Text, 10, "",
                 "Field 'SOT' is not of the expected type"},
        BindCase{"date_for_text", "A C 1; SOT D 8", "SOT", FieldKind::Text, 8, "",
                 "Field 'SOT' is not of the expected type"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BindingOrder, FirstDeclaredUnfitFieldIsNamed)
{
    testing_support::TempDir dir;
    // NR and C_OZN are both text where small integers are declared, and only NR, declared first,
    // is named.
    testing_support::writeTable(dir.file(QStringLiteral("CZESTOTL.DBF")),
                                QStringLiteral("EOT C 3; SOT N 2; NR C 2; C_OZN C 2; CZESTOTL N 6; KOLOR C 20"), {});
    auto t = dataset_test::programmerFrequencies(dir.station());
    EXPECT_EQ(failureOf([&] { t->open(); }), QStringLiteral("Field 'NR' is not of the expected type"));
}

TEST(BindingOrder, FailedOpenLeavesTheDataSetClosedAndReadyToOpenAgain)
{
    testing_support::TempDir dir;
    testing_support::writeTable(dir.file(QStringLiteral("CZESTOTL.DBF")),
                                QStringLiteral("EOT C 3; SOT N 2; NR N 2; C_OZN C 2; CZESTOTL N 6; KOLOR C 20"), {});
    auto t = dataset_test::programmerFrequencies(dir.station());
    EXPECT_EQ(failureOf([&] { t->open(); }), QStringLiteral("Field 'Symb' is not of the expected type"));
    EXPECT_FALSE(t->isActive());
    // The field still exists after the failed open and reads 0, with no row behind it.
    EXPECT_EQ(t->fieldByName(QStringLiteral("C_OZN"))->asInteger(), 0);

    // The unfit table is replaced with a fitting one, and the same data set then opens without
    // being rebuilt.
    QFile::remove(dir.file(QStringLiteral("CZESTOTL.DBF")));
    testing_support::writeCzestotl(dir.path(), {{QStringLiteral("3-7"), 21, 3, 21, 2170, QStringLiteral("czerwony")}});
    t->open();
    EXPECT_EQ(t->fieldByName(QStringLiteral("C_OZN"))->asInteger(), 21);
}

// A query's result binds by the same rule; "select *" brings whatever
// columns the file has.
TEST(QueryBinding, ResultColumnsAreCheckedAtOpen)
{
    testing_support::TempDir dir;
    // MER.DBF has no TYP column, which the look-up's result declares.
    testing_support::writeTable(dir.file(QStringLiteral("MER.DBF")), QStringLiteral("SOT N 2; R C 1; EOT C 3"),
                                {{21, QStringLiteral("N"), QStringLiteral("3-7")}});
    testing_support::writeCzestotl(dir.path(), {{QStringLiteral("3-7"), 21, 3, 21, 2170, QStringLiteral("czerwony")}});
    testing_support::writeTable(dir.file(QStringLiteral("ODCINKI.DBF")),
                                QString::fromLatin1(testing_support::odcinkiLayout)
                                    .replace(QStringLiteral("SOT C 10"), QStringLiteral("SOT N 2")),
                                {testing_support::section(QStringLiteral("ITA"), QString(), 21, 5)});
    auto mer = dataset_test::finderMerQuery(dir.station());
    EXPECT_EQ(failureOf([&] { dataset_test::runMer(*mer, 21, QStringLiteral("N"), QStringLiteral("3-7")); }),
              QStringLiteral("Field 'TYP' not found"));
    // The statement's result stays closed after the failed bind.
    EXPECT_FALSE(mer->isActive());
    auto review = dataset_test::reviewQuery(dir.station());
    EXPECT_EQ(failureOf([&] { dataset_test::runReview(*review, QStringLiteral("ITA")); }),
              QStringLiteral("Field 'SOT' is not of the expected type"));
    // A result without rows binds all the same.
    EXPECT_EQ(failureOf([&] { dataset_test::runReview(*review, QStringLiteral("Brak")); }),
              QStringLiteral("Field 'SOT' is not of the expected type"));
}

} // namespace
