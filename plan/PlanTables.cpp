/*
 * Reads PLANY.DBF and ZNACZNIK.DBF into a PlanLayout, collecting the problems instead of stopping.
 * RowReader walks one table's live records and turns each thrown Failure into a problem naming the
 * file and row. Plans are read before markers, because a marker is kept only when its plan number
 * is already in the layout. read() then calls dress(), which sorts and names whatever was kept.
 */
#include "plan/PlanTables.h"

#include "data/DbfFile.h"
#include "data/Station.h"
#include "plan/PlanErrors.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <functional>
#include <memory>

namespace plan {

namespace {

bool tableExists(const QString& name, data::Station& station)
{
    return QFileInfo(station.filePath(name)).isFile();
}

// One table's usable rows: `takeRow` reads a record through `value` and
// throws a Failure for a row it cannot use; every failure becomes a problem
// naming the row, and reading goes on.
class RowReader {
public:
    RowReader(const QString& name, data::Station& station, std::vector<data::Failure>& problems)
        : shown_(PlanTables::shownName(name, station)),
          problems_(problems)
    {
        // The table is opened through the station's shared file system.
        file_ = data::DbfFile::open(station.filePath(name), station.sharedFileSystem());
    }

    int column(const char* name) const
    {
        // A missing field throws badTable, and readTable() turns that into a single problem for
        // the whole table.
        const int at = file_->fieldIndex(QString::fromLatin1(name));
        if (at < 0)
            throw PlanErrors::badTable(shown_, QStringLiteral("brak pola %1").arg(QString::fromLatin1(name)));
        return at;
    }

    void forEachRow(const std::function<void(qint64 record)>& takeRow)
    {
        const quint32 count = file_->recordCount();
        for (quint32 recno = 0; recno < count; ++recno) {
            // A record that cannot be read ends the table. Rows before it are kept and no problem
            // is added.
            if (!file_->readRecord(recno, record_))
                break;
            // Deleted records are skipped silently. They still count in the numbering, so the
            // numbers in messages match record positions in the file.
            if (data::DbfFile::isDeleted(record_.constData()))
                continue;
            recno_ = recno;
            try {
                takeRow(qint64(recno) + 1);
            } catch (const data::Failure& f) {
                // The data layer's own message gets the file and row put before it.
                problems_.push_back(f.message().startsWith(shown_ + QStringLiteral(", wiersz "))
                                        ? f
                                        : PlanErrors::badRow(shown_, qint64(recno) + 1, f.message()));
            }
        }
    }

