/*
 * Holds the fixed table of ten frequency choices and answers look-ups over it by index or by code.
 * The index functions use at(), so an index outside 0 to 9 throws std::out_of_range. The code
 * searches return -1 or no value when no row matches.
 */
#include "eot/FrequencyChoice.h"

namespace eot {

const std::array<FrequencyChoice, frequencyChoiceCount>& frequencyTable()
{
    // Codes are the first two digits of the frequency, so they do not grow with
    // it (10000 Hz is "10", 8000 Hz is "80"): anything ordered goes by index.
    static const std::array<FrequencyChoice, frequencyChoiceCount> table{{
        {0, "0", 0, "00", 21, finderWindowColor},
        {1, "1580", 1580, "15", 21, 16776960},
        {2, "1860", 1860, "18", 21, 65535},
        {3, "2170", 2170, "21", 21, 255},
        {4, "2470", 2470, "24", 21, 65280},
        {5, "2800", 2800, "28", 21, 15395562},
        {6, "8000", 8000, "80", 22, 26058},
        {7, "10000", 10000, "10", 22, 11579568},
        {8, "12150", 12150, "12", 22, 16777215},
        {9, "14600", 14600, "14", 22, 16744448},
    }};
    return table;
}

std::uint32_t color(int index)
{
    return frequencyTable().at(static_cast<size_t>(index)).color;
}

std::optional<std::uint32_t> colorOfCode(int code)
{
    for (const FrequencyChoice& c : frequencyTable()) {
        // Row 0 is skipped, so the code value 0 has no colour even though that row holds one.
        if (c.index != 0 && QString::fromLatin1(c.code).toInt() == code)
            return c.color;
    }
    return std::nullopt;
}

int sotClassOfIndex(int index)
{
    // Computed from the index instead of read from the table, but it matches the sotClass column:
    // index 5 gives 21, index 6 gives 22.
    return index < 6 ? 21 : 22;
}

QString codeOfIndex(int index)
{
    return QString::fromLatin1(frequencyTable().at(static_cast<size_t>(index)).code);
}

int indexOfCode(const QString& code)
{
    for (const FrequencyChoice& c : frequencyTable()) {
        // An exact text match, so "00" finds index 0 but "0" finds nothing.
        if (code == QLatin1String(c.code))
            return c.index;
    }
    return -1;
}

int indexOfCodeValue(int code)
{
    for (const FrequencyChoice& c : frequencyTable()) {
        // Row 0 is skipped here as in colorOfCode, so the value 0 gives -1.
        if (c.index != 0 && QString::fromLatin1(c.code).toInt() == code)
            return c.index;
    }
    return -1;
}

} // namespace eot
