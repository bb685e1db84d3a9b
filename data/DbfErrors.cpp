/*
 * Builds every Failure the table module raises. Each gets a code that sorts it (not found, I/O,
 * corrupt, refused, locked, convert, binding) and an English message. Most go through engine,
 * which gives them the Engine kind and puts the file's name on its own line after "File: ". The
 * value conversions, the missing field and the layout error build a Database-kind Failure
 * directly, writing any file line themselves. Each function returns its Failure for the caller to
 * throw.
 */
#include "data/DbfErrors.h"

#include <cstring>

namespace data {

namespace {

// The C library's wording for an errno value, decoded from the local 8-bit encoding, so open,
// read, write and create failures read as the system words them.
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Pads to two digits before upper-casing: 3 gives "0x03" and 245 gives "0xF5".
QString hexByte(quint8 byte)
{
    return QStringLiteral("0x") + QString::number(byte, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

} // namespace

// Every engine message ends with "\nFile: " and the name, so the file always stands on a line of
// its own, below any detail the text carries.
Failure DbfErrors::engine(Failure::Code code, const QString& text, const QString& file)
{
    return Failure(code, Failure::Engine, text + QStringLiteral("\nFile: ") + file);
}

Failure DbfErrors::missing(const QString& file)
{
    return engine(Failure::Code::NotFound, QStringLiteral("Table does not exist."), file);
}

Failure DbfErrors::cannotOpen(const QString& file, int error)
{
    return engine(Failure::Code::Io, QStringLiteral("Cannot open the table: %1.").arg(systemText(error)), file);
}

// Folder, pipe, socket and device each get their own words. Regular and Other fall through to the
// general reason, which is also returned for any value the switch does not name.
QString DbfErrors::notAFileReason(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder: return QStringLiteral("it is a folder, not a file");
    case FileKind::Pipe: return QStringLiteral("it is a named pipe, not a file");
    case FileKind::Socket: return QStringLiteral("it is a socket, not a file");
    case FileKind::Device: return QStringLiteral("it is a device, not a file");
    case FileKind::Regular:
    case FileKind::Other: break;
    }
    return QStringLiteral("it is not a file");
}

Failure DbfErrors::notAFile(const QString& file, FileKind kind)
{
    return engine(Failure::Code::Io, QStringLiteral("Cannot open the table: %1.").arg(notAFileReason(kind)), file);
}

Failure DbfErrors::empty(const QString& file)
{
    return engine(Failure::Code::Corrupt, QStringLiteral("Not a dBase table: the file is empty."), file);
}

Failure DbfErrors::notDbase(const QString& file, quint8 version)
{
    return engine(Failure::Code::Corrupt, QStringLiteral("Not a dBase table (first byte %1).").arg(hexByte(version)),
                  file);
}

Failure DbfErrors::unsupported(const QString& file, quint8 version, const QString& family)
{
    return engine(Failure::Code::Refused,
                  QStringLiteral("%1 tables are not supported (version byte %2).").arg(family, hexByte(version)), file);
}

Failure DbfErrors::corrupt(const QString& file, const QString& detail)
{
    return engine(Failure::Code::Corrupt, QStringLiteral("Corrupt table header: %1.").arg(detail), file);
}

// Worked cases: counted 5, whole 3, partOfOne true gives "the header gives 5 records, the file
// holds 3 and part of one". Counted 1, whole 0, partOfOne true gives "the header gives 1 record,
// the file holds part of one". whole 0 without a partial record reads "none".
Failure DbfErrors::cutShort(const QString& file, quint32 counted, quint32 whole, bool partOfOne)
{
    const QString header = counted == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(counted);
    QString held = whole == 0 ? QStringLiteral("none") : QString::number(whole);
    if (partOfOne)
        held = whole == 0 ? QStringLiteral("part of one") : held + QStringLiteral(" and part of one");
    return engine(
        Failure::Code::Corrupt,
        QStringLiteral("The table file is cut short: the header gives %1, the file holds %2.").arg(header, held), file);
}

Failure DbfErrors::restructured(const QString& file)
{
    return engine(Failure::Code::Refused, QStringLiteral("The table was restructured by another program."), file);
}

Failure DbfErrors::readFailed(const QString& file, int error)
{
    return engine(Failure::Code::Io, QStringLiteral("Cannot read the table: %1.").arg(systemText(error)), file);
}

Failure DbfErrors::writeFailed(const QString& file, int error)
{
    return engine(Failure::Code::Io, QStringLiteral("Cannot write the table: %1.").arg(systemText(error)), file);
}

Failure DbfErrors::readOnly(const QString& file)
{
    return engine(Failure::Code::Refused, QStringLiteral("Table is read only."), file);
}

// recno counts from 0 and the message from 1: recno 4 in a table of 4 reads "Record 5 does not
// exist; the table has 4 records". Widening to qulonglong keeps recno 4294967295 from wrapping to
// 0 when 1 is added.
Failure DbfErrors::noSuchRecord(const QString& file, quint32 recno, quint32 count)
{
    return engine(
        Failure::Code::NotFound,
        QStringLiteral("Record %1 does not exist; the table has %2 records.").arg(qulonglong(recno) + 1).arg(count),
        file);
}

// `size` is the bytes the caller handed in, `expected` the table's record length from its header.
Failure DbfErrors::wrongRecordSize(const QString& file, qsizetype size, int expected)
{
    return engine(Failure::Code::Refused,
                  QStringLiteral("A record of %1 bytes does not fit records of %2 bytes.").arg(size).arg(expected),
                  file);
}

Failure DbfErrors::tableFull(const QString& file)
{
    return engine(Failure::Code::Refused, QStringLiteral("Table is full."), file);
}

Failure DbfErrors::badFieldIndex(const QString& file, int field)
{
    return engine(Failure::Code::NotFound, QStringLiteral("Field number %1 does not exist.").arg(field), file);
}

// Convert code and Database kind: the value, not the table, is at fault, so this bypasses engine
// and writes the file line into its own text.
Failure DbfErrors::doesNotFit(const QString& file, const QString& field, const QString& text, int width)
{
    return Failure(Failure::Code::Convert, Failure::Database,
                   QStringLiteral("Value %1 does not fit field '%2' of width %3.\nFile: %4")
                       .arg(text, field)
                       .arg(width)
                       .arg(file));
}

Failure DbfErrors::notANumber(const QString& file, const QString& field, const QString& text)
{
    return Failure(Failure::Code::Convert, Failure::Database,
                   QStringLiteral("'%1' is not a number for field '%2'.\nFile: %3").arg(text, field, file));
}

Failure DbfErrors::unsupportedValue(const QString& file, const QString& field, const QString& typeName)
{
    return Failure(
        Failure::Code::Convert, Failure::Database,
        QStringLiteral("A value of type %1 cannot be stored in field '%2'.\nFile: %3").arg(typeName, field, file));
}

// The record number is shown from 1, as in noSuchRecord, while `recno` counts from 0.
Failure DbfErrors::notANumberInRecord(const QString& file, const QString& field, quint32 recno, const QString& text)
{
    return Failure(Failure::Code::Convert, Failure::Database,
                   QStringLiteral("'%1' in field '%2' of record %3 is not a number.\nFile: %4")
                       .arg(text, field)
                       .arg(qulonglong(recno) + 1)
                       .arg(file));
}

// The bounds come in as text, so each field kind can pass its own: a small integer's -32768 to
// 32767 or a double's full range.
Failure DbfErrors::outOfRangeInRecord(const QString& file, const QString& field, quint32 recno, const QString& text,
                                      const QString& low, const QString& high)
{
    return Failure(
        Failure::Code::Convert, Failure::Database,
        QStringLiteral("'%1' in field '%2' of record %3 is outside the range %4 to %5 of the field.\nFile: %6")
            .arg(text, field)
            .arg(qulonglong(recno) + 1)
            .arg(low, high, file));
}

// The character the code page lacks is shown apart from the whole text, so the user sees which one
// blocks the store.
Failure DbfErrors::notInCodePage(const QString& file, const QString& field, const QString& text, QChar character,
                                 const QString& codePage)
{
    return Failure(
        Failure::Code::Convert, Failure::Database,
        QStringLiteral(
            "The text '%1' cannot be stored in field '%2': the table's code page %3 has no character '%4'.\nFile: %5")
            .arg(text, field, codePage, QString(character), file));
}

// The language driver byte is shown in hex beside the code page's name and description, all read
// from the table's header.
Failure DbfErrors::unreadableCodePage(const QString& file, quint8 driver, const QString& codePage,
                                      const QString& description)
{
    return engine(
        Failure::Code::Refused,
        QStringLiteral("The table's texts are in code page %1 (language driver %2, %3), which cannot be read.")
            .arg(codePage, hexByte(driver), description),
        file);
}

Failure DbfErrors::exists(const QString& file)
{
    return engine(Failure::Code::Refused, QStringLiteral("Cannot create the table: the file already exists."), file);
}

Failure DbfErrors::cannotCreate(const QString& file, const QString& detail)
{
    return engine(Failure::Code::Refused, QStringLiteral("Cannot create the table: %1.").arg(detail), file);
}

Failure DbfErrors::cannotCreateFile(const QString& file, int error)
{
    return engine(Failure::Code::Io, QStringLiteral("Cannot create the table: %1.").arg(systemText(error)), file);
}

Failure DbfErrors::writeRefused(const QString& file, const QString& why)
{
    return engine(Failure::Code::Refused, QStringLiteral("Cannot write the table: %1.").arg(why), file);
}

Failure DbfErrors::recordLocked(const QString& file)
{
    return engine(Failure::Code::Locked, QStringLiteral("Record locked by another user."), file);
}

Failure DbfErrors::tableLocked(const QString& file)
{
    return engine(Failure::Code::Locked, QStringLiteral("Table is locked by another user."), file);
}

Failure DbfErrors::replaced(const QString& file)
{
    return engine(Failure::Code::Refused, QStringLiteral("The table was replaced by another program."), file);
}

// Keeps the first failure's code and kind, so callers sort the error by what stopped the write.
// The failed undo's message follows on the next line.
Failure DbfErrors::alsoFailed(const Failure& cause, const Failure& also)
{
    return Failure(cause.code(), cause.kind(), cause.message() + QStringLiteral("\n") + also.message());
}

// No file line: the layout is a text given by the program, not a table on disk.
Failure DbfErrors::badLayout(const QString& item)
{
    return Failure(Failure::Code::Binding, Failure::Database, QStringLiteral("Bad field layout: %1").arg(item));
}

// Same shape as engine's messages, the file on its own line, but of the Database kind.
Failure DbfErrors::fieldNotFound(const QString& file, const QString& field)
{
    return Failure(Failure::Code::NotFound, Failure::Database,
                   QStringLiteral("Field '%1' not found\nFile: %2").arg(field, file));
}

} // namespace data
