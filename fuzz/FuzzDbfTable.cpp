// A table file of any bytes: opening it either fails with a data::Failure or
// gives a table whose every record and field can be read within the file.
// Every value converts consistently: the data sets' read and the SQL
// module's read agree (a value, a blank, or the same failure naming the
// file), a small integer is within its range and a float is finite, a
// control's display never fails, and a value written back reads the same
// (texts byte for byte, numbers to the field's decimals) or is refused.
#include "data/DbfFile.h"
#include "data/Failure.h"
#include "fuzz/FuzzFile.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace {

using data::DbfFile;
using data::FieldKind;

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// The message of the failure `read` throws, or nullopt when it throws none.
template <class F>
std::optional<QString> failureOf(F&& read)
{
    try {
        read();
    } catch (const data::Failure& f) {
        return f.message();
    }
    return std::nullopt;
}

// The module's read of the text, and the text written back: the same bytes.
void checkText(const DbfFile& file, int field, const char* record, const QString& text)
{
    const data::DbfField& f = file.fields()[size_t(field)];
    char16_t typed[DbfFile::kMaxWidth];
    check(QStringView(typed, file.textInto(record, field, typed)) == text);
    if (f.kind != FieldKind::Text || text.contains(QChar(0xFFFD)))
        return;
    QByteArray again = file.blankRecord();
    check(!failureOf([&] { file.setValue(again, field, text); }));
    QByteArray stored(record + f.offset, f.width);
    while (!stored.isEmpty() && (stored.back() == ' ' || stored.back() == '\0'))
        stored.chop(1);
    check(again.mid(f.offset, f.width) == stored + QByteArray(f.width - stored.size(), ' '));
}

// A number in its kind's range, written back as the same number, or refused.
void checkNumber(const DbfFile& file, int field, const QVariant& v, quint32 recno)
{
    const data::DbfField& f = file.fields()[size_t(field)];
    const double n = v.toDouble();
    if (f.kind == FieldKind::SmallInt)
        check(v.typeId() == QMetaType::Int && n >= -32768 && n <= 32767);
    else
        check(v.typeId() == QMetaType::Double && std::isfinite(n));
    QByteArray again = file.blankRecord();
    if (failureOf([&] { file.setValue(again, field, v); }))
        return; // too wide for the field
    const QVariant back = file.value(again.constData(), field, recno);
    const double slack = f.kind == FieldKind::SmallInt ? 0 : 0.5 * std::pow(10.0, -f.decimals) + std::abs(n) * 1e-15;
    check(!back.isNull() && std::abs(back.toDouble() - n) <= slack);
}

void checkValue(const DbfFile& file, int field, const char* record, quint32 recno)
{
    const data::DbfField& f = file.fields()[size_t(field)];
    QVariant value;
    const std::optional<QString> failed = failureOf([&] { file.valueInto(record, field, value, recno); });
    const QVariant shown = file.shownValue(record, field);
    if (f.kind != FieldKind::SmallInt && f.kind != FieldKind::Float) {
        check(!failed && value.typeId() == QMetaType::QString && shown == value);
        checkText(file, field, record, value.toString());
        return;
    }
    double typed = 0;
    bool present = false;
    const std::optional<QString> typedFailed = failureOf([&] { present = file.number(record, field, typed, recno); });
    check(failed == typedFailed);
    if (failed) {
        check(failed->contains(QStringLiteral("FUZZ.DBF")) && failed->contains(QStringLiteral("'%1'").arg(f.name))
              && shown.typeId() == QMetaType::QString);
        return;
    }
    check(present == !value.isNull() && (!present || typed == value.toDouble()) && shown == value);
    if (present)
        checkNumber(file, field, value, recno);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::writeInput("FUZZ.DBF", data, size);
    try {
        const std::shared_ptr<DbfFile> file = DbfFile::open(path, data::FileSystem::standard());
        const quint32 count = file->recordCount();
        DbfFile::Scanner scan(*file);
        while (const char* record = scan.next()) {
            for (size_t f = 0; f < file->fields().size(); ++f)
                checkValue(*file, int(f), record, scan.recno());
        }
        QByteArray record;
        if (count > 0 && file->readRecord(count - 1, record) && record.size() != file->recordLength())
            __builtin_trap();
        // Writing into a buffer of the record's length stays within it.
        QByteArray blank = file->blankRecord();
        for (size_t f = 0; f < file->fields().size(); ++f) {
            try {
                file->setValue(blank, int(f), QVariant(QStringLiteral("1")));
            } catch (const data::Failure& f) {
                if (f.message().isEmpty()) // a value that does not fit is refused with a message
                    __builtin_trap();
            }
        }
    } catch (const data::Failure& f) {
        if (!f.message().contains(QStringLiteral("FUZZ.DBF"))) // a refusal names the file
            __builtin_trap();
    }
    return 0;
}
