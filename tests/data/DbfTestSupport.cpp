/*
 * Helpers shared by the DBF tests. They compare and print Row for googletest, build records and
 * whole tables through DbfFile, and read every row back with a Scanner. They also lay out raw
 * table bytes with little-endian header fields, read and write files with a throw on failure, turn
 * a data::Failure into its message, and run another program as a peer.
 */
#include "tests/data/DbfTestSupport.h"
#include "tests/support/TempDir.h"

#include "data/Failure.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

namespace dbf_test {

namespace {

// Compares values by meaning, not metatype. Two nulls match, and a null matches nothing else. Any
// two non-strings compare as doubles, so int 21 equals double 21.0. Strings compare as text, and a
// string never equals a number, so '21' and 21 differ.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    const bool aNumber = a.metaType().id() != QMetaType::QString;
    const bool bNumber = b.metaType().id() != QMetaType::QString;
    if (aNumber != bNumber)
        return false;
    return aNumber ? a.toDouble() == b.toDouble() : a.toString() == b.toString();
}

} // namespace

// Rows match when their deleted flags and value counts agree and each pair of values passes
// sameValue.
bool operator==(const Row& a, const Row& b)
{
    if (a.deleted != b.deleted || a.values.size() != b.values.size())
        return false;
    for (qsizetype i = 0; i < a.values.size(); ++i) {
        if (!sameValue(a.values[i], b.values[i]))
            return false;
    }
    return true;
}

// googletest calls this to show a Row in a failure message. Deleted rows start with '*', and
// numbers show their type name and 17 significant digits, so an int/double or rounding difference
// is visible.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << (row.deleted ? "*[" : " [");
    for (qsizetype i = 0; i < row.values.size(); ++i) {
        const QVariant& v = row.values[i];
        if (i)
            *os << ", ";
        if (v.isNull())
            *os << "null";
        else if (v.metaType().id() == QMetaType::QString)
            *os << '"' << v.toString().toStdString() << '"';
        else
            *os << v.metaType().name() << ' ' << QString::number(v.toDouble(), 'g', 17).toStdString();
    }
    *os << ']';
}

std::vector<data::DbfField> fields(const QString& layout)
{
    return data::DbfField::listFrom(layout);
}

// Starts from blankRecord, so fields not given stay blank. setValue refuses unfit values by
// throwing, and the deleted flag goes into byte 0 last.
QByteArray record(const data::DbfFile& file, const Row& row)
{
    QByteArray r = file.blankRecord();
    for (qsizetype i = 0; i < row.values.size(); ++i)
        file.setValue(r, int(i), row.values[i]);
    if (row.deleted)
        r[0] = '*';
    return r;
}

// Creates the table, opens it, then appends every row in one appendRecords call. It returns the
// open object, so tests keep working with the same one.
std::shared_ptr<data::DbfFile> makeTable(const QString& path, const QString& layout, const std::vector<Row>& rows,
                                         const data::DbfCreateOptions& options)
{
    data::DbfFile::create(path, fields(layout), *testing_support::platformFiles(), options);
    auto file = data::DbfFile::open(path, testing_support::platformFiles());
    std::vector<QByteArray> records;
    for (const Row& row : rows)
        records.push_back(record(*file, row));
    file->appendRecords(records);
    return file;
}

// Includes deleted records, passing each record's recno so a read failure names the right record.
std::vector<Row> readRows(data::DbfFile& file)
{
    std::vector<Row> rows;
    data::DbfFile::Scanner scan(file);
    while (const char* r = scan.next()) {
        Row row;
        row.deleted = data::DbfFile::isDeleted(r);
        for (size_t i = 0; i < file.fields().size(); ++i)
            row.values.push_back(file.value(r, int(i), scan.recno()));
        rows.push_back(row);
    }
    return rows;
}

// Low byte first, the order in which the header holds its lengths.
void putLe16(QByteArray& bytes, int at, int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

// Little-endian, like the record count at header byte 4.
void putLe32(QByteArray& bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

QByteArray rawTable(quint8 version, quint32 count, const std::vector<data::DbfField>& fields,
                    const std::vector<QByteArray>& records, bool endMark)
{
    // 32 fixed bytes, 32 per descriptor and the 0x0D terminator. 'A C 5' gives 65.
    const int headerLength = 32 + 32 * int(fields.size()) + 1;
    QByteArray b(headerLength, '\0');
    b[0] = char(version);
    // Fixed update-date bytes keep the output the same whatever day the test runs.
    b[1] = char(99);
    b[2] = char(1);
    b[3] = char(2);
    putLe32(b, 4, count);
    putLe16(b, 8, headerLength);
    // Starts at 1 for the deleted flag; 'A C 5' gives 6.
    int length = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        const int at = 32 + 32 * int(i);
        const QByteArray name = fields[i].name.toLatin1();
        b.replace(at, name.size(), name);
        b[at + 11] = fields[i].type;
        b[at + 16] = char(fields[i].width);
        b[at + 17] = char(fields[i].decimals);
        length += fields[i].width;
    }
    putLe16(b, 10, length);
    // Byte 29 is the language-driver byte, the one the write tests check.
    b[29] = char(0xC8);
    b[headerLength - 1] = 0x0D;
    for (const QByteArray& r : records)
        b += r;
    // Leaving out the 0x1A end mark lets tests model a file cut short or an append that stopped
    // early.
    if (endMark)
        b += char(0x1A);
    return b;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Only data::Failure is caught; any other exception passes through and fails the test.
QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const data::Failure& f) {
        return f.message();
    }
    return QStringLiteral("(no failure)");
}

QByteArray runPeer(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 60 seconds; a peer still running then fails the check below.
    const bool finished = p.waitForFinished(60000);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << program.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString() << "\n"
        << err.toStdString();
    // Standard output is returned even after a failed check, so the caller's own checks still run.
    return p.readAllStandardOutput();
}

} // namespace dbf_test
