#pragma once

#include "check/Finding.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace check_test {

// A copy of the bundled station in a folder of a test, and the faults the
// tests put into it, made with the program's own table writer (DbfFile),
// which keeps the production index valid, unless a fault is the index.
class StationFolder {
public:
    explicit StationFolder(QString dir);
    const QString& dir() const { return dir_; }
    QString path(const QString& name) const;

    // The record (from 1) of the first row whose `field` reads `value`.
    qint64 recordOf(const QString& table, const QString& field, const QVariant& value) const;
    void set(const QString& table, qint64 record, const QString& field, const QVariant& value) const;
    // A new row: the named values, the rest blank. Returns its record.
    qint64 append(const QString& table, const QVariantMap& values) const;
    // The row of `record` again at the end, with `changes` made.
    qint64 appendCopy(const QString& table, qint64 record, const QVariantMap& changes = {}) const;
    void remove(const QString& table, qint64 record) const;
    // The table made anew in `layout` ("NAME TYPE WIDTH [DECIMALS]; ..."),
    // holding the same rows (values by field name).
    void relayout(const QString& table, const QString& layout) const;
    // Writes `bytes` at `offset` of a file, past every writer's checks.
    void patch(const QString& name, qint64 offset, const QByteArray& bytes) const;

    // Every file of the folder: name, then size, times and a hash of its bytes.
    QMap<QString, QString> snapshot() const;

private:
    QString dir_;
};

// What obwodnik-check finds in the folder `dir`, over a station of its own
// as the tool makes one.
std::vector<check::Finding> checkFolder(const QString& dir);

} // namespace check_test