    // A number field as an integer; blank reads 0.
    int integer(int field, qint64 low, qint64 high) const
    {
        const QVariant v = file_->value(record_.constData(), field, recno_);
        const double d = v.isNull() ? 0 : v.toDouble();
        // A fractional value or one outside low..high fails the row. For NR, with range -9 to 99,
        // 2.5 and 100 are refused, while a blank value reads as 0 and is accepted.
        if (d != std::floor(d) || d < double(low) || d > double(high))
            throw PlanErrors::badRow(shown_, qint64(recno_) + 1,
                                     QStringLiteral("wartość %1 pola %2 poza zakresem")
                                         .arg(v.toString(), file_->fields()[size_t(field)].name));
        return int(qint64(d));
    }
    QString text(int field) const { return file_->value(record_.constData(), field, recno_).toString(); }
    // A Windows colour number: 0x00BBGGRR, blank reads 0.
    quint32 colour(int field) const
    {
        const QVariant v = file_->value(record_.constData(), field, recno_);
        const double d = v.isNull() ? 0 : v.toDouble();
        // The value must be a whole number from 0 to 0xFFFFFF.
        if (d != std::floor(d) || d < 0 || d > 0xFFFFFF)
            refuse(QStringLiteral("kolor %1 nie jest kolorem Windows").arg(v.toString()));
        return quint32(d);
    }
    [[noreturn]] void refuse(const QString& why) const { throw PlanErrors::badRow(shown_, qint64(recno_) + 1, why); }
    const QString& shown() const { return shown_; }

private:
    QString shown_;
    std::vector<data::Failure>& problems_;
    std::shared_ptr<data::DbfFile> file_;
    QByteArray record_;
    quint32 recno_ = 0;
};

constexpr int coordinateLimit = 99999;

void readPlans(data::Station& station, PlanLayout& layout, std::vector<data::Failure>& problems)
{
    RowReader rows(PlanTables::plansFile, station, problems);
    const int nr = rows.column("NR");
    const int nazwa = rows.column("NAZWA");
    const int plik = rows.column("PLIK");
    const int x = rows.column("X");
    const int y = rows.column("Y");
    const int kolor = rows.column("KOLOR");
    QSet<int> numbers;
    rows.forEachRow([&](qint64 record) {
        PlanLayout::Plan p;
        // Field values are checked first, so a bad number is reported before an empty caption on
        // the same row.
        p.number = rows.integer(nr, -9, 99);
        p.caption = rows.text(nazwa);
        p.file = rows.text(plik);
        p.at = QPoint(rows.integer(x, -coordinateLimit, coordinateLimit),
                      rows.integer(y, -coordinateLimit, coordinateLimit));
        p.colour = rows.colour(kolor);
        p.record = record;
        if (p.caption.trimmed().isEmpty())
            rows.refuse(QStringLiteral("plan bez nazwy (NAZWA)"));
        if (p.file.trimmed().isEmpty())
            rows.refuse(QStringLiteral("plan bez pliku obrazu (PLIK)"));
        // The first row with a number keeps it; later rows with that number become problems. A
        // refused row is never added to the layout.
        if (numbers.contains(p.number))
            rows.refuse(QStringLiteral("numer planu %1 już był").arg(p.number));
        numbers.insert(p.number);
        layout.plans.push_back(p);
    });
}

void readMarkers(data::Station& station, PlanLayout& layout, std::vector<data::Failure>& problems)
{
    RowReader rows(PlanTables::markersFile, station, problems);
    const int planField = rows.column("PLAN");
    const int odcinek = rows.column("ODCINEK");
    const int x = rows.column("X");
    const int y = rows.column("Y");
    rows.forEachRow([&](qint64) {
        PlanLayout::Marker m;
        m.plan = rows.integer(planField, -9, 99);
        m.section = rows.text(odcinek);
        m.at = QPoint(rows.integer(x, -coordinateLimit, coordinateLimit),
                      rows.integer(y, -coordinateLimit, coordinateLimit));
        if (m.section.trimmed().isEmpty())
            rows.refuse(QStringLiteral("znacznik bez odcinka (ODCINEK)"));
        // Only plans that were kept count here. If PLANY.DBF cannot be read at all, the plans stay
        // empty and every marker row is refused.
        if (layout.planIndex(m.plan) < 0)
            rows.refuse(QStringLiteral("nie ma planu numer %1").arg(m.plan));
        layout.markers.push_back(m);
    });
}

// Reads one table into `layout`; a table that cannot be read at all is one problem.
void readTable(const std::function<void()>& read, std::vector<data::Failure>& problems)
{
    // Rows added before the failure stay in the layout.
    try {
        read();
    } catch (const data::Failure& f) {
        problems.push_back(f);
    }
}

} // namespace

std::vector<data::DbfField> PlanTables::plansLayout()
{
    // The field order here is the order in which PlanTableWriter fills each row.
    return data::DbfField::listFrom(QStringLiteral("NR N 2; NAZWA C 20; PLIK C 40; X N 5; Y N 5; KOLOR N 10"));
}

std::vector<data::DbfField> PlanTables::markersLayout()
{
    return data::DbfField::listFrom(QStringLiteral("PLAN N 2; ODCINEK C 10; X N 5; Y N 5"));
}

QString PlanTables::shownName(const QString& name, data::Station& station)
{
    const QString path = station.filePath(name);
    // When the file exists, its name is returned as spelt on disk; otherwise `name` is returned
    // unchanged.
    return QFileInfo(path).exists() ? QFileInfo(path).fileName() : name;
}

PlanTables::Reading PlanTables::read(data::Station& station)
{
    Reading r;
    const bool plans = tableExists(plansFile, station);
    const bool markers = tableExists(markersFile, station);
    if (!plans && !markers) {
        // With no tables at all, fromTables stays false and there are no problems.
        r.layout = PlanLayout::builtIn();
        return r;
    }
    r.layout.fromTables = true;
    if (plans) {
        readTable([&] { readPlans(station, r.layout, r.problems); }, r.problems);
    } else {
        // Markers without their own plans table are checked against the built-in plans, numbered 1
        // and 2.
        r.layout.plans = PlanLayout::builtIn().plans;
        r.problems.push_back(PlanErrors::markersWithoutPlans(shownName(markersFile, station), plansFile));
    }
    if (markers)
        readTable([&] { readMarkers(station, r.layout, r.problems); }, r.problems);
    else
        r.problems.push_back(PlanErrors::plansWithoutMarkers(shownName(plansFile, station), markersFile));
    // Dressing runs even when there are problems, so whatever was kept gets its names and sizes.
    r.layout.dress();
    return r;
}

} // namespace plan
