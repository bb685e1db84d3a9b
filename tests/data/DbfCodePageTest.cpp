// Texts in the code page that a table's language-driver byte names: tables
// that python3-dbf makes in each code page read here with their texts, what
// is written here reads back in python3-dbf and dbfread, the production
// index and the statements look a text up by the bytes the records hold,
// and a character the code page lacks is refused with nothing written.

#include "data/DbfFile.h"
#include "data/Failure.h"
#include "data/MdxIndex.h"
#include "data/Query.h"
#include "data/Table.h"
#include "data/Win1250.h"
#include "tests/data/DbfTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using data::DbfFile;
using namespace dbf_test;

namespace {

// One code page under test; driver is the language-driver byte, stored at header offset 29 and
// handed to the peer in hex.
struct Case {
    quint8 driver;
    const char* codePage; // the texts', as Python names it
    QStringList texts;    // the peer's rows, NR 1, 2, 3
    QString written;      // what this program writes over row 1 and appends
    QString foreign;      // a text the code page cannot hold
};

// In every case written fits the code page and foreign holds at least one character it lacks;
// drivers 0x64, 0x23 and 0x1F share cp852, and 0x01 and 0x02 are DOS pages while the rest are
// Windows ones.
const Case kCases[] = {
    {0x01,
     "cp437",
     {QStringLiteral("Grüße"), QStringLiteral("café"), QStringLiteral("½ µs ░▒▓")},
     QStringLiteral("Ñandú"),
     QStringLiteral("żółty")},
    {0x02,
     "cp850",
     {QStringLiteral("Ångström"), QStringLiteral("façade"), QStringLiteral("Øre ©")},
     QStringLiteral("Señor"),
     QStringLiteral("Łódź")},
    {0x64,
     "cp852",
     {QStringLiteral("żółty"), QStringLiteral("Łódź"), QStringLiteral("gęślą jaźń")},
     QStringLiteral("Źdźbło ¬"),
     QStringLiteral("cena 5 €")},
    {0x23,
     "cp852",
     {QStringLiteral("Zażółć"), QStringLiteral("ĄĆĘŁŃÓŚŹŻ"), QStringLiteral("ąćęłńóśźż")},
     QStringLiteral("Ślęża"),
     QStringLiteral("Straße é ñ")},
    {0x1F,
     "cp852",
     {QStringLiteral("Příliš"), QStringLiteral("žluťoučký"), QStringLiteral("kůň")},
     QStringLiteral("ďábelské"),
     QStringLiteral("Ñandú")},
    {0x26,
     "cp866",
     {QStringLiteral("Привет"), QStringLiteral("ёжик"), QStringLiteral("щука")},
     QStringLiteral("Москва"),
     QStringLiteral("żółty")},
    {0x65,
     "cp866",
     {QStringLiteral("Україна"), QStringLiteral("ЁЖ"), QStringLiteral("мир")},
     QStringLiteral("Київ"),
     QStringLiteral("Łódź")},
    {0xC8,
     "cp1250",
     {QStringLiteral("Zażółć"), QStringLiteral("gęślą"), QStringLiteral("jaźń")},
     QStringLiteral("Łódź"),
     QStringLiteral("Привет")},
    {0xC9,
     "cp1251",
     {QStringLiteral("Щука"), QStringLiteral("Ёлка"), QStringLiteral("Київ")},
     QStringLiteral("Мир"),
     QStringLiteral("żółty")},
    {0x03,
     "cp1252",
     {QStringLiteral("Straße"), QStringLiteral("café"), QStringLiteral("€ 5")},
     QStringLiteral("Ñandú"),
     QStringLiteral("Łódź")},
    // "ANSI": the Windows code page of the machine, which the peers read as
    // 1252 unless told; Polish texts as a Polish Windows engine stores them.
    {0x57,
     "cp1250",
     {QStringLiteral("Zażółć"), QStringLiteral("Łąka1"), QStringLiteral("gęślą jaźń")},
     QStringLiteral("żółty"),
     QStringLiteral("Søren")},
};

QStringList peer(const QStringList& args)
{
    // Runs the Python peer script with args; its standard output is split into UTF-8 lines,
    // dropping empty ones.
    const QByteArray out =
        runPeer(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral(OBW_SOURCE_DIR "/tests/data/peers/codepage_peer.py")} + args);
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// "NR<tab>NAZWA" per live record, as the peers print them.
QStringList ourLines(DbfFile& file)
{
    QStringList lines;
    DbfFile::Scanner scan(file);
    // next gives each record's raw bytes in file order and null at the end; deleted records are
    // skipped to match the peers' output.
    while (const char* r = scan.next()) {
        if (!DbfFile::isDeleted(r))
            lines << QStringLiteral("%1\t%2")
                         .arg(file.value(r, 1, scan.recno()).toInt())
                         .arg(file.value(r, 0, scan.recno()).toString());
    }
    return lines;
}

QStringList numbered(const QStringList& texts)
{
    QStringList lines;
    // NR counts from 1, as the peer numbers its rows.
    for (qsizetype i = 0; i < texts.size(); ++i)
        lines << QStringLiteral("%1\t%2").arg(i + 1).arg(texts[i]);
    return lines;
}

QString tableName(const Case& c)
{
    // The driver is written as two lower-case hex digits: 0x01 gives CP01.DBF and 0xC8 gives
    // CPc8.DBF.
    return QStringLiteral("CP%1.DBF").arg(c.driver, 2, 16, QLatin1Char('0'));
}

// The peer's table for the case, made in the working directory.
QString peerTable(const testing_support::TempDir& dir, const Case& c)
{
    const QString path = dir.file(tableName(c));
    // The texts go to the peer as a file, one per line.
    dir.write(QStringLiteral("texts.txt"), c.texts.join(QLatin1Char('\n')).toUtf8());
    // The driver goes without a prefix, for example 64 for 0x64.
    peer({QStringLiteral("make"), QString::number(c.driver, 16), dir.file(QStringLiteral("texts.txt")), path,
          QString::fromLatin1(c.codePage)});
    return path;
}

// Sets header byte 28 and writes a production index with a tag on NAZWA
// over the records as they stand.
void addIndex(const QString& path)
{
    std::vector<QByteArray> records;
    std::vector<data::DbfField> fields;
    quint8 driver = 0;
    {
        // Opened in an inner block so the DbfFile is gone before the raw bytes are rewritten
        // below; records, fields and driver are copied out first.
        auto file = DbfFile::open(path, testing_support::platformFiles());
        DbfFile::Scanner scan(*file);
        while (const char* r = scan.next())
            records.emplace_back(r, file->recordLength());
        fields = file->fields();
        driver = file->languageDriver();
    }
    QByteArray bytes = readFile(path);
    // Byte 28 is the dBase flag for a production index; it is set before the .MDX exists.
    bytes[28] = 1;
    writeFile(path, bytes);
    QString mdx = path;
    // Only an upper-case .DBF is replaced; tableName always produces one.
    mdx.replace(QStringLiteral(".DBF"), QStringLiteral(".MDX"));
    // Keys are built from the records' stored bytes using the table's own driver.
    data::MdxIndex::create(mdx, fields, {QStringLiteral("NAZWA")}, records, *testing_support::platformFiles(), driver);
}

QString raisedFailure(const std::function<void()>& action)
{
    try {
        action();
    } catch (const data::Failure& f) {
        return f.message();
    }
    ADD_FAILURE() << "no failure";
    return {};
}

} // namespace

