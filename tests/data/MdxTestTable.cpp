/*
 * Builds fixed-layout dBase-style records in memory for index tests and hands them out one by one.
 * A table starts either from a fixed frequency layout with no records, or from a DBF file whose
 * fields and records are copied. Records are then built with row(), edited through set() and
 * setDeleted(), and read back with text(). Every write goes through put(), which finds the field
 * by name and pads the value to the field's width. reader() gives an index the records in stored
 * order.
 */
#include "tests/data/MdxTestTable.h"
#include "tests/support/TempDir.h"

#include "data/MdxIndex.h"

#include <stdexcept>

namespace mdx_test {

namespace {

// Decimals are passed to kindOf as 0, so every field made here has no decimal places.
data::DbfField makeField(const char* name, char type, int width, int offset)
{
    data::DbfField f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.width = width;
    f.offset = offset;
    f.kind = data::DbfField::kindOf(type, width, 0);
    return f;
}

} // namespace

std::vector<data::DbfField> MdxTestTable::frequencyFields()
{
    // Byte 0 of each record is the deletion flag, so the first field starts at offset 1 and each
    // later offset is the previous offset plus its width: KOLOR at 18 with width 20 ends at byte
    // 38.
    return {makeField("EOT", 'C', 3, 1),   makeField("SOT", 'N', 2, 4),       makeField("NR", 'N', 2, 6),
            makeField("C_OZN", 'N', 2, 8), makeField("CZESTOTL", 'N', 8, 10), makeField("KOLOR", 'C', 20, 18)};
}

MdxTestTable MdxTestTable::frequency()
{
    MdxTestTable t;
    t.fields_ = frequencyFields();
    // 38 bytes is the flag byte plus the six widths, 3+2+2+2+8+20.
    t.recordLength_ = 38;
    return t;
}

MdxTestTable MdxTestTable::load(const QString& path)
{
    auto file = data::DbfFile::open(path, testing_support::platformFiles());
    MdxTestTable t;
    t.fields_ = file->fields();
    t.recordLength_ = file->recordLength();
    data::DbfFile::Scanner scan(*file);
    // Each record is copied by its own QByteArray of recordLength bytes, so the table keeps no
    // pointer into the scanner's buffer.
    while (const char* r = scan.next())
        t.records_.emplace_back(r, t.recordLength_);
    return t;
}

int MdxTestTable::field(const QString& name) const
{
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name == name)
            return int(i);
    }
    // Names are compared exactly, so a name in other case or an unknown name throws rather than
    // returning -1.
    throw std::runtime_error("no field " + name.toStdString());
}

QByteArray MdxTestTable::row(const QString& eot, int sot, int nr, int code, int frequency, const QString& colour) const
{
    // Starting from all spaces leaves the deletion flag blank and any byte no field covers as a
    // space.
    QByteArray r(recordLength_, ' ');
    put(r, QStringLiteral("EOT"), eot);
    put(r, QStringLiteral("SOT"), QString::number(sot));
    put(r, QStringLiteral("NR"), QString::number(nr));
    put(r, QStringLiteral("C_OZN"), QString::number(code));
    put(r, QStringLiteral("CZESTOTL"), QString::number(frequency));
    put(r, QStringLiteral("KOLOR"), colour);
    return r;
}

QString MdxTestTable::text(quint32 recno, const QString& name) const
{
    const data::DbfField& f = fields_[size_t(field(name))];
    return QString::fromLatin1(records_[recno].mid(f.offset, f.width)).trimmed();
}

void MdxTestTable::set(quint32 recno, const QString& name, const QString& text)
{
    put(records_[recno], name, text);
}

void MdxTestTable::put(QByteArray& record, const QString& name, const QString& text) const
{
    const data::DbfField& f = fields_[size_t(field(name))];
    // Text longer than the field is cut to its width: "12345" put into NR, of width 2, is stored
    // as "12".
    const QByteArray bytes = text.toLatin1().left(f.width);
    // Character fields are padded on the right and all other types on the left, as dBase stores
    // numbers. "5" in SOT becomes " 5", and "kolor" in KOLOR becomes "kolor" followed by 15
    // spaces.
    const QByteArray padded = f.type == 'C' ? bytes.leftJustified(f.width, ' ') : bytes.rightJustified(f.width, ' ');
    record.replace(f.offset, f.width, padded);
}

void MdxTestTable::setDeleted(quint32 recno, bool deleted)
{
    // '*' marks the record deleted and a space marks it live.
    records_[recno][0] = deleted ? '*' : ' ';
}

data::MdxIndex::RecordReader MdxTestTable::reader() const
{
    // The position is shared, so copies of the returned reader advance together. The lambda holds
    // this, so the table must outlive the reader. Records are read when they are asked for, so
    // changes made after reader() is called are still seen.
    auto next = std::make_shared<size_t>(0);
    return
        [this, next]() -> const char* { return *next < records_.size() ? records_[(*next)++].constData() : nullptr; };
}

} // namespace mdx_test
