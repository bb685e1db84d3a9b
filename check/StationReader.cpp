/*
 * Reads the section, frequency and module tables of a station into StationRows, opening each as
 * the program does. readTable opens a table with the program's field declarations, scans its
 * records, skips deleted ones and hands each record to a column reader that turns the raw record
 * into a row. The column readers share Columns, which reads each field and reports number fields
 * filled with asterisks. Findings from opening and reading go into the caller's list.
 */
#include "check/StationReader.h"

#include "check/Vocabulary.h"
#include "data/DbfCodec.h"
#include "data/DbfFile.h"
#include "data/Failure.h"
#include "data/Station.h"
#include "data/Table.h"
#include "sections/ProgrammerFields.h"
#include "sections/SectionFields.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace check {

namespace {

using Declare = void (*)(data::DataSet&);

// The values of one record by column, the columns looked up once per table.
// A number field of asterisks only reads as blank, as in the program, with
// a warning: the number it should hold is missing or was too wide for it.
class Columns {
public:
    Columns(data::DbfFile& file, const QString& shown, std::vector<Finding>& findings)
        : file_(file),
          shown_(shown),
          findings_(findings)
    {
    }

    // Each reader's constructor looks up the column indexes once and reuses them for every record.
    int at(const char* name) const { return file_.fieldIndex(QString::fromLatin1(name)); }
    // The record the next reads are of, counted from 1.
    void setRecord(qint64 number) { recno_ = quint32(number - 1); }
    QString text(const char* record, int column) { return read(record, column).toString(); }
    std::optional<int> integer(const char* record, int column)
    {
        // The reference points into value_, which the next read overwrites, so the value is
        // converted at once.
        const QVariant& v = readNumber(record, column);
        return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    }
    std::optional<double> real(const char* record, int column)
    {
        const QVariant& v = readNumber(record, column);
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    }

private:
    const QVariant& read(const char* record, int column)
    {
        // Every read goes through the one reused value_, at the record number set by setRecord.
        file_.valueInto(record, column, value_, recno_);
        return value_;
    }
    const QVariant& readNumber(const char* record, int column)
    {
        const QVariant& v = read(record, column);
        const data::DbfField& f = file_.fields()[size_t(column)];
        // The warning needs both conditions: a null value and raw bytes that are all asterisks. It
        // is made on the 1-based record and the field's name.
        if (v.isNull() && data::DbfCodec::onlyAsterisks(record + f.offset, f.width))
            findings_.push_back(Finding::warning(
                shown_, qint64(recno_) + 1, f.name,
                QStringLiteral("same gwiazdki zamiast liczby (%1): tak shapelib zapisuje brak wartości, a dBase "
                               "liczbę za szeroką dla pola; program czyta pole jako puste")
                    .arg(Vocabulary::quoted(QString::fromLatin1(record + f.offset, f.width).trimmed()))));
        return v;
    }
    data::DbfFile& file_;
    // Refers to the caller's shown name, which must outlive the reader; here it is one of the file
    // names in the StationRows being filled.
    const QString& shown_;
    std::vector<Finding>& findings_;
    QVariant value_;
    // Zero-based, as valueInto takes it; setRecord converts from the 1-based number that rows
    // carry.
    quint32 recno_ = 0;
};

class SectionColumns {
public:
    SectionColumns(data::DbfFile& file, const QString& shown, std::vector<Finding>& findings)
        : c_(file, shown, findings),
          name_(c_.at("ODCINEK")),
          sot_(c_.at("SOT")),
          czest_(c_.at("CZEST")),
          receivers_(c_.at("IL_ODB")),
          length_(c_.at("DLUGOSC")),
          neighbours_{c_.at("OD_GR1"), c_.at("OD_GR2"), c_.at("OD_GR3"), c_.at("OD_GR4")},
          nadEot_(c_.at("NAD_EOT"))
    {
    }
    // Takes the 1-based record number and reads every column of the row. SOT and length stay as
    // text, so the rules can convert them strictly later.
    StationRows::Section operator()(const char* r, qint64 number)
    {
        c_.setRecord(number);
        StationRows::Section s;
        s.record = number;
        s.name = c_.text(r, name_);
        s.sot = c_.text(r, sot_);
        s.czest = c_.integer(r, czest_);
        s.receivers = c_.integer(r, receivers_);
        s.length = c_.text(r, length_);
        // The neighbours fill the four slots in the order OD_GR1 to OD_GR4.
        for (size_t n = 0; n < s.neighbours.size(); ++n)
            s.neighbours[n] = c_.text(r, neighbours_[n]);
        s.nadEot = c_.integer(r, nadEot_);
        return s;
    }

private:
    Columns c_;
    int name_, sot_, czest_, receivers_, length_;
    std::array<int, 4> neighbours_;
    int nadEot_;
};

class FrequencyColumns {
public:
    FrequencyColumns(data::DbfFile& file, const QString& shown, std::vector<Finding>& findings)
        : c_(file, shown, findings),
          family_(c_.at("EOT")),
          sot_(c_.at("SOT")),
          nr_(c_.at("NR")),
          code_(c_.at("C_OZN")),
          hertz_(c_.at("CZESTOTL"))
    {
    }
    StationRows::Frequency operator()(const char* r, qint64 number)
    {
        c_.setRecord(number);
        // The values follow the member order of StationRows::Frequency: record, EOT family, SOT,
        // NR, code, frequency.
        return {number,
                c_.text(r, family_),
                c_.integer(r, sot_),
                c_.integer(r, nr_),
                c_.integer(r, code_),
                c_.real(r, hertz_)};
    }

private:
    Columns c_;
    int family_, sot_, nr_, code_, hertz_;
};

class ModuleColumns {
public:
    ModuleColumns(data::DbfFile& file, const QString& shown, std::vector<Finding>& findings)
        : c_(file, shown, findings),
          sot_(c_.at("SOT")),
          typ_(c_.at("TYP")),
          role_(c_.at("R")),
          family_(c_.at("EOT"))
    {
    }
    StationRows::Module operator()(const char* r, qint64 number)
    {
        c_.setRecord(number);
        return {number, c_.integer(r, sot_), c_.real(r, typ_), c_.text(r, role_), c_.text(r, family_)};
    }

private:
    Columns c_;
    int sot_, typ_, role_, family_;
};

// Opens the table as the program does, then reads every record that is not
// deleted. False, with a finding, when it cannot be opened or read.
template <class Reader, class Row>
bool readTable(data::Station& station, const QString& programName, const QString& shown, Declare declare,
               std::vector<Row>& rows, std::vector<Finding>& findings)
{
    data::Table table(station);
    table.setTableName(station.filePath(programName));
    table.setReadOnly(true);
    // The fields are declared before the table is opened, using the same declaration functions the
    // program uses.
    declare(table);
    try {
        table.open();
        data::DbfFile& file = *table.file();
        Reader reader(file, shown, findings);
        data::DbfFile::Scanner scan(file);
        while (const char* record = scan.next()) {
            if (!data::DbfFile::isDeleted(record))
                rows.push_back(reader(record, qint64(scan.recno()) + 1));
        }
    } catch (const data::Failure& f) {
        // Rows already read are dropped, so a failed table never leaves a partial list.
        rows.clear();
        findings.push_back(Finding::error(
            shown, 0, QString(), Vocabulary::quoting(QStringLiteral("program nie otworzy tej tabeli"), f.message())));
        return false;
    }
    return true;
}

} // namespace

