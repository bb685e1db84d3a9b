/*
 * Reduces each record of a frequency table to one canonical line: its deletion flag, then its
 * values joined with '|'. This lets the records as this code reads them be compared with what
 * dbfread, Perl's XBase module and dbfdump read from the same file. Numbers in the numeric columns
 * are normalised on every side, so the readers' ways of printing a number do not count. Separate
 * checks cover the header's count and the file length, and compare the MDX index's C_OZN tag with
 * the records and with XBase's key order.
 */
#include "tests/shared/SharedChecks.h"
#include "tests/support/TempDir.h"

#include "data/DbfFile.h"
#include "data/MdxIndex.h"
#include "tests/data/DbfTestSupport.h"
#include "tests/data/MdxTestChecks.h"
#include "tests/data/MdxTestTable.h"
#include "tests/shared/SharedRows.h"
#include "tests/support/Dbfread.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace shared_test {

namespace {

const QString kCode = QStringLiteral("C_OZN");

// Columns 1 to 4 are SOT, NR, C_OZN and CZESTOTL in kColumns; EOT and KOLOR stay as text.
bool isNumberColumn(qsizetype column)
{
    return column >= 1 && column <= 4;
}

// One record's values as text, in the canonical form: a blank number
// ("", None, undef, "(NULL)") empty, every number as a number.
QString canonical(QChar flag, QStringList values)
{
    for (qsizetype i = 0; i < values.size(); ++i) {
        QString v = values[i].trimmed();
        if (isNumberColumn(i)) {
            if (v == QLatin1String("None") || v == QLatin1String("(NULL)"))
                v.clear();
            bool ok = true;
            // Printed with 15 significant digits, so "22.000" becomes 22 and 100005.0 becomes
            // 100005; text that does not parse becomes 0 and fails the check below.
            if (!v.isEmpty())
                v = QString::number(v.toDouble(&ok), 'g', 15);
            EXPECT_TRUE(ok) << "not a number: " << values[i].toStdString();
        }
        values[i] = v;
    }
    // For example, the first starting row, live, gives " 0|2|0|0|1000|r0".
    return flag + values.join(QLatin1Char('|'));
}

// "flag value|value|..." lines of a peer's dump, per file, in the order of
// `paths`; the dump starts each file with "== <path>".
std::vector<QStringList> perFile(const QString& dump, const QStringList& paths)
{
    std::vector<QStringList> files;
    for (const QString& line : dump.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("== "))) {
            files.emplace_back();
            continue;
        }
        if (files.empty()) {
            ADD_FAILURE() << "a dump line before any file: " << line.toStdString();
            break;
        }
        files.back() << canonical(line.at(0), line.mid(1).split(QLatin1Char('|')));
    }
    EXPECT_EQ(files.size(), size_t(paths.size())) << dump.toStdString();
    files.resize(size_t(paths.size()));
    return files;
}

// Perl script that prints, for each path, a header line and then one line per record: '*' or a
// space, then the values with undefined ones left empty.
const char* const kXbase = R"(
use strict; use warnings; use XBase;
binmode STDOUT, ':raw';
for my $path (@ARGV) {
    print "== $path\n";
    my $table = XBase->new($path) or die XBase->errstr;
    for my $n (0 .. $table->last_record) {
        my ($deleted, @values) = $table->get_record($n);
        die $table->errstr unless defined $deleted;
        print(($deleted ? '*' : ' '), join('|', map { defined $_ ? $_ : '' } @values), "\n");
    }
    $table->close;
}
)";

} // namespace

// Renders this code's values as the other readers print them: null as empty, doubles with 15
// significant digits, anything else as its text.
QString lineOf(bool deleted, const QVariantList& values)
{
    QStringList texts;
    for (const QVariant& v : values)
        texts << (v.isNull()                                   ? QString()
                      : v.metaType().id() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15)
                                                               : v.toString());
    return canonical(deleted ? QLatin1Char('*') : QLatin1Char(' '), texts);
}

QStringList ourLines(const QString& path)
{
    const auto file = data::DbfFile::open(path, testing_support::platformFiles());
    QStringList lines;
    for (const dbf_test::Row& row : dbf_test::readRows(*file))
        lines << lineOf(row.deleted, row.values);
    return lines;
}

std::vector<QStringList> dbfreadLines(const QStringList& paths)
{
    std::vector<QStringList> files;
    for (const std::vector<testing_support::DbfreadRecord>& records : testing_support::dbfreadRecords(paths)) {
        QStringList lines;
        for (const testing_support::DbfreadRecord& r : records) {
            QStringList values;
            for (const QVariant& v : r.values)
                values << v.toString();
            lines << canonical(r.deleted ? QLatin1Char('*') : QLatin1Char(' '), values);
        }
        files.push_back(lines);
    }
    return files;
}