TEST(DbfCodePage, PeersTablesReadHereAndWhatIsWrittenHereReadsBackInThePeers)
{
    testing_support::TempDir dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "driver 0x" << std::hex << int(c.driver) << " " << c.codePage);
        const QString path = peerTable(dir, c);
        auto file = DbfFile::open(path, testing_support::platformFiles());
        // The peer must have stored the case's driver byte.
        ASSERT_EQ(file->languageDriver(), c.driver);
        EXPECT_EQ(ourLines(*file), numbered(c.texts)) << "read here";

        // Record 0 (NR 1) is overwritten and a fourth row appended, both with the written text, so
        // the peers should see that text first and last.
        file->writeRecord(0, record(*file, {false, {c.written, 1}}));
        file->appendRecord(record(*file, {false, {c.written, 4}}));
        const QStringList expected = numbered({c.written, c.texts[1], c.texts[2], c.written});
        const QString codec = QString::fromLatin1(c.codePage);
        EXPECT_EQ(peer({QStringLiteral("dbf"), path, codec}), expected) << "python3-dbf";
        EXPECT_EQ(peer({QStringLiteral("dbfread"), path, codec}), expected) << "dbfread";
        EXPECT_EQ(quint8(readFile(path)[29]), c.driver) << "the language driver is kept";
    }
}

