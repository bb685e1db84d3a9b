/*
 * Gives a test a writable copy of the shipped station and edits its DBF tables in place. Record
 * numbers are 1-based, as reports print them, and are turned into DbfFile's 0-based indexes
 * (record 6 becomes index 5). Each method opens its table afresh through the file-name lookup. A
 * missing field, record, row or file throws std::runtime_error, so a test stops rather than
 * checking an unchanged station. snapshot fingerprints every file so a test can compare two
 * states, and checkFolder runs the whole check over a folder.
 */
#include "tests/check/StationFolder.h"

#include "check/StationCheck.h"
#include "data/DbfFile.h"
#include "data/FileLookup.h"
#include "data/Station.h"
#include "tests/support/TempDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace check_test {

namespace {

std::shared_ptr<data::DbfFile> table(const QString& dir, const QString& name)
{
    return data::DbfFile::open(data::resolveFileName(name, dir), testing_support::platformFiles());
}

int fieldOf(const data::DbfFile& file, const QString& name)
{
    // A negative index means the table has no field of that name.
    const int at = file.fieldIndex(name);
    if (at < 0)
        throw std::runtime_error("no field " + name.toStdString());
    return at;
}

QByteArray recordAt(data::DbfFile& file, qint64 record)
{
    QByteArray r;
    if (!file.readRecord(quint32(record - 1), r))
        throw std::runtime_error("no record " + std::to_string(record));
    return r;
}

} // namespace

// Copies every regular file of the source station into the folder. QFile::copy fails if the target
// already exists. Afterwards each copy is set owner-writable, so edits work whatever permissions
// the source files had.
StationFolder::StationFolder(QString dir) : dir_(std::move(dir))
{
    const QDir station(QStringLiteral(OBW_SOURCE_DIR "/station"));
    for (const QString& name : station.entryList(QDir::Files)) {
        if (!QFile::copy(station.filePath(name), path(name)))
            throw std::runtime_error("cannot copy " + name.toStdString());
        QFile(path(name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

QString StationFolder::path(const QString& name) const
{
    return QDir(dir_).filePath(name);
}

// Scans in file order, skips deleted records and returns the first whose value equals the given
// one, as a 1-based number. Equality is QVariant equality with the value DbfFile reads, so the
// given value must have a matching type.
qint64 StationFolder::recordOf(const QString& name, const QString& field, const QVariant& value) const
{
    const auto file = table(dir_, name);
    const int at = fieldOf(*file, field);
    data::DbfFile::Scanner scan(*file);
    while (const char* r = scan.next()) {
        if (!data::DbfFile::isDeleted(r) && file->value(r, at, scan.recno()) == value)
            return qint64(scan.recno()) + 1;
    }
    throw std::runtime_error("no row with " + field.toStdString() + " " + value.toString().toStdString());
}

// Reads the record, changes one field in the buffer and writes the buffer back at the same index.
// All other fields keep their bytes.
void StationFolder::set(const QString& name, qint64 record, const QString& field, const QVariant& value) const
{
    const auto file = table(dir_, name);
    QByteArray r = recordAt(*file, record);
    file->setValue(r, fieldOf(*file, field), value);
    file->writeRecord(quint32(record - 1), r);
}

// Starts from a blank record, so fields not named in values stay blank. appendRecord's 0-based
// index is returned plus one.
qint64 StationFolder::append(const QString& name, const QVariantMap& values) const
{
    const auto file = table(dir_, name);
    QByteArray r = file->blankRecord();
    for (auto it = values.begin(); it != values.end(); ++it)
        file->setValue(r, fieldOf(*file, it.key()), it.value());
    return qint64(file->appendRecord(r)) + 1;
}

// Copies an existing record with the given changes as a new last record. The source record itself
// is not altered.
qint64 StationFolder::appendCopy(const QString& name, qint64 record, const QVariantMap& changes) const
{
    const auto file = table(dir_, name);
    QByteArray r = recordAt(*file, record);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        file->setValue(r, fieldOf(*file, it.key()), it.value());
    return qint64(file->appendRecord(r)) + 1;
}

void StationFolder::remove(const QString& name, qint64 record) const
{
    table(dir_, name)->deleteRecord(quint32(record - 1));
}

// Reads every record the scanner yields into a map by field name. This happens inside a block, so
// the table object goes out of scope before the file is removed. The file is then recreated with
// the new layout. Fields new to the layout get an empty QVariant, and fields not in it are
// dropped.
void StationFolder::relayout(const QString& name, const QString& layout) const
{
    std::vector<QVariantMap> rows;
    {
        const auto file = table(dir_, name);
        data::DbfFile::Scanner scan(*file);
        while (const char* r = scan.next()) {
            QVariantMap row;
            for (size_t f = 0; f < file->fields().size(); ++f)
                row.insert(file->fields()[f].name, file->value(r, int(f), scan.recno()));
            rows.push_back(row);
        }
    }
    const QString at = data::resolveFileName(name, dir_);
    QFile::remove(at);
    const std::vector<data::DbfField> fields = data::DbfField::listFrom(layout);
    data::DbfCreateOptions options;
    for (const QVariantMap& row : rows) {
        QVariantList values;
        for (const data::DbfField& f : fields)
            values << row.value(f.name);
        options.rows.push_back(values);
    }
    data::DbfFile::create(at, fields, *testing_support::platformFiles(), options);
}

// Writes raw bytes at a byte offset. ReadWrite mode keeps the rest of the file instead of
// truncating it.
void StationFolder::patch(const QString& name, qint64 offset, const QByteArray& bytes) const
{
    QFile file(data::resolveFileName(name, dir_));
    if (!file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot patch " + name.toStdString());
}

// Includes hidden and system files. A file that cannot be opened gets an empty hash. Each value is
// "size mtime-ms permissions-hex sha256-hex", so any change in content, time or permissions shows
// up.
QMap<QString, QString> StationFolder::snapshot() const
{
    QMap<QString, QString> files;
    const QDir folder(dir_);
    for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(info.filePath());
        QByteArray hash;
        if (file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        files.insert(info.fileName(),
                     QStringLiteral("%1 %2 %3 %4")
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch())
                         .arg(QString::number(info.permissions(), 16), QString::fromLatin1(hash)));
    }
    return files;
}

std::vector<check::Finding> checkFolder(const QString& dir)
{
    // Builds a Station over the folder and returns every finding of the whole check, in the order
    // StationCheck::run gives them.
    data::Station station(dir, testing_support::platformFiles());
    return check::StationCheck::run(station);
}

} // namespace check_test