QString StationReader::shownName(data::Station& station, const QString& name)
{
    const QFileInfo found(station.filePath(name));
    // Returns the file's name as found on disk when it exists, else the name given, so findings
    // name files the way they appear in the folder.
    return found.exists() ? found.fileName() : name;
}

StationRows StationReader::read(data::Station& station, std::vector<Finding>& findings)
{
    StationRows rows;
    // The StationRows defaults are replaced by the shown names before any table is read, because
    // the readers keep references to them.
    rows.sectionsFile = shownName(station, rows.sectionsFile);
    rows.frequenciesFile = shownName(station, rows.frequenciesFile);
    rows.modulesFile = shownName(station, rows.modulesFile);
    // The names the program's windows open them by, in the order they do.
    rows.sectionsRead = readTable<SectionColumns>(station, QStringLiteral("odcinki.dbf"), rows.sectionsFile,
                                                  &sections::declareSectionEntryFields, rows.sections, findings);
    rows.frequenciesRead =
        readTable<FrequencyColumns>(station, QStringLiteral("CZESTOTL.DBF"), rows.frequenciesFile,
                                    &sections::declareFrequencyEntryFields, rows.frequencies, findings);
    rows.modulesRead = readTable<ModuleColumns>(station, QStringLiteral("MER.DBF"), rows.modulesFile,
                                                &sections::declareModuleEntryFields, rows.modules, findings);
    return rows;
}

} // namespace check
