/*
 * Builds the built-in layout from the PlanPicture and PlanMarker tables, and gives a layout read
 * from the tables its names and sizes through dress(), which borrows them from the built-in layout
 * wherever a plan or marker matches one of its own. operator== compares only what the tables
 * store, plus the marker looks that dress() sets.
 */
#include "plan/PlanLayout.h"

#include "plan/PlanMarkers.h"
#include "plan/PlanPictures.h"

#include <algorithm>

namespace plan {

namespace {

constexpr quint32 kzn1Colour = 8585215; // 0x0082FFFF
constexpr quint32 kznColour = 13238013; // 0x00C9FEFD
const char* const commandNames[] = {"Kzn11", "cdplanu1"};

// Marker 1 is 14 by 16 and marker 24 is 16 by 17. Every other built-in marker is 16 by 16.
QSize builtInMarkerSize(int number)
{
    if (number == 1)
        return {14, 16};
    if (number == 24)
        return {16, 17};
    return {16, 16};
}

QString builtInCaption(int number)
{
    return number == 1 ? QStringLiteral(" ?") : QStringLiteral(" ? ");
}

// Names, size and record are not compared, so two layouts that differ only in those count as
// equal.
bool samePlan(const PlanLayout::Plan& a, const PlanLayout::Plan& b)
{
    return a.number == b.number && a.caption == b.caption && a.file.compare(b.file, Qt::CaseInsensitive) == 0
        && a.at == b.at && a.colour == b.colour;
}

bool sameMarker(const PlanLayout::Marker& a, const PlanLayout::Marker& b)
{
    return a.plan == b.plan && a.section == b.section && a.at == b.at && a.objectName == b.objectName
        && a.caption == b.caption && a.size == b.size;
}

} // namespace

PlanLayout PlanLayout::builtIn()
{
    PlanLayout layout;
    const QPoint places[] = {{7, -22}, {8, 0}};
    const quint32 colours[] = {kzn1Colour, kznColour};
    const QSize sizes[] = {{1185, 498}, {1166, 422}};
    for (int i = 0; i < 2; ++i) {
        const PlanPicture& p = PlanPicture::all()[size_t(i)];
        layout.plans.push_back({i + 1, QString::fromLatin1(p.plan), QString::fromLatin1(p.file), places[i], colours[i],
                                QStringLiteral("Image%1").arg(i + 1), QString::fromLatin1(commandNames[i]), sizes[i]});
    }
    const auto& markers = PlanMarker::all();
    for (int n = 1; n <= int(markers.size()); ++n) {
        const PlanMarker& m = markers[size_t(n - 1)];
        // Markers 1 to 12 go on plan 1 and the rest on plan 2, matching PlanMarker::planOf().
        layout.markers.push_back({n <= 12 ? 1 : 2, QString::fromLatin1(m.section), QPoint(m.left, m.top),
                                  QStringLiteral("Label%1").arg(n), builtInCaption(n), builtInMarkerSize(n)});
    }
    return layout;
}

// Returns the first plan with that number.
int PlanLayout::planIndex(int number) const
{
    for (size_t i = 0; i < plans.size(); ++i) {
        if (plans[i].number == number)
            return int(i);
    }
    return -1;
}

int PlanLayout::freeNumber() const
{
    // Starts at 0, so an empty layout, or one with only negative numbers, gives 1. Numbers 2 and 5
    // give 6.
    int highest = 0;
    for (const Plan& p : plans)
        highest = std::max(highest, p.number);
    return highest + 1;
}

void PlanLayout::dress()
{
    std::stable_sort(plans.begin(), plans.end(), [](const Plan& a, const Plan& b) { return a.number < b.number; });
    // This must follow the plan sort, because planOf() gives positions in the sorted plans. A
    // marker whose plan is missing gets -1 and sorts first.
    std::stable_sort(markers.begin(), markers.end(),
                     [this](const Marker& a, const Marker& b) { return planOf(a) < planOf(b); });
    const PlanLayout original = builtIn();
    for (Plan& p : plans) {
        // These are the defaults for plans that match no built-in plan; plan 3 gets ImagePlan3 and
        // Plan3.
        p.pictureName = QStringLiteral("ImagePlan%1").arg(p.number);
        p.commandName = QStringLiteral("Plan%1").arg(p.number);
        for (const Plan& o : original.plans) {
            if (p.caption == o.caption && p.file.compare(o.file, Qt::CaseInsensitive) == 0) {
                p.pictureName = o.pictureName;
                p.commandName = o.commandName;
                p.size = o.size;
            }
        }
    }
    // Marker object names follow the position after sorting, so the fifth marker gets Znacznik5
    // unless it matches a built-in one.
    for (size_t i = 0; i < markers.size(); ++i) {
        Marker& m = markers[i];
        m.objectName = QStringLiteral("Znacznik%1").arg(i + 1);
        m.caption = QStringLiteral(" ? ");
        m.size = QSize(16, 16);
        const int at = planOf(m);
        if (at < 0)
            continue;
        for (const Marker& o : original.markers) {
            const QString& originalPlan = original.plans[size_t(original.planOf(o))].caption;
            // A marker matches only when its plan's caption, its section and its position all
            // equal a built-in marker's.
            if (originalPlan == plans[size_t(at)].caption && o.section == m.section && o.at == m.at) {
                m.objectName = o.objectName;
                m.caption = o.caption;
                m.size = o.size;
            }
        }
    }
}

bool PlanLayout::operator==(const PlanLayout& other) const
{
    // The four-iterator std::equal also requires both layouts to have the same number of plans and
    // markers.
    return std::equal(plans.begin(), plans.end(), other.plans.begin(), other.plans.end(), samePlan)
        && std::equal(markers.begin(), markers.end(), other.markers.begin(), other.markers.end(), sameMarker);
}

} // namespace plan