TEST(DbfCodePage, IndexKeysAndStatementsLookTextsUpByTheRecordsBytes)
{
    testing_support::TempDir dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "driver 0x" << std::hex << int(c.driver) << " " << c.codePage);
        const QString path = peerTable(dir, c);
        addIndex(path);
        auto file = DbfFile::open(path, testing_support::platformFiles());
        // Appended after the index was built, so the index must learn this key from the append.
        file->appendRecord(record(*file, {false, {c.written, 4}}));
        // A statement may open the index again: it is asked for after each one.
        const auto index = [&] { return file->productionIndex(); };
        ASSERT_NE(index(), nullptr);
        const int tag = index()->tagForField(QStringLiteral("NAZWA"));
        const QStringList all = c.texts + QStringList{c.written};
        for (qsizetype i = 0; i < all.size(); ++i) {
            // find returns zero-based record numbers: the i-th text lies in record i, whose NR is
            // i + 1.
            EXPECT_EQ(index()->find(tag, all[i]), std::vector<quint32>{quint32(i)}) << all[i].toStdString();

            data::Query q(dir.station());
            // chopped(4) drops ".DBF", so CP64.DBF is named as CP64 in the statement.
            q.setSql({QStringLiteral("select NR from %1 where NAZWA = :n").arg(tableName(c).chopped(4))});
            q.addField(QStringLiteral("NR"), data::FieldKind::SmallInt);
            q.prepare();
            q.setParamText(QStringLiteral(":n"), all[i]);
            q.open();
            EXPECT_EQ(q.fieldByName(QStringLiteral("NR"))->asInteger(), i + 1) << all[i].toStdString();
        }
        EXPECT_TRUE(index()->find(tag, c.foreign).empty()) << "a text the code page cannot hold has no key";
        // The keys in tag order are the records' bytes, in byte order, as Perl XBase reads them.
        QByteArrayList keys;
        for (const QByteArray& line :
             runPeer(QStringLiteral("perl"),
                     {QStringLiteral(OBW_SOURCE_DIR "/tests/fixtures/mdx/xbase_keys.pl"),
                      QString(path).replace(QStringLiteral(".DBF"), QStringLiteral(".MDX")), QStringLiteral("NAZWA")})
                 .split('\n')) {
            // Each peer line holds the key before a tab; the rest is dropped.
            if (!line.isEmpty())
                keys << line.left(line.indexOf('\t'));
        }
        QByteArrayList stored;
        DbfFile::Scanner scan(*file);
        while (const char* r = scan.next())
            stored << QByteArray(r + 1, 12).trimmed();
        // Sorted as raw bytes, the order the tag's keys must have.
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(keys, stored);
    }
}

TEST(DbfCodePage, CharacterTheCodePageLacksIsRefusedAndNothingIsWritten)
{
    testing_support::TempDir dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "driver 0x" << std::hex << int(c.driver) << " " << c.codePage);
        const QString path = peerTable(dir, c);
        const QByteArray before = readFile(path);
        auto file = DbfFile::open(path, testing_support::platformFiles());
        QByteArray r;
        ASSERT_TRUE(file->readRecord(0, r));
        const QByteArray unchanged = r;
        // The failure must leave the record buffer r unchanged byte for byte, as checked below.
        const QString message = raisedFailure([&] { file->setValue(r, 0, c.foreign); });
        EXPECT_TRUE(message.contains(QStringLiteral("'NAZWA'"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("File: ") + tableName(c))) << message.toStdString();
        EXPECT_EQ(r, unchanged);
        // The message is not checked here; only that the append left the file as it was.
        raisedFailure([&] { file->appendRecord(record(*file, {false, {c.foreign, 9}})); });
        EXPECT_EQ(readFile(path), before);
    }
}

