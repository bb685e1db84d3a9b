// The same edits of the example station's tables, made through the data
// sets as the data-entry windows make them: a changed key of the indexed
// frequency table, Polish text, an append and a delete in each. Run by the
// Linux and the Windows build alike; with OBW_SAME_EDITS_OUT set, the tables
// are left in that folder, where scripts/windows/peer-check.sh compares the
// two builds' bytes and has the peers read them.

#include "data/Table.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using data::FieldKind;

// The frequency table with its index file and the section table, copied fresh from the source
// tree's station folder on each run.
const QStringList kStationFiles = {QStringLiteral("CZESTOTL.DBF"), QStringLiteral("CZESTOTL.MDX"),
                                   QStringLiteral("ODCINKI.DBF")};

// Opens CZESTOTL.DBF ordered by C_OZN, so moveToRow counts rows in key order rather than record
// order.
std::unique_ptr<data::Table> frequencyTable(data::Station& station)
{
    auto t = std::make_unique<data::Table>(station);
    t->setTableName(QStringLiteral("CZESTOTL.DBF"));
    t->setIndexFieldNames(QStringLiteral("C_OZN"));
    t->addField(QStringLiteral("EOT"), FieldKind::Text, 3);
    t->addField(QStringLiteral("SOT"), FieldKind::SmallInt);
    t->addField(QStringLiteral("NR"), FieldKind::SmallInt);
    t->addField(QStringLiteral("C_OZN"), FieldKind::SmallInt);
    t->addField(QStringLiteral("CZESTOTL"), FieldKind::Float);
    t->addField(QStringLiteral("KOLOR"), FieldKind::Text, 20);
    t->open();
    return t;
}

// Opens ODCINKI.DBF with no index, so rows follow record order and an appended one comes last.
std::unique_ptr<data::Table> sectionTable(data::Station& station)
{
    auto t = std::make_unique<data::Table>(station);
    t->setTableName(QStringLiteral("ODCINKI.DBF"));
    t->addField(QStringLiteral("ODCINEK"), FieldKind::Text, 10);
    t->addField(QStringLiteral("SOT"), FieldKind::Text, 10);
    t->addField(QStringLiteral("CZEST"), FieldKind::SmallInt);
    t->addField(QStringLiteral("UWAGI"), FieldKind::Text, 50);
    t->open();
    return t;
}

void set(data::Table& t, const char* field, const QVariant& value)
{
    t.fieldByName(QString::fromLatin1(field))->setValue(value);
}

QString text(const data::Table& t, const char* field)
{
    return t.fieldByName(QString::fromLatin1(field))->asString();
}

// Gives the first row in C_OZN order the key 99 and a Polish colour, then appends a row keyed 1
// and deletes it again. This puts a changed key, an append and a delete through the indexed table.
void editFrequencies(data::Station& station)
{
    const auto t = frequencyTable(station);
    t->moveToRow(0);
    t->edit();
    set(*t, "C_OZN", 99);
    set(*t, "KOLOR", QStringLiteral("żółty"));
    t->post();
    t->insert();
    for (const auto& [field, value] : std::vector<std::pair<const char*, QVariant>>{{"EOT", QStringLiteral("3")},
                                                                                    {"SOT", 22},
                                                                                    {"NR", 7},
                                                                                    {"C_OZN", 1},
                                                                                    {"CZESTOTL", 12345.0},
                                                                                    {"KOLOR", QStringLiteral("Łąka")}})
        set(*t, field, value);
    t->post();
    // The appended row, first in key order.
    t->moveToRow(0);
    t->remove();
}

// Writes Polish letters into row 2's remarks, appends a row, then deletes row 5.
void editSections(data::Station& station)
{
    const auto t = sectionTable(station);
    t->moveToRow(2);
    t->edit();
    set(*t, "UWAGI", QStringLiteral("Zażółć gęślą jaźń – ĄĆĘŁŃÓŚŹŻ"));
    t->post();
    t->insert();
    set(*t, "ODCINEK", QStringLiteral("Nowy1"));
    set(*t, "SOT", QStringLiteral("21"));
    set(*t, "CZEST", 80);
    set(*t, "UWAGI", QStringLiteral("dodany w teście"));
    t->post();
    t->moveToRow(5);
    t->remove();
}

TEST(SameEdits, AsTheWindowsMakeThem)
{
    testing_support::TempDir dir;
    // With OBW_SAME_EDITS_OUT set, the tables are written there and outlive the test; otherwise
    // they go into the temporary folder.
    const QString out = qEnvironmentVariable("OBW_SAME_EDITS_OUT");
    const QString folder = out.isEmpty() ? dir.path() : out;
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : kStationFiles) {
        const QString at = QDir(folder).filePath(name);
        // QFile::copy does not replace an existing file, so a copy left by an earlier run is
        // removed first.
        QFile::remove(at);
        ASSERT_TRUE(QFile::copy(QStringLiteral(OBW_SOURCE_DIR "/station/") + name, at)) << name.toStdString();
        // Gives the owner read and write rights on each copy, so the edits can write it whatever
        // rights the source files carry.
        QFile(at).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    data::Station station(QDir(folder).absolutePath(), testing_support::platformFiles());

    editFrequencies(station);
    editSections(station);

    // Fresh data sets reopen the files, so what follows is read back from the written tables.
    const auto frequencies = frequencyTable(station);
    frequencies->moveToRow(frequencies->rowCount() - 1);
    EXPECT_EQ(text(*frequencies, "C_OZN"), QStringLiteral("99")) << "the changed key goes last in index order";
    EXPECT_EQ(text(*frequencies, "KOLOR"), QStringLiteral("żółty"));
    const auto sections = sectionTable(station);
    sections->moveToRow(2);
    EXPECT_EQ(text(*sections, "UWAGI"), QStringLiteral("Zażółć gęślą jaźń – ĄĆĘŁŃÓŚŹŻ"));
    // Record order puts the appended section last.
    sections->moveToRow(sections->rowCount() - 1);
    EXPECT_EQ(text(*sections, "ODCINEK"), QStringLiteral("Nowy1"));
}

} // namespace
