// Unfit input reaching the data sets: each case gives a clear message (or,
// for a record count that disagrees with the file, a defined set of rows),
// never a crash, and leaves every file as it was.

#include "data/DataSource.h"
#include "data/DbfFile.h"
#include "data/Failure.h"
#include "tests/data/DataSetTestSupport.h"
#include "tests/data/DbfTestSupport.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <sys/stat.h>

namespace {

using namespace dataset_test;
using testing_support::section;
using testing_support::TempDir;

// Four sections, Iz1 to Iz4, in a table of `columns`, and one frequency.
void writeSections(const TempDir& dir, const QString& columns = QString::fromLatin1(testing_support::odcinkiLayout))
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 4; ++i)
        rows.push_back(section(QStringLiteral("Iz%1").arg(i), QStringLiteral("21"), 21, 5));
    // Cases that want a column of another name, kind or width pass a changed copy of odcinkiLayout
    // as `columns`; every other case keeps the default.
    testing_support::writeTable(dir.file(QStringLiteral("ODCINKI.DBF")), columns, rows);
    testing_support::writeCzestotl(dir.path(), {{QStringLiteral("3-7"), 21, 3, 21, 2170, QStringLiteral("czerwony")}});
}

QByteArray sectionBytes(const TempDir& dir)
{
    return dir.read(QStringLiteral("ODCINKI.DBF"));
}

// The bytes are written as they stand, without going through DbfFile, so a header or record count
// that a case has broken reaches the file as the case left it.
void writeSectionBytes(const TempDir& dir, const QByteArray& bytes)
{
    dir.write(QStringLiteral("ODCINKI.DBF"), bytes);
}

// A file of the bundled station as it is shipped.
QByteArray shipped(const QString& name)
{
    // Shipped files are read from the source tree, never from the temporary folder, so every case
    // starts from them as shipped.
    return dbf_test::readFile(QStringLiteral(OBW_SOURCE_DIR "/station/") + name);
}

int recordLength(const QByteArray& table)
{
    // Bytes 10 and 11 of a dBase header hold the record length, low byte first, as bytes 8 and 9
    // hold the header length. Each byte is cast to quint8 first, so a byte of 0x80 or more is not
    // sign-extended from the char of QByteArray.
    return quint8(table[10]) | quint8(table[11]) << 8;
}

// Puts `text` into `field` of record `recno` (from 0) as another program
// would, right-aligned as numbers stand.
void putField(const TempDir& dir, const QString& table, quint32 recno, const QString& field, const QByteArray& text)
{
    QByteArray bytes = dir.read(table);
    // DbfFile is used only to learn the field layout. The bytes themselves are changed by hand, so
    // the header, the record count and the index stay as they were.
    const std::vector<data::DbfField> fields =
        data::DbfFile::open(dir.file(table), testing_support::platformFiles())->fields();
    const auto f = std::find_if(fields.begin(), fields.end(), [&](const data::DbfField& d) { return d.name == field; });
    // Record `recno` starts after the header and `recno` whole records, and the field's offset
    // within the record is added. With a header of 193 bytes, records of 100 bytes and a field at
    // offset 11, record 2's field starts at 193 + 200 + 11 = 404.
    const int at = (quint8(bytes[8]) | quint8(bytes[9]) << 8) + int(recno) * recordLength(bytes) + f->offset;
    // The text is padded on the left with spaces to the field's full width: "1a" in a field of
    // width 5 becomes three spaces, then "1a". An empty text leaves the field all blanks.
    bytes.replace(at, f->width, QByteArray(f->width - text.size(), ' ') + text);
    dir.write(table, bytes);
}