TEST(DbfCodePage, EditOfATableRefusesTheTextItsCodePageLacks)
{
    testing_support::TempDir dir;
    // Driver 0x64, whose table CP64.DBF is opened below by its lower-case name.
    const QString path = peerTable(dir, kCases[2]); // DOS 852
    const QByteArray before = readFile(path);
    data::Table t(dir.station());
    t.setTableName(QStringLiteral("cp64.dbf"));
    data::Field* name = t.addField(QStringLiteral("NAZWA"), data::FieldKind::Text, 12);
    t.open();
    t.edit();
    EXPECT_EQ(raisedFailure([&] { name->setAsString(QStringLiteral("cena 5 €")); }),
              QStringLiteral("The text 'cena 5 €' cannot be stored in field 'NAZWA': the table's code page 852 has no "
                             "character '€'.\nFile: CP64.DBF"));
    // After the refusal the field still holds row 1's text, texts[0] of this case.
    EXPECT_EQ(name->asString(), QStringLiteral("żółty"));
    name->setAsString(QStringLiteral("Źdźbło"));
    t.post();
    // After post, dbfread must see the new text in row 1.
    EXPECT_EQ(peer({QStringLiteral("dbfread"), path, QStringLiteral("cp852")}).front(), QStringLiteral("1\tŹdźbło"));
    t.close();
    // Closing must keep the language-driver byte at offset 29.
    EXPECT_EQ(readFile(path).mid(29, 1), before.mid(29, 1));
}

TEST(DbfCodePage, NoDriverAndUnknownDriversMeanWindows1250)
{
    testing_support::TempDir dir;
    const QString text = QStringLiteral("Zażółć gęślą");
    // 0x00 is no driver; 0x7F and 0xFF are values the test treats as unknown.
    for (const quint8 driver : {quint8(0x00), quint8(0x7F), quint8(0xFF)}) {
        SCOPED_TRACE(int(driver));
        const QString path = dir.file(QStringLiteral("T%1.DBF").arg(driver));
        data::DbfCreateOptions options;
        options.languageDriver = driver;
        auto file = makeTable(path, QStringLiteral("NAZWA C 12"), {{false, {text}}}, options);
        const QByteArray bytes = readFile(path);
        // The bytes after the deletion flag at headerLength are exactly the Windows-1250 encoding
        // of the text.
        EXPECT_EQ(bytes.mid(file->headerLength() + 1, 12), data::Win1250::encode(text));
        EXPECT_EQ(quint8(bytes[29]), driver);
        EXPECT_EQ(readRows(*file), (std::vector<Row>{{false, {text}}}));
    }
}

TEST(DbfCodePage, TableInACodePageThatCannotBeReadIsRefusedAtOpen)
{
    testing_support::TempDir dir;
    struct Unreadable {
        quint8 driver;
        const char* message;
    };
    // Each message names the code page, the driver and its description.
    const Unreadable cases[] = {
        {0x13, "code page 932 (language driver 0x13, Japanese Shift-JIS)"},
        {0x69, "code page 620 (language driver 0x69, Mazovia (Polish) MS-DOS)"},
        {0xF0, "code page UTF-8 (language driver 0xF0, 8-bit unicode)"},
    };
    for (const Unreadable& c : cases) {
        QByteArray bytes = rawTable(0x03, 1, fields(QStringLiteral("NAZWA C 4")), {" abcd"});
        // An otherwise sound one-field table, with only byte 29 changed to the case's driver.
        bytes[29] = char(c.driver);
        writeFile(dir.file("T.DBF"), bytes);
        EXPECT_EQ(raisedFailure([&] { DbfFile::open(dir.file("T.DBF"), testing_support::platformFiles()); }),
                  QStringLiteral("The table's texts are in %1, which cannot be read.\nFile: T.DBF")
                      .arg(QLatin1String(c.message)));
    }
}
