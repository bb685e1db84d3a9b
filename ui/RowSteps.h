#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

namespace ui {

// One step of a change of rows: rows first to last (both included) go, or
// come, at positions that hold when the steps before it are done.
struct RowStep {
    enum class Kind { Remove, Insert };
    Kind kind;
    int first;
    int last;
    bool operator==(const RowStep&) const = default;
};

// How the rows `before` became the rows `after`, each given by distinct
// keys: the rows that went, the last first, then the rows that came, the
// first first, runs of neighbours in one step. None when rows in both
// changed their order: that is no removal or insertion.
std::optional<std::vector<RowStep>> rowSteps(const std::vector<qint64>& before, const std::vector<qint64>& after);

} // namespace ui
