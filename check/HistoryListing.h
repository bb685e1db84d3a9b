#pragma once

#include "history/HistoryRow.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace data {
class Station;
}

namespace check {

// The change history of a station folder as obwodnik-check --history
// prints it.
class HistoryListing {
public:
    // The rows of HISTORIA.DBF in `dir`, newest first: in the reverse of
    // their order in the table, which appends under a lock in the order the
    // changes were made, whatever the workstations' clocks say. Nothing
    // when the folder has no history.
    static std::optional<std::vector<history::HistoryRow>> read(data::Station& station);

    // "2025-03-01T10:15:00+01:00 jan@stacja1 ODCINKI.DBF rekord 5 pole CZEST: „15” → „18”",
    // "… ODCINKI.DBF rekord 33: dodano rekord ODCINEK „ITR”", "…: usunięto rekord …".
    static QString line(const history::HistoryRow& row);
    // "change" is "edit" (with "field", "before", "after"), "insert" or
    // "delete" (with "key", the record's key values by field).
    static QJsonObject json(const history::HistoryRow& row);
};

} // namespace check
