/*
 * Runs one SQL statement through the station's engine and keeps its whole result in memory. The
 * statement is prepared once, and parameter values are kept by position until each open binds
 * them. Opening runs the statement to its end, copying every row, so that moving the cursor is
 * only a change of pos_. Close drops the rows and columns but keeps the prepared statement and the
 * parameter values; setSql drops both.
 */
#include "data/Query.h"

#include "data/DataSetErrors.h"
#include "data/Engine.h"
#include "data/ScopeGuard.h"
#include "data/Station.h"

#include <sqlite3.h>

namespace data {

namespace {

// The width in "CHAR(n)", or 0 for any other type. Read without a regular
// expression: it runs for every column of every open.
int charWidth(QByteArrayView type)
{
    // Needs at least one digit: "CHAR()" has size 6 and is refused. For "CHAR(12)" the slice
    // starts at 5 with length 8 - 6 = 2, giving "12".
    if (!type.startsWith("CHAR(") || !type.endsWith(')') || type.size() < 7)
        return 0;
    const QByteArrayView digits = type.sliced(5, type.size() - 6);
    int width = 0;
    for (const char c : digits) {
        // Any non-digit makes the type count as not CHAR. Stopping once the width passes 100000
        // keeps the next multiplication well inside int.
        if (c < '0' || c > '9' || width > 100000)
            return 0;
        width = width * 10 + (c - '0');
    }
    return width;
}

// The engine's tables declare their kind in the column type: CHAR(n),
// SMALLINT or FLOAT.
ColumnInfo columnInfo(sqlite3_stmt* statement, int i)
{
    ColumnInfo c;
    c.name = QString::fromUtf8(sqlite3_column_name(statement, i));
    // An expression column has no declared type (null). That becomes an empty array and leaves the
    // column's default kind.
    const QByteArray type = QByteArray(sqlite3_column_decltype(statement, i)).toUpper();
    if (const int width = charWidth(type)) {
        c.kind = FieldKind::Text;
        c.width = width;
    } else if (type == "SMALLINT") {
        c.kind = FieldKind::SmallInt;
    } else if (type == "FLOAT") {
        c.kind = FieldKind::Float;
    }
    return c;
}

QVariant valueOf(sqlite3_stmt* statement, int i)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_INTEGER: return QVariant(int(sqlite3_column_int64(statement, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, i));
    case SQLITE_TEXT: {
        const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, i));
        // The byte count is asked for after the UTF-16 text, so it counts UTF-16 bytes, and
        // halving it gives code units.
        return QVariant(QString::fromUtf16(text, sqlite3_column_bytes16(statement, i) / 2));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, i));
        // Each byte becomes one Latin-1 character, so any blob converts without loss of length.
        return QVariant(QString::fromLatin1(bytes, sqlite3_column_bytes(statement, i)));
    }
    default: return {};
    }
}

} // namespace

Query::Query(Station& station, QObject* parent) : DataSet(parent), station_(station)
{
}

Query::~Query()
{
    unprepare();
}

void Query::setSql(const QStringList& lines)
{
    // Rows of the old statement must not outlive it. Parameters are cleared because a new
    // statement has its own; the next prepare sizes them again.
    close();
    unprepare();
    sql_ = lines;
    params_.clear();
}

void Query::unprepare()
{
    if (statement_)
        sqlite3_finalize(statement_);
    statement_ = nullptr;
}

void Query::prepare()
{
    if (statement_)
        return;
    Engine& engine = station_.engine();
    statement_ = engine.prepare(statement());
    // Stored so that doOpen can tell whether the engine's tables changed since this prepare.
    generation_ = engine.generation();
    // resize keeps the values already set and adds unset ones, which lets a prepare again keep the
    // parameters.
    params_.resize(size_t(sqlite3_bind_parameter_count(statement_)));
}

int Query::paramCount()
{
    prepare();
    return int(params_.size());
}

void Query::setParam(const QString& name, const QVariant& value)
{
    prepare();
    // The name must carry its prefix, for example ":name"; an unknown name gives 0 and is refused.
    const int at = sqlite3_bind_parameter_index(statement_, name.toUtf8().constData());
    if (at < 1 || size_t(at) > params_.size())
        throw DataSetErrors::parameterNotFound(name);
    params_[size_t(at - 1)] = value;
}

void Query::setParamInteger(const QString& name, int value)
{
    setParam(name, QVariant(value));
}