// A number field of the section data-entry table in row `row`: what the
// grid and the edit box show, then what reading it as a number gives, or
// the failure's message.
QString shownThenRead(data::Station& station, int row, const QString& field)
{
    auto t = sectionEntryTable(station);
    t->open();
    t->moveToRow(row);
    data::Field* f = t->fieldByName(field);
    // Both texts are taken before asInteger, so they appear even when reading the number fails:
    // "1*" gives "1* | 1* | " and then the failure's message.
    const QString shown =
        f->displayText(t->valueAt(row, f)) + QStringLiteral(" | ") + f->asString() + QStringLiteral(" | ");
    // The failure is caught here so that the shown texts stay in the result. If the test caught it
    // instead, only the message would be compared.
    try {
        return shown + QString::number(f->asInteger());
    } catch (const data::Failure& failure) {
        return shown + failure.message();
    }
}

// A named pipe where the file `name` should be, without a writer.
void namedPipe(const TempDir& dir, const char* name)
{
    // Whatever stands at that path, such as the CZESTOTL.MDX that writeSections leaves, is removed
    // first so that the pipe takes its place.
    QFile::remove(dir.file(QString::fromLatin1(name)));
    // ASSERT_TRUE returns from this helper only. The test goes on, but the recorded fatal failure
    // already fails it.
    ASSERT_TRUE(testing_support::makeNamedPipe(dir.file(QString::fromLatin1(name))));
}

// What opening the section table as the data-entry window does yields: its
// rows (and the last one's name), or the failure's message.
QString openSections(data::Station& station)
{
    auto t = sectionEntryTable(station);
    t->open();
    // Moving to the last row makes the name read that of the last row the table yields, so a count
    // cut to 2 reads "2 rows, last Iz2".
    t->last();
    return QStringLiteral("%1 rows, last %2")
        .arg(t->rowCount())
        .arg(t->fieldByName(QStringLiteral("ODCINEK"))->asString());
}

// The review statement for one section: how many rows it gives.
QString reviewRows(data::Station& station, const QString& name)
{
    auto q = reviewQuery(station);
    // Only the row count of the statement's result is reported: with the header count cut to 2,
    // "Iz3" gives "0 by statement".
    runReview(*q, name);
    return QStringLiteral("%1 by statement").arg(q->rowCount());
}

// One case: how the folder is spoiled, what is run on it, and what must come back.
struct BadCase {
    const char* label;
    // Runs on the empty temporary folder before the snapshot is taken, so what it writes is the
    // starting state and is not counted as a change.
    std::function<void(const TempDir&)> make;
    std::function<QString(data::Station&)> run; // returns what it saw, or throws
    const char* expected;                       // the message, or what was seen
};

// Without this, gtest prints a case as raw bytes, the std::function members included. The label is
// printed instead.
void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.label;
}

std::map<QString, QByteArray> everyFile(const TempDir& dir)
{
    std::map<QString, QByteArray> files;
    // QDir::Files without QDir::System leaves out named pipes, so a pipe that a case put in place
    // is never read, which could wait for a writer without end. Folders are left out as well.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        files[name] = dir.read(name);
    return files;
}

class BadInput : public ::testing::TestWithParam<BadCase> {
protected:
    TempDir dir;
};

