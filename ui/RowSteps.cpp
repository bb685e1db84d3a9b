#include "ui/RowSteps.h"

#include <unordered_set>

namespace ui {

namespace {

// Positions of `keys` not in `other`, as runs of neighbours.
std::vector<std::pair<int, int>> runsMissingFrom(const std::vector<qint64>& keys,
                                                 const std::unordered_set<qint64>& other)
{
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < int(keys.size()); ++i) {
        if (other.count(keys[size_t(i)]))
            continue;
        if (!runs.empty() && runs.back().second == i - 1)
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
    }
    return runs;
}

std::vector<qint64> keptOf(const std::vector<qint64>& keys, const std::unordered_set<qint64>& other)
{
    std::vector<qint64> kept;
    for (qint64 k : keys) {
        if (other.count(k))
            kept.push_back(k);
    }
    return kept;
}

} // namespace

std::optional<std::vector<RowStep>> rowSteps(const std::vector<qint64>& before, const std::vector<qint64>& after)
{
    const std::unordered_set<qint64> beforeKeys(before.begin(), before.end());
    const std::unordered_set<qint64> afterKeys(after.begin(), after.end());
    if (keptOf(before, afterKeys) != keptOf(after, beforeKeys))
        return std::nullopt;

    std::vector<RowStep> steps;
    // Removed from the end backwards, every run keeps the positions of the
    // runs before it; inserted from the front, every run lands where it
    // stands in `after`.
    const auto gone = runsMissingFrom(before, afterKeys);
    for (auto run = gone.rbegin(); run != gone.rend(); ++run)
        steps.push_back({RowStep::Kind::Remove, run->first, run->second});
    for (const auto& [first, last] : runsMissingFrom(after, beforeKeys))
        steps.push_back({RowStep::Kind::Insert, first, last});
    return steps;
}

} // namespace ui
