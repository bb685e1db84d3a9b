#pragma once

#include "data/Failure.h"
#include "data/FileSystem.h"

#include <QString>

namespace data {

// Every message the table module gives, in one place. Each names the file
// on a line of its own, as the engine's messages do.
class DbfErrors {
public:
    static Failure missing(const QString& file);
    static Failure cannotOpen(const QString& file, int error);
    static Failure notAFile(const QString& file, FileKind kind);
    // Why a name that leads to `kind` is no file to open, as every message
    // of the program words it: "it is a named pipe, not a file".
    static QString notAFileReason(FileKind kind);
    static Failure empty(const QString& file);
    static Failure notDbase(const QString& file, quint8 version);
    static Failure unsupported(const QString& file, quint8 version, const QString& family);
    static Failure corrupt(const QString& file, const QString& detail);
    // A file shorter than its header's count of `counted` records: it holds
    // `whole` of them, and `partOfOne` the start of the next.
    static Failure cutShort(const QString& file, quint32 counted, quint32 whole, bool partOfOne);
    static Failure restructured(const QString& file);
    static Failure readFailed(const QString& file, int error);
    static Failure writeFailed(const QString& file, int error);
    static Failure readOnly(const QString& file);
    static Failure noSuchRecord(const QString& file, quint32 recno, quint32 count);
    static Failure wrongRecordSize(const QString& file, qsizetype size, int expected);
    static Failure tableFull(const QString& file);
    static Failure badFieldIndex(const QString& file, int field);
    static Failure doesNotFit(const QString& file, const QString& field, const QString& text, int width);
    static Failure notANumber(const QString& file, const QString& field, const QString& text);
    static Failure unsupportedValue(const QString& file, const QString& field, const QString& typeName);
    // A number field of a record whose bytes hold no number, or a number
    // out of `low` to `high`; `recno` counts from 0, the message from 1.
    static Failure notANumberInRecord(const QString& file, const QString& field, quint32 recno, const QString& text);
    static Failure outOfRangeInRecord(const QString& file, const QString& field, quint32 recno, const QString& text,
                                      const QString& low, const QString& high);
    static Failure notInCodePage(const QString& file, const QString& field, const QString& text, QChar character,
                                 const QString& codePage);
    static Failure unreadableCodePage(const QString& file, quint8 driver, const QString& codePage,
                                      const QString& description);
    static Failure exists(const QString& file);
    static Failure cannotCreate(const QString& file, const QString& detail);
    static Failure cannotCreateFile(const QString& file, int error);
    // A write refused before it starts: `why` follows "Cannot write the table: ".
    static Failure writeRefused(const QString& file, const QString& why);
    static Failure recordLocked(const QString& file);
    static Failure tableLocked(const QString& file);
    static Failure replaced(const QString& file);
    // `cause`, with the message of the undo that failed after it.
    static Failure alsoFailed(const Failure& cause, const Failure& also);
    static Failure badLayout(const QString& item);
    static Failure fieldNotFound(const QString& file, const QString& field);

private:
    static Failure engine(Failure::Code code, const QString& text, const QString& file);
};

} // namespace data