TEST_P(BadInput, ClearMessageAndNothingLost)
{
    const BadCase& c = GetParam();
    c.make(dir);
    // The snapshot is taken after make and before run, so only what the data sets did is compared
    // at the end.
    const auto before = everyFile(dir);
    QString seen;
    try {
        seen = c.run(dir.station());
    } catch (const data::Failure& f) {
        // A failure becomes its message, so a refused call and a returned description are both
        // compared with `expected` in the same way.
        seen = f.message();
    }
    EXPECT_EQ(seen, QString::fromUtf8(c.expected));
    // Every file must keep its bytes, also in the cases that post and are refused.
    EXPECT_EQ(everyFile(dir), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"missing_file", [](const TempDir&) {}, openSections, "Table does not exist.\nFile: odcinki.dbf"},
        BadCase{"missing_file_in_a_statement", [](const TempDir& d) { testing_support::writeCzestotl(d.path(), {}); },
                [](data::Station& station) { return reviewRows(station, QStringLiteral("Iz1")); },
                "Table does not exist.\nFile: ODCINKI.DBF"},
        BadCase{"not_a_dbase_table",
                [](const TempDir& d) { d.write(QStringLiteral("ODCINKI.DBF"), "ODCINEK;SOT;CZEST\nIz1;21;21\n"); },
                openSections, "Not a dBase table (first byte 0x4F).\nFile: ODCINKI.DBF"},
        BadCase{"not_a_dbase_table_in_a_statement",
                [](const TempDir& d) {
                    // As in missing_file_in_a_statement, the frequency table is in place;
                    // ODCINKI.DBF is then overwritten with text that is no dBase table.
                    writeSections(d);
                    d.write(QStringLiteral("ODCINKI.DBF"), "ODCINEK;SOT;CZEST\nIz1;21;21\n");
                },
                [](data::Station& station) { return reviewRows(station, QStringLiteral("Iz1")); },
                "Not a dBase table (first byte 0x4F).\nFile: ODCINKI.DBF"},
        BadCase{"empty_file", [](const TempDir& d) { d.write(QStringLiteral("ODCINKI.DBF"), {}); }, openSections,
                "Not a dBase table: the file is empty.\nFile: ODCINKI.DBF"},
        BadCase{"header_shorter_than_its_field_list",
                [](const TempDir& d) {
                    writeSections(d);
                    QByteArray b = sectionBytes(d);
                    // The header length becomes 32 + 32 × 5 + 1 = 193, the fixed part, five
                    // descriptors and the end byte. The table's field list is longer, so it runs
                    // past that length.
                    dbf_test::putLe16(b, 8, 32 + 32 * 5 + 1); // room for five of 23 descriptors
                    writeSectionBytes(d, b);
                },
                openSections,
                "Corrupt table header: the field list runs past the header length 193.\nFile: ODCINKI.DBF"},
        BadCase{"file_ends_inside_the_header",
                [](const TempDir& d) {
                    writeSections(d);
                    // 300 bytes keep the fixed part and some descriptors but stop short of the
                    // header's end, which for 23 fields is at 32 + 23 × 32 + 1 = 769 bytes.
                    writeSectionBytes(d, sectionBytes(d).left(300));
                },
                openSections, "Corrupt table header: the file ends inside the header.\nFile: ODCINKI.DBF"},
        // The count is the header's: records past it are an append that never
        // finished; a count past the records the file holds is a file cut
        // short, refused with both counts.
        BadCase{"count_larger_than_the_records_held",
                [](const TempDir& d) {
                    writeSections(d);
                    QByteArray b = sectionBytes(d);
                    dbf_test::putLe32(b, 4, 10);
                    b.chop(1);                                      // no end mark
                    // Half a record's bytes after the fourth record make the message read "4 and
                    // part of one".
                    b.append(QByteArray(recordLength(b) / 2, 'x')); // half a record
                    writeSectionBytes(d, b);
                },
                openSections,
                "The table file is cut short: the header gives 10 records, the file holds 4 and part of one.\n"
                "File: ODCINKI.DBF"},
        BadCase{"count_larger_than_the_records_held_in_a_statement",
                [](const TempDir& d) {
                    writeSections(d);
                    // Cutting one record length and one more byte drops the end mark and the whole
                    // fourth record. That leaves 3 records while the header still gives 4, and no
                    // partial record, so no "part of one" is reported.
                    writeSectionBytes(d, sectionBytes(d).chopped(recordLength(sectionBytes(d)) + 1));
                },
                [](data::Station& station) { return reviewRows(station, QStringLiteral("Iz1")); },
                "The table file is cut short: the header gives 4 records, the file holds 3.\nFile: ODCINKI.DBF"},
        BadCase{"shipped_section_table_cut_by_100_bytes",
                [](const TempDir& d) { writeSectionBytes(d, shipped(QStringLiteral("ODCINKI.DBF")).chopped(100)); },
                openSections,
                "The table file is cut short: the header gives 23 records, the file holds 22 and part of one.\n"
                "File: ODCINKI.DBF"},
        // Opened to write, as the programmer's window opens it: refused before
        // anything is written, so no byte of the record the header still
        // counts is written over.
        BadCase{"shipped_frequency_table_cut_inside_its_last_record",
                [](const TempDir& d) {
                    // The shipped index goes in with the table, so the open is refused for the cut
                    // alone and not for a missing index.
                    d.write(QStringLiteral("CZESTOTL.MDX"), shipped(QStringLiteral("CZESTOTL.MDX")));
                    // Cutting 36 − 10 + 1 = 27 bytes drops the end mark and leaves 10 bytes of the
                    // 14th 36-byte record. That is the same 225 + 13 × 36 + 10 bytes that the last
                    // test of this file cuts to.
                    d.write(QStringLiteral("CZESTOTL.DBF"),
                            shipped(QStringLiteral("CZESTOTL.DBF")).chopped(36 - 10 + 1));
                },
                [](data::Station& station) {
                    auto t = programmerFrequencies(station);
                    t->open();
                    return QStringLiteral("%1 rows").arg(t->rowCount());
                },
                "The table file is cut short: the header gives 14 records, the file holds 13 and part of one.\n"
                "File: CZESTOTL.DBF"},
        BadCase{"count_smaller_than_the_records_held",
                [](const TempDir& d) {
                    writeSections(d);
                    QByteArray b = sectionBytes(d);
                    dbf_test::putLe32(b, 4, 2);
                    writeSectionBytes(d, b);
                },
                [](data::Station& station) {
                    // Both readers run on the same station and must agree on the header's count:
                    // "2 rows, last Iz2", and "0 by statement" for Iz3, the third record.
                    return openSections(station) + QStringLiteral("; ") + reviewRows(station, QStringLiteral("Iz3"));
                },
                "2 rows, last Iz2; 0 by statement"},
        BadCase{"field_missing",
                [](const TempDir& d) {
                    // Only the column's name changes, so NAD_EOT is the declared field that is not
                    // found.
                    writeSections(d,
                                  QString::fromLatin1(testing_support::odcinkiLayout)
                                      .replace(QStringLiteral("NAD_EOT"), QStringLiteral("NADEOT")));
                },
                openSections, "Field 'NAD_EOT' not found"},
        BadCase{"field_of_another_kind",
                [](const TempDir& d) {
                    // IL_ODB becomes text of the same width, so it fails on its kind alone.
                    writeSections(d,
                                  QString::fromLatin1(testing_support::odcinkiLayout)
                                      .replace(QStringLiteral("IL_ODB N 2"), QStringLiteral("IL_ODB C 2")));
                },
                openSections, "Field 'IL_ODB' is not of the expected type"},
        BadCase{"field_of_another_width",
                [](const TempDir& d) {
                    // The kind stays the same and the column is two bytes wider. Text must match
                    // its declared width exactly, and the statement's result is held to this as
                    // the table is.
                    writeSections(d,
                                  QString::fromLatin1(testing_support::odcinkiLayout)
                                      .replace(QStringLiteral("ODCINEK C 10"), QStringLiteral("ODCINEK C 12")));
                },
                [](data::Station& station) { return reviewRows(station, QStringLiteral("Iz1")); },
                "Field 'ODCINEK' is not of the expected type"},
        BadCase{"field_of_another_kind_with_a_label",
                [](const TempDir& d) {
                    // C_OZN is written as text where a small integer is declared. The message
                    // names the field by its display label, Symb.
                    testing_support::writeTable(
                        d.file(QStringLiteral("CZESTOTL.DBF")),
                        QStringLiteral("EOT C 3; SOT N 2; NR N 2; C_OZN C 2; CZESTOTL N 6; KOLOR C 20"),
                        {{QStringLiteral("3-7"), 21, 3, QStringLiteral("21"), 2170}});
                },
                [](data::Station& station) {
                    programmerFrequencies(station)->open();
                    return QString();
                },
                "Field 'Symb' is not of the expected type"},
        // The review reads from the records; a post, which could not keep the
        // index, is refused.
        BadCase{"index_file_missing",
                [](const TempDir& d) {
                    writeSections(d);
                    // writeSections leaves an index beside the frequency table, and only that
                    // index is removed.
                    QFile::remove(d.file(QStringLiteral("CZESTOTL.MDX")));
                },
                [](data::Station& station) {
                    data::DataSource master;
                    // The review's detail reads from the records and opens without the index. Only
                    // the post of the programmer's table, which must keep the index, is refused.
                    auto detail = reviewFrequencies(station, &master);
                    detail->open();
                    auto programmer = programmerFrequencies(station);
                    programmer->open();
                    programmer->edit();
                    programmer->fieldByName(QStringLiteral("NR"))->setAsString(QStringLiteral("4"));
                    programmer->post();
                    return QString();
                },
                "Index does not exist.\nFile: CZESTOTL.mdx"},
        // What is no file is said so at once: a named pipe would hold the open.
        BadCase{"table_a_named_pipe", [](const TempDir& d) { namedPipe(d, "ODCINKI.DBF"); }, openSections,
                "Cannot open the table: it is a named pipe, not a file.\nFile: ODCINKI.DBF"},
        BadCase{"table_a_named_pipe_in_a_look_up", [](const TempDir& d) { namedPipe(d, "MER.DBF"); },
                [](data::Station& station) {
                    auto q = finderMerQuery(station);
                    runMer(*q, 21, QStringLiteral("N"), QStringLiteral("3-7"));
                    return QString();
                },
                "Cannot open the table: it is a named pipe, not a file.\nFile: MER.DBF"},
        BadCase{"table_a_folder", [](const TempDir& d) { QDir(d.path()).mkdir(QStringLiteral("ODCINKI.DBF")); },
                openSections, "Cannot open the table: it is a folder, not a file.\nFile: ODCINKI.DBF"},
        BadCase{"index_a_named_pipe",
                [](const TempDir& d) {
                    // Both tables are real files and only the index is a pipe, so the message
                    // names the index.
                    writeSections(d);
                    namedPipe(d, "CZESTOTL.MDX");
                },
                [](data::Station& station) {
                    data::DataSource master;
                    auto detail = reviewFrequencies(station, &master);
                    detail->open();
                    auto programmer = programmerFrequencies(station);
                    programmer->open();
                    programmer->edit();
                    programmer->fieldByName(QStringLiteral("NR"))->setAsString(QStringLiteral("4"));
                    programmer->post();
                    return QString();
                },
                "Cannot open the index: it is a named pipe, not a file.\nFile: CZESTOTL.MDX"},
        BadCase{"index_without_the_tag",
                [](const TempDir& d) {
                    // The last argument gives the index tags written with the table: only NR,
                    // while the review's detail needs one on C_OZN.
                    testing_support::writeTable(d.file(QStringLiteral("CZESTOTL.DBF")),
                                                QString::fromLatin1(testing_support::czestotlLayout),
                                                {{QStringLiteral("3-7"), 21, 3, 21, 2170}}, {QStringLiteral("NR")});
                },
                [](data::Station& station) {
                    data::DataSource master;
                    reviewFrequencies(station, &master)->open();
                    return QString();
                },
                "Table 'CZESTOTL.DBF' has no index for fields 'C_OZN'"},
        BadCase{"text_that_is_not_an_integer",
                [](const TempDir& d) {
                    // SOT is a text column in odcinkiLayout, so "21a" is stored as it stands and
                    // fails only when it is read as an integer.
                    testing_support::writeOdcinki(d.path(),
                                                  {section(QStringLiteral("Iz1"), QStringLiteral("21a"), 21, 5)});
                    testing_support::writeCzestotl(d.path(), {{QStringLiteral("3-7"), 21, 3, 21, 2170}});
                },
                [](data::Station& station) {
                    auto q = reviewQuery(station);
                    runReview(*q, QStringLiteral("Iz1"));
                    // This message names only the value, with no field, record or file, unlike a
                    // number column that holds no number.
                    return QString::number(q->fieldByName(QStringLiteral("SOT"))->asInteger());
                },
                "'21a' is not a valid integer value"},
        BadCase{"value_out_of_range_typed_into_a_small_integer",
                [](const TempDir& d) {
                    // N 4 without decimals still binds as the declared small integer. The typed
                    // value is refused by that kind's range, not by the column's width.
                    testing_support::writeTable(
                        d.file(QStringLiteral("ODCINKI.DBF")),
                        QString::fromLatin1(testing_support::odcinkiLayout)
                            .replace(QStringLiteral("IL_ODB N 2"), QStringLiteral("IL_ODB N 4")),
                        {section(QStringLiteral("Iz1"), QStringLiteral("21"), 21, 5)});
                },
                [](data::Station& station) {
                    auto t = sectionEntryTable(station);
                    // Made writable before open, so that edit and post are allowed.
                    t->setReadOnly(false);
                    t->open();
                    t->edit();
                    t->fieldByName(QStringLiteral("IL_ODB"))->setAsString(QStringLiteral("40000"));
                    t->post();
                    return QString();
                },
                "40000 is not a valid value for field 'IL_ODB'. The allowed range is -32768 to 32767"},
        // Numbers that another program left as no number: the value, the field,
        // the record and the file, never a blank.
        BadCase{"number_that_is_no_number_in_a_statement",
                [](const TempDir& d) {
                    writeSections(d);
                    // recno counts from 0 here, while the message counts records from 1: index 1
                    // is reported as record 2.
                    putField(d, QStringLiteral("ODCINKI.DBF"), 1, QStringLiteral("CZEST"), "1a");
                },
                [](data::Station& station) { return reviewRows(station, QStringLiteral("Iz2")); },
                "'1a' in field 'CZEST' of record 2 is not a number.\nFile: ODCINKI.DBF"},
        BadCase{"small_integer_beyond_its_range_in_a_statement",
                [](const TempDir& d) {
                    testing_support::writeTable(
                        d.file(QStringLiteral("ODCINKI.DBF")),
                        QString::fromLatin1(testing_support::odcinkiLayout)
                            .replace(QStringLiteral("IL_ODB N 2"), QStringLiteral("IL_ODB N 4")),
                        {section(QStringLiteral("Iz1"), QStringLiteral("21"), 21, 5)});
                    testing_support::writeCzestotl(d.path(), {{QStringLiteral("3-7"), 21, 3, 21, 2170}});
                    // "9e99" has four characters, which the widened N 4 column holds and N 2 could
                    // not. It reads as a number, but one far beyond the small integer's range.
                    putField(d, QStringLiteral("ODCINKI.DBF"), 0, QStringLiteral("IL_ODB"), "9e99");
                },
                [](data::Station& station) { return reviewRows(station, QStringLiteral("Iz1")); },
                "'9e99' in field 'IL_ODB' of record 1 is outside the range -32768 to 32767 of the field.\nFile: "
                "ODCINKI.DBF"},
        BadCase{"digits_and_asterisks_of_a_float_in_a_look_up",
                [](const TempDir& d) {
                    testing_support::writeMer(d.path(),
                                              {{21, 11702, QStringLiteral("N"), QStringLiteral("3-7"), QString()}});
                    // Asterisks mixed with digits are no number. Only a field of nothing but
                    // asterisks reads as blank, as the next case shows.
                    putField(d, QStringLiteral("MER.DBF"), 0, QStringLiteral("TYP"), "11**02");
                },
                [](data::Station& station) {
                    auto q = finderMerQuery(station);
                    runMer(*q, 21, QStringLiteral("N"), QStringLiteral("3-7"));
                    return QString::number(q->fieldByName(QStringLiteral("TYP"))->asInteger());
                },
                "'11**02' in field 'TYP' of record 1 is not a number.\nFile: MER.DBF"},
        // Asterisks alone are a missing number (shapelib), blank as every
        // other reader has it: no failure, in a look-up or a table.
        BadCase{"asterisks_of_a_float_in_a_look_up",
                [](const TempDir& d) {
                    testing_support::writeMer(d.path(),
                                              {{21, 11702, QStringLiteral("N"), QStringLiteral("3-7"), QString()}});
                    // Six asterisks read as null, and asInteger then gives 0, so isNull printed as
                    // a number makes the result "1 0".
                    putField(d, QStringLiteral("MER.DBF"), 0, QStringLiteral("TYP"), "******");
                },
                [](data::Station& station) {
                    auto q = finderMerQuery(station);
                    runMer(*q, 21, QStringLiteral("N"), QStringLiteral("3-7"));
                    data::Field* typ = q->fieldByName(QStringLiteral("TYP"));
                    return QStringLiteral("%1 %2").arg(typ->isNull()).arg(typ->asInteger());
                },
                "1 0"},
        BadCase{"number_that_is_no_number_in_a_table",
                [](const TempDir& d) {
                    writeSections(d);
                    // Index 2 is reported as record 3. The grid and the edit box still show the
                    // raw "1*", and only reading it as a number fails.
                    putField(d, QStringLiteral("ODCINKI.DBF"), 2, QStringLiteral("CZEST"), "1*");
                },
                [](data::Station& station) { return shownThenRead(station, 2, QStringLiteral("CZEST")); },
                "1* | 1* | '1*' in field 'CZEST' of record 3 is not a number.\nFile: ODCINKI.DBF"},
        BadCase{"asterisks_in_a_table",
                [](const TempDir& d) {
                    writeSections(d);
                    // Two asterisks padded with spaces are shown as blank in both places and read
                    // as 0, with no failure.
                    putField(d, QStringLiteral("ODCINKI.DBF"), 2, QStringLiteral("CZEST"), "**");
                },
                [](data::Station& station) { return shownThenRead(station, 2, QStringLiteral("CZEST")); }, " |  | 0"},
        BadCase{"blank_number_in_a_table",
                [](const TempDir& d) {
                    writeSections(d);
                    // An empty text leaves the field all spaces, which reads the same as the
                    // asterisks above.
                    putField(d, QStringLiteral("ODCINKI.DBF"), 2, QStringLiteral("CZEST"), "");
                },
                [](data::Station& station) { return shownThenRead(station, 2, QStringLiteral("CZEST")); }, " |  | 0"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace

// Another program cuts the table short while it is open: what the records
// still hold reads as before, but an append, which would write over what is
// left of the record the header still counts, is refused and writes nothing.
TEST(TableCutShortWhileOpen, AppendIsRefusedAndNothingIsWritten)
{
    TempDir dir;
    dir.write(QStringLiteral("CZESTOTL.DBF"), shipped(QStringLiteral("CZESTOTL.DBF")));
    dir.write(QStringLiteral("CZESTOTL.MDX"), shipped(QStringLiteral("CZESTOTL.MDX")));
    auto t = programmerFrequencies(dir.station());
    t->open();
    ASSERT_EQ(t->rowCount(), 14);
    // The file is cut to 225 + 13 × 36 + 10 = 703 bytes while the table is open: 13 whole records
    // and 10 bytes of the 14th, with no end mark.
    ASSERT_TRUE(QFile::resize(dir.file(QStringLiteral("CZESTOTL.DBF")), 225 + 13 * 36 + 10));
    // The snapshot is taken after the cut, so the comparison covers only what the refused append
    // might write.
    const auto before = everyFile(dir);

    t->insert();
    t->fieldByName(QStringLiteral("EOT"))->setAsString(QStringLiteral("9"));
    t->fieldByName(QStringLiteral("C_OZN"))->setAsString(QStringLiteral("5"));
    // The cut is found at the post although the open saw all 14 records, and the message gives
    // both counts.
    EXPECT_EQ(failureOf([&] { t->post(); }),
              QStringLiteral("The table file is cut short: the header gives 14 records, the file holds 13 and part of "
                             "one.\nFile: CZESTOTL.DBF"));
    // The data set stays in Insert, so the typed row is not dropped by the refusal.
    EXPECT_EQ(t->state(), data::DataSet::State::Insert);
    // No byte of any file changed, not even the 10 bytes left of the 14th record.
    EXPECT_EQ(everyFile(dir), before);
}
