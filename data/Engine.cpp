#include "data/Engine.h"

#include "data/DbfErrors.h"
#include "data/DbfFile.h"
#include "data/DbfModule.h"
#include "data/EngineErrors.h"
#include "data/FileLookup.h"
#include "data/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <exception>
#include <utility>

namespace data {

Engine::Engine(const QString& folder, std::shared_ptr<FileSystem> fs) : folder_(folder), fs_(std::move(fs))
{
    // Only the thread of the windows runs statements.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(":memory:", &db_, flags, nullptr) != SQLITE_OK)
        throw EngineErrors::cannotStart();
    // Texts come from the tables and go to the data sets as UTF-16: stored
    // so, a text value is never translated on its way.
    exec(QStringLiteral("PRAGMA encoding = 'UTF-16'"));
    DbfModule::registerWith(db_, this);
}

Engine::~Engine()
{
    sqlite3_close_v2(db_);
}

int Engine::step(sqlite3_stmt* statement)
{
    parked_ = nullptr;
    return sqlite3_step(statement);
}

void Engine::fail(const QString& context)
{
    if (parked_)
        std::rethrow_exception(std::exchange(parked_, nullptr));
    QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    if (!context.isEmpty())
        message = context + QLatin1Char('\n') + message;
    throw EngineErrors::statement(message);
}

QStringList Engine::attachedTables() const
{
    QStringList names;
    for (const Attached& a : attached_)
        names.append(a.name.toLower());
    return names;
}

namespace {
QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
} // namespace

QString Engine::tablePath(const QString& table) const
{
    return QFileInfo(resolveFileName(table + QStringLiteral(".dbf"), folder_)).absoluteFilePath();
}

// Device and inode, {0, 0} when there is nothing of that name. What is no
// regular file the table's open refuses, saying what it is.
std::pair<quint64, quint64> Engine::identityOf(const QString& path) const
{
    FileInfo info;
    if (fs_->info(path, info) != 0)
        return {0, 0};
    return {info.device, info.inode};
}

void Engine::exec(const QString& sql)
{
    char* error = nullptr;
    parked_ = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        if (parked_)
            std::rethrow_exception(std::exchange(parked_, nullptr));
        throw EngineErrors::statement(message);
    }
}

void Engine::attach(const QString& table)
{
    const QString path = tablePath(table);
    const std::pair<quint64, quint64> identity = identityOf(path);
    if (identity.second == 0)
        throw DbfErrors::missing(table.toUpper() + QStringLiteral(".DBF"));
    Attached a{table, path, DbfFile::open(path, fs_), identity, QDir(folder_).filePath(table + QStringLiteral(".dbf"))};
    QString file = path;
    file.replace(QLatin1Char('\''), QStringLiteral("''"));
    exec(QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING dbf('%2')").arg(quotedName(table), file));
    attached_.push_back(std::move(a));
}

void Engine::detach(const Attached& table)
{
    exec(QStringLiteral("DROP TABLE temp.%1").arg(quotedName(table.name)));
}

// Whether the table's name still leads to the file attached. The file found
// before stands while it is still there and no file of exactly the name has
// come.
bool Engine::stillAttached(const Attached& table) const
{
    // Asked before every statement: the paths are made once, at attach.
    const QString& exact = table.named;
    const bool named = QFileInfo::exists(exact);
    if (named && exact != table.path)
        return false;
    return identityOf(table.path) == table.identity;
}

void Engine::refreshTables()
{
    // A table whose name leads elsewhere now, or to no file, is dropped; the
    // next statement that names it attaches it again, or says why it cannot.
    for (auto a = attached_.begin(); a != attached_.end();) {
        if (stillAttached(*a)) {
            ++a;
            continue;
        }
        detach(*a);
        a = attached_.erase(a);
        ++generation_;
    }
}

sqlite3_stmt* Engine::prepare(const QString& sql)
{
    static const QRegularExpression noSuchTable(QStringLiteral("^no such table: (?:temp\\.|main\\.)?(.+)$"));
    refreshTables();
    const QByteArray text = sql.toUtf8();
    QStringList tried;
    for (;;) {
        sqlite3_stmt* statement = nullptr;
        parked_ = nullptr;
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &statement, nullptr) == SQLITE_OK)
            return statement;
        const QRegularExpressionMatch m = noSuchTable.match(QString::fromUtf8(sqlite3_errmsg(db_)));
        if (parked_ || !m.hasMatch() || tried.contains(m.captured(1), Qt::CaseInsensitive))
            fail();
        tried.append(m.captured(1));
        attach(m.captured(1));
    }
}

} // namespace data
