#pragma once

#include "data/DataSet.h"

#include <QStringList>
#include <QVariant>

#include <vector>

struct sqlite3_stmt;

namespace data {

class Station;

// A data set over the result of one SQL statement, run by the station's
// engine over its tables. The result is read-only. Parameters are set by
// the name the statement gives them, prefix and all (":name");
// the kind of the value set becomes the parameter's kind.
class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(Station& station, QObject* parent = nullptr);
    ~Query() override;

    // The statement as lines; they run joined with line breaks.
    void setSql(const QStringList& lines);
    const QStringList& sql() const { return sql_; }
    QString statement() const { return sql_.join(QLatin1Char('\n')); }

    // Makes the statement ready; a prepared statement stays as it is.
    void prepare();
    bool isPrepared() const { return statement_ != nullptr; }
    int paramCount();
    // A name the statement does not hold is refused.
    void setParamInteger(const QString& name, int value);
    void setParamText(const QString& name, const QString& value);

    QVariant columnValue(int column) const override;

protected:
    void doOpen() override;
    void doClose() override;
    std::vector<ColumnInfo> columns() const override;
    bool doFirst() override;
    bool doLast() override;
    bool doNext() override;
    bool doPrior() override;
    bool hasCurrent() const override;
    int doRowCount() override;
    int doCurrentRow() override;
    bool doMoveToRow(int row) override;
    QVariant doValueAt(int row, int column) override;

private:
    void unprepare();
    void setParam(const QString& name, const QVariant& value);
    void bindParams();
    void readColumns();
    void readResult();

    Station& station_;
    QStringList sql_;
    sqlite3_stmt* statement_ = nullptr;
    quint64 generation_ = 0; // the engine's, when prepared
    std::vector<QVariant> params_;
    std::vector<ColumnInfo> columns_;
    std::vector<std::vector<QVariant>> rows_;
    int pos_ = -1;
};

} // namespace data