void Query::setParamText(const QString& name, const QString& value)
{
    setParam(name, QVariant(value));
}

void Query::bindParams()
{
    // A statement already stepped takes no new bindings until reset; clearing first means no value
    // from the last open is left over.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    for (size_t i = 0; i < params_.size(); ++i) {
        const QVariant& v = params_[i];
        const int at = int(i) + 1;
        int rc = SQLITE_OK;
        if (!v.isValid()) {
            const char* name = sqlite3_bind_parameter_name(statement_, at);
            // The name is reported without its one-character prefix; a nameless "?" parameter
            // gives an empty name.
            throw DataSetErrors::noParameterValue(QString::fromUtf8(name ? name + 1 : ""));
        } else if (v.typeId() == QMetaType::Int) {
            rc = sqlite3_bind_int(statement_, at, v.toInt());
        } else {
            const QString text = v.toString();
            // SQLITE_TRANSIENT makes SQLite copy the text, since `text` ends with this iteration;
            // the length is in bytes, two per UTF-16 unit.
            rc = sqlite3_bind_text16(statement_, at, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            station_.engine().fail();
    }
}

void Query::readColumns()
{
    const int count = sqlite3_column_count(statement_);
    columns_.clear();
    for (int i = 0; i < count; ++i)
        columns_.push_back(columnInfo(statement_, i));
}

void Query::readResult()
{
    rows_.clear();
    Engine& engine = station_.engine();
    // A table attached anew since the statement was prepared (its file
    // restructured) makes the first step prepare the statement again, so
    // its columns are known only after that step.
    int rc = engine.step(statement_);
    readColumns();
    const int count = int(columns_.size());
    while (rc == SQLITE_ROW) {
        std::vector<QVariant> row;
        row.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            row.push_back(valueOf(statement_, i));
        rows_.push_back(std::move(row));
        rc = engine.step(statement_);
    }
    sqlite3_stmt* const statement = statement_;
    // The statement is reset whether fail() returns or leaves by an exception, so the next open
    // starts from a clean state.
    const ScopeGuard reset([statement]() noexcept { sqlite3_reset(statement); });
    // Any stop other than SQLITE_DONE discards the rows already read, so a failed open leaves no
    // partial result.
    if (rc != SQLITE_DONE) {
        rows_.clear();
        engine.fail(); // what stopped the step: a failure of the tables keeps its code
    }
}

void Query::doOpen()
{
    prepare();
    Engine& engine = station_.engine();
    engine.refreshTables();
    // refreshTables can change the engine's generation. When it differs from the prepared one, the
    // statement is prepared again before binding.
    if (generation_ != engine.generation()) {
        unprepare();
        prepare(); // the parameters keep their values
    }
    bindParams();
    readResult();
    // An open leaves no current row until the first move.
    pos_ = -1;
}

void Query::doClose()
{
    rows_.clear();
    columns_.clear();
    pos_ = -1;
    // Reset but not finalized, so the next open reuses the prepared statement.
    if (statement_)
        sqlite3_reset(statement_);
}

std::vector<ColumnInfo> Query::columns() const
{
    return columns_;
}

bool Query::doFirst()
{
    pos_ = rows_.empty() ? -1 : 0;
    return pos_ >= 0;
}

bool Query::doLast()
{
    pos_ = int(rows_.size()) - 1;
    return pos_ >= 0;
}

bool Query::doNext()
{
    // At the last row, or with no rows, the position stays where it is.
    if (pos_ + 1 >= int(rows_.size()))
        return false;
    ++pos_;
    return true;
}

bool Query::doPrior()
{
    // Fails from row 0 and from no row (-1) alike.
    if (pos_ <= 0)
        return false;
    --pos_;
    return true;
}

bool Query::hasCurrent() const
{
    return pos_ >= 0;
}

int Query::doRowCount()
{
    return int(rows_.size());
}

int Query::doCurrentRow()
{
    return pos_;
}

bool Query::doMoveToRow(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return false;
    pos_ = row;
    return true;
}

QVariant Query::doValueAt(int row, int column)
{
    return rows_[size_t(row)][size_t(column)];
}

QVariant Query::columnValue(int column) const
{
    // Without a current row, or for a column outside the result, this gives an invalid QVariant.
    if (pos_ < 0 || column < 0 || size_t(column) >= columns_.size())
        return {};
    return rows_[size_t(pos_)][size_t(column)];
}

} // namespace data
