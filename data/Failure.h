#pragma once

#include <QString>

#include <stdexcept>

namespace data {

// The one failure type of the program. `kind` names the class of failure as
// the "Application Error" box shows it (EDBEngineError, EConvertError, ...),
// `message` is the exact text the user reads, and `code` is what a caller
// that handles a failure decides on: never the text. Every failure is made
// by an error module (DbfErrors, MdxErrors, DataSetErrors, ...).
class Failure : public std::runtime_error {
public:
    enum class Code {
        Corrupt,   // a file's bytes are not what its format allows
        Locked,    // another user holds the lock the operation needs
        Io,        // the system refused to open, read, write or sync a file
        NotFound,  // no such file, record, field, tag or parameter
        Refused,   // not allowed now: read only, a stale index, a replaced file
        Binding,   // declared fields or a layout that do not match the data
        Convert,   // a value that does not convert to, or fit, its field
        Statement, // the SQL engine refused a statement
        Display,   // a picture, page or printout that cannot be shown
    };

    Failure(Code code, QString kind, QString message);

    Code code() const { return code_; }
    const QString& kind() const { return kind_; }
    const QString& message() const { return message_; }
    // Code address the failure was raised from, for the last-resort box.
    const void* address() const { return address_; }

    // Kinds used across the program.
    static inline const char* const Engine = "EDBEngineError";
    static inline const char* const Database = "EDatabaseError";
    static inline const char* const Convert = "EConvertError";
    static inline const char* const InOut = "EInOutError";
    static inline const char* const FileOpen = "EFOpenError";
    static inline const char* const Graphic = "EInvalidGraphic";

private:
    Code code_;
    QString kind_;
    QString message_;
    const void* address_;
};

} // namespace data
