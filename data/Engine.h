#pragma once

#include "data/FileSystem.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

class DbfFile;

// The SQL engine of a station: one in-memory SQLite connection whose tables
// are the dBase files of the station's folder, reached through the `dbf`
// virtual-table module and read through the station's file system. A table
// name in a statement resolves to `<name>.dbf`, letter case ignored, the
// first time a statement names it.
class Engine {
public:
    Engine(const QString& folder, std::shared_ptr<FileSystem> fs);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Prepares `sql` as it stands, attaching the tables it names.
    sqlite3_stmt* prepare(const QString& sql);
    sqlite3* db() const { return db_; }

    // The tables attached so far (lower-case names): a statement that never
    // ran has opened none.
    QStringList attachedTables() const;
    // Before a statement runs: a table whose file was replaced or removed, or
    // whose name now leads to another file of the folder, is
    // dropped and attached anew by the next statement that names it, so a
    // statement never reads a file it no longer names.
    void refreshTables();
    // Counts the tables dropped: a statement prepared under another
    // generation must be prepared again.
    quint64 generation() const { return generation_; }
    // How many times a table was scanned (a statement run reads each of its
    // tables at least once): for tests of what runs when.
    quint64 scanCount() const { return scans_; }
    void countScan() { ++scans_; }
    // How many of those read only the records an index tag listed.
    quint64 seekCount() const { return seeks_; }
    void countSeek() { ++seeks_; }

    // Runs the statement one step, as sqlite3_step does.
    int step(sqlite3_stmt* statement);
    // A failure that a callback of the `dbf` module caught: only an error
    // code may cross SQLite's C frames, so the failure waits here until the
    // call into SQLite has returned. Each prepare and step starts with none.
    void park(std::exception_ptr failure) { parked_ = std::move(failure); }
    // The connection's last failure: the one parked, as it was thrown, or
    // else SQLite's message as a Failure.
    [[noreturn]] void fail(const QString& context = QString());

    const std::shared_ptr<FileSystem>& fileSystem() const { return fs_; }

private:
    struct Attached {
        QString name;                         // as the statement wrote it
        QString path;                         // the file it resolved to
        std::shared_ptr<DbfFile> file;        // held while attached, with its index
        std::pair<quint64, quint64> identity; // device and inode of `path`
        QString named;                        // `name`.dbf in the station's folder
    };
    void attach(const QString& table);
    void detach(const Attached& table);
    void exec(const QString& sql);
    bool stillAttached(const Attached& table) const;
    QString tablePath(const QString& table) const;
    std::pair<quint64, quint64> identityOf(const QString& path) const;

    QString folder_;
    std::shared_ptr<FileSystem> fs_;
    sqlite3* db_ = nullptr;
    std::vector<Attached> attached_;
    quint64 scans_ = 0;
    quint64 seeks_ = 0;
    quint64 generation_ = 0;
    std::exception_ptr parked_;
};

} // namespace data
