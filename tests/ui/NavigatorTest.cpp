/*
 * These tests check the database navigator bar: which of its buttons are enabled for each kind and
 * state of data set, and how its buttons share its width. Each state case writes MER.DBF with a
 * given number of rows and opens a table or a query over it. That data set reaches the navigator
 * through a data source, one step is taken, and the enabled pattern is compared as a string.
 */
#include "data/DataSource.h"
#include "data/Query.h"
#include "data/Table.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"
#include "ui/DbNavigator.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ui::NavigatorButton;

// The ten buttons' enabled states, first to refresh, as '1' and '0'.
QString states(const ui::DbNavigator& navigator)
{
    QString s;
    for (int i = 0; i < ui::navigatorButtonCount; ++i)
        s += navigator.button(NavigatorButton(i))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

std::unique_ptr<data::Table> moduleTable(data::Station& station, bool readOnly)
{
    // Only SOT is declared, enough for the navigator to judge the data set.
    auto t = std::make_unique<data::Table>(station);
    t->setTableName(QStringLiteral("MER.DBF"));
    t->setReadOnly(readOnly);
    t->addField(QStringLiteral("SOT"), data::FieldKind::SmallInt);
    return t;
}

struct StateCase {
    const char* name;
    int rows;   // rows of MER.DBF
    bool query; // a query over it, else a table
    bool readOnly;
    std::function<void(data::DataSet&)> bringTo; // what was done before looking
    const char* expected;
};

const StateCase stateCases[] = {
    {"ClosedTable", 2, false, false, [](data::DataSet& s) { s.close(); }, "0000000000"},
    {"ReadOnlyAtTheBeginning", 2, false, true, [](data::DataSet&) {}, "0011000001"},
    {"ReadOnlyAtTheEnd", 2, false, true, [](data::DataSet& s) { s.last(); }, "1100000001"},
    {"ReadOnlyAfterNextFoundNoRow", 1, false, true, [](data::DataSet& s) { s.next(); }, "1100000001"},
    {"WritableInTheMiddle", 3, false, false, [](data::DataSet& s) { s.next(); }, "1111111001"},
    {"WritableEditing", 2, false, false, [](data::DataSet& s) { s.edit(); }, "0011110111"},
    {"WritableEmpty", 0, false, false, [](data::DataSet&) {}, "0000101001"},
    {"WritableEmptyInserting", 0, false, false, [](data::DataSet& s) { s.insert(); }, "1111110111"},
    {"QueryWithRows", 2, true, false, [](data::DataSet&) {}, "0011000000"},
    {"QueryWithoutRows", 0, true, false, [](data::DataSet&) {}, "0000000000"},
};

class NavigatorStates : public ::testing::TestWithParam<StateCase> { };

TEST_P(NavigatorStates, ButtonsEnabledOnlyWhenTheirOperationCanRun)
{
    const StateCase& c = GetParam();
    testing_support::TempDir dir;
    std::vector<QVariantList> rows;
    // Each row gets SOT 21, 22 and so on, and the other values are the same in every row.
    for (int i = 0; i < c.rows; ++i)
        rows.push_back({21 + i, 11700, QStringLiteral("N"), QStringLiteral("3-7"), QString()});
    testing_support::writeMer(dir.path(), rows);

    std::unique_ptr<data::DataSet> set;
    if (c.query) {
        auto q = std::make_unique<data::Query>(dir.station());
        // The query reads the same file, so the row count applies to it too.
        q->setSql({QStringLiteral("select * from MER")});
        q->addField(QStringLiteral("SOT"), data::FieldKind::SmallInt);
        set = std::move(q);
    } else {
        set = moduleTable(dir.station(), c.readOnly);
    }
    data::DataSource source;
    source.setDataSet(set.get());
    ui::DbNavigator navigator("DBNavigator", nullptr, QRect(0, 0, 240, 25));
    navigator.setDataSource(&source);
    // Attached before opening, the navigator must show every button disabled.
    EXPECT_EQ(states(navigator), QStringLiteral("0000000000")) << "closed before it opens";
    set->open();
    // The step runs on the opened set, so the expected pattern reflects the state after it.
    c.bringTo(*set);
    EXPECT_EQ(states(navigator), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(DataSets, NavigatorStates, ::testing::ValuesIn(stateCases),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST(Navigator, TenFlatButtonsShareItsWidth)
{
    ui::DbNavigator navigator("DBNavigator", nullptr, QRect(8, 8, 245, 25));
    // Positions are relative to the navigator, so the first button starts at 0 although the
    // navigator stands at x 8.
    int x = 0;
    for (int i = 0; i < ui::navigatorButtonCount; ++i) {
        const QToolButton* b = navigator.button(NavigatorButton(i));
        EXPECT_TRUE(b->autoRaise());
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(b->geometry().left(), x);
        EXPECT_EQ(b->height(), 25);
        EXPECT_FALSE(b->icon().isNull());
        // Each button must start where the previous one ended.
        x += b->width();
    }
    // The widths add up to exactly the navigator's 245 pixels.
    EXPECT_EQ(x, 245);
}

} // namespace