std::vector<QStringList> xbaseLines(const QStringList& paths)
{
    const QString dump =
        mdx_test::run(QStringLiteral("perl"), QStringList{QStringLiteral("-e"), QString::fromLatin1(kXbase)} + paths);
    return perFile(dump, paths);
}

// dbfdump -m: "Record: n", then "NAME: value" per field and "(DELETED)".
QStringList dbfdumpLines(const QString& path)
{
    QStringList lines;
    QChar flag;
    QStringList values;
    // Emits the record gathered so far; the flag stays null until the first Record line, so
    // nothing is emitted before it.
    const auto flush = [&] {
        if (!flag.isNull())
            lines << canonical(flag, values);
    };
    for (const QString& line :
         mdx_test::run(QStringLiteral("dbfdump"), {QStringLiteral("-m"), path}).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Record: "))) {
            flush();
            flag = QLatin1Char(' ');
            values.clear();
        } else if (line == QLatin1String("(DELETED)")) {
            flag = QLatin1Char('*');
        } else if (!line.isEmpty()) {
            // Field names are expected in kColumns order, with the n-th value under the n-th
            // column's name.
            const QString prefix = kColumns.value(values.size()) + QLatin1String(": ");
            EXPECT_TRUE(line.startsWith(prefix)) << line.toStdString();
            values << line.mid(prefix.size());
        }
    }
    flush();
    return lines;
}

// Moves deleted lines after the live ones and keeps the order within each group.
QStringList liveThenDeleted(const QStringList& lines)
{
    QStringList live;
    QStringList deleted;
    for (const QString& line : lines)
        (line.startsWith(QLatin1Char('*')) ? deleted : live) << line;
    return live + deleted;
}

std::map<QString, QStringList> byWriter(const QStringList& lines)
{
    std::map<QString, QStringList> out;
    for (const QString& line : lines)
        out[line.mid(1).section(QLatin1Char('|'), 0, 0)] << line;
    return out;
}

void expectWellFormed(const QString& path, int count)
{
    const QByteArray bytes = dbf_test::readFile(path);
    ASSERT_GE(bytes.size(), 32);
    // Reads a little-endian number of `size` bytes at `at`, shifting in the highest byte first.
    const auto le = [&](int at, int size) {
        quint32 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | quint8(bytes[at + i]);
        return qint64(v);
    };
    EXPECT_EQ(le(4, 4), count) << "the header's count";
    // Header length sits at 8 and record length at 10. A 225-byte header with five 50-byte records
    // ends at 475, so the file must be 476 bytes, with 0x1A at 475.
    const qint64 end = le(8, 2) + qint64(count) * le(10, 2);
    EXPECT_EQ(bytes.size(), end + 1) << "the file ends after the last record and its end mark";
    if (bytes.size() > end) {
        EXPECT_EQ(bytes[end], '\x1A') << "the end mark";
    }
}

void expectIndexAgrees(const QString& path, bool repairFirst)
{
    const QFileInfo table(path);
    const QString mdx = table.dir().filePath(table.completeBaseName() + QStringLiteral(".MDX"));
    std::unique_ptr<data::MdxIndex> asItLies;
    const data::MdxIndex* index = nullptr;
    const auto file = data::DbfFile::open(path, testing_support::platformFiles());
    // With repairFirst, the index the opened table itself uses is checked; otherwise the MDX file
    // is opened on its own and checked as it lies on disk.
    if (repairFirst) {
        index = file->productionIndex();
    } else {
        asItLies = data::MdxIndex::open(mdx, file->fields(), testing_support::platformFiles());
        index = asItLies.get();
    }
    ASSERT_NE(index, nullptr);
    const mdx_test::MdxTestTable records = mdx_test::MdxTestTable::load(path);
    mdx_test::expectTagAgrees(*index, records, kCode);

    std::vector<quint32> order;
    QStringList keys;
    const QString perl = QStringLiteral(OBW_SOURCE_DIR "/tests/fixtures/mdx/xbase_keys.pl");
    for (const QString& line :
         mdx_test::run(QStringLiteral("perl"), {perl, mdx, kCode}).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u'\t');
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        keys << parts[0];
        // Each script line holds a key and a record number counted from 1, which is turned into an
        // index from 0.
        order.push_back(parts[1].toUInt() - 1);
    }
    SCOPED_TRACE("Perl XBase");
    mdx_test::expectInTagOrder(records, kCode, order, keys);
}

} // namespace shared_test
