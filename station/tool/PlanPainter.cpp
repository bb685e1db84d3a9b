/*
 * Paints a parsed plan script into a 16-colour indexed bitmap and writes it as BMP. paint draws
 * each kind of element in a fixed layer order with antialiasing off, taking every pen and brush by
 * name from one palette, then converts to the palette's colour table and throws if any pixel would
 * change. An unknown colour name throws from colour.
 */
#include "station/tool/PlanPainter.h"

#include "data/Failure.h"
#include "station/tool/PixelFont.h"
#include "station/tool/SourceErrors.h"

#include <QImageWriter>
#include <QLineF>
#include <QPainter>

#include <utility>
#include <vector>

namespace station {

namespace {

// Sixteen colours: those the plans use, then the rest of the Windows base
// colours, so the colour table is a familiar one.
const std::vector<std::pair<const char*, QRgb>>& palette()
{
    // Seventeen names over sixteen values: "title" repeats the black of "track".
    static const std::vector<std::pair<const char*, QRgb>> colours = {
        {"paper", qRgb(246, 244, 232)}, {"track", qRgb(0, 0, 0)},          {"siding", qRgb(128, 128, 128)},
        {"name", qRgb(0, 0, 128)},      {"number", qRgb(128, 0, 0)},       {"signal", qRgb(255, 0, 0)},
        {"note", qRgb(64, 64, 64)},     {"platform", qRgb(192, 192, 192)}, {"ramp", qRgb(206, 186, 140)},
        {"title", qRgb(0, 0, 0)},       {"blue", qRgb(0, 0, 255)},         {"white", qRgb(255, 255, 255)},
        {"green", qRgb(0, 128, 0)},     {"olive", qRgb(128, 128, 0)},      {"teal", qRgb(0, 128, 128)},
        {"purple", qRgb(128, 0, 128)},  {"yellow", qRgb(255, 255, 0)},
    };
    return colours;
}

QVector<QRgb> colourTable()
{
    QVector<QRgb> table;
    for (const auto& [name, rgb] : palette()) {
        // Repeats are dropped, so the table has one entry per distinct colour, 16 here.
        if (!table.contains(rgb))
            table << rgb;
    }
    return table;
}

QPen pen(const QString& colour, int width)
{
    QPen p(PlanPainter::colour(colour), width);
    // Flat caps end a stroke exactly at its end points instead of extending it.
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// The unit direction of the rails through `at`, (1, 0) when none pass there.
QPointF railDirection(const PlanScript& plan, QPoint at)
{
    for (const PlanScript::Track& t : plan.tracks) {
        for (qsizetype i = 0; i + 1 < t.points.size(); ++i) {
            const QLineF seg(t.points.at(i), t.points.at(i + 1));
            const QLineF toStart(seg.p1(), at);
            const QLineF toEnd(at, seg.p2());
            // A point lies on a segment when its distances to both ends add up to the segment's
            // length within 0.01; the first such segment in script order wins.
            if (std::abs(toStart.length() + toEnd.length() - seg.length()) < 0.01)
                return (seg.p2() - seg.p1()) / seg.length();
        }
    }
    return {1, 0};
}

} // namespace

QColor PlanPainter::colour(const QString& name)
{
    for (const auto& [n, rgb] : palette()) {
        if (name == QLatin1String(n))
            return QColor(rgb);
    }
    throw SourceErrors::noColour(name);
}

void PlanPainter::drawTrack(QPainter& p, const PlanScript::Track& t)
{
    // An empty section marks a track without a circuit, drawn grey and 2 wide; any named section
    // is black and 3 wide.
    p.setPen(t.section.isEmpty() ? pen(QStringLiteral("siding"), 2) : pen(QStringLiteral("track"), 3));
    p.drawPolyline(t.points);
}

void PlanPainter::drawJoint(QPainter& p, const PlanScript& plan, QPoint at)
{
    const QPointF d = railDirection(plan, at);
    // The rail direction turned a quarter and scaled to 7: on horizontal rails d = (1, 0) gives a
    // vertical tick from y - 7 to y + 7.
    const QPointF across(-d.y() * 7, d.x() * 7);
    p.setPen(pen(QStringLiteral("track"), 2));
    p.drawLine(QPointF(at) - across, QPointF(at) + across);
}

void PlanPainter::drawTurnout(QPainter& p, const PlanScript::Turnout& t)
{
    const int w = PixelFont::width(t.number, 1);
    // Centred on the turnout's point moved by its shift; 17 pixels up when above the track, 10
    // down otherwise.
    const QPoint at(t.at.x() + t.shift - w / 2, t.above ? t.at.y() - 17 : t.at.y() + 10);
    PixelFont::draw(p, at, 1, colour(QStringLiteral("number")), t.number);
}

void PlanPainter::drawSignal(QPainter& p, const PlanScript::Signal& s)
{
    // The post clears the joint's stroke; the name stands beyond the head.
    const int side = s.above ? -1 : 1;
    const int dir = s.facesRight ? 1 : -1;
    const int x = s.at.x();
    // side flips each offset to the chosen side: the post runs 9 to 20 pixels out, the arm at 15
    // reaches 5 pixels in the facing direction, and the head of radius 4 centred 9 along starts
    // where the arm ends.
    const int arm = s.at.y() + side * 15;
    p.setPen(pen(QStringLiteral("track"), 1));
    p.drawLine(x, s.at.y() + side * 9, x, s.at.y() + side * 20);
    p.drawLine(x, arm, x + dir * 5, arm);
    const QPoint head(x + dir * 9, arm);
    p.setBrush(colour(QStringLiteral("signal")));
    p.drawEllipse(head, 4, 4);
    p.setBrush(Qt::NoBrush);
    const int w = PixelFont::width(s.name, 1);
    const int textY = s.above ? arm - 6 - PixelFont::capHeight : arm + 7;
    PixelFont::draw(p, QPoint(head.x() - w / 2, textY), 1, colour(QStringLiteral("title")), s.name);
}

void PlanPainter::drawBuffer(QPainter& p, const PlanScript::Buffer& b)
{
    // With right set the two short arms reach 4 pixels to the left of the bar, otherwise to the
    // right.
    const int back = b.right ? -4 : 4;
    p.setPen(pen(QStringLiteral("track"), 3));
    p.drawLine(b.at.x(), b.at.y() - 7, b.at.x(), b.at.y() + 7);
    p.setPen(pen(QStringLiteral("track"), 2));
    p.drawLine(b.at.x(), b.at.y() - 6, b.at.x() + back, b.at.y() - 6);
    p.drawLine(b.at.x(), b.at.y() + 6, b.at.x() + back, b.at.y() + 6);
}

void PlanPainter::drawBox(QPainter& p, const PlanScript::Box& b)
{
    const bool platform = b.kind == QLatin1String("platform");
    p.setPen(pen(QStringLiteral("siding"), 1));
    // Apart from platforms, a box's kind is itself the palette name, so a kind with no colour
    // throws.
    p.setBrush(colour(platform ? QStringLiteral("platform") : b.kind));
    p.drawRect(b.rect);
    p.setBrush(Qt::NoBrush);
}

void PlanPainter::drawLegend(QPainter& p, QPoint at)
{
    const QColor note = colour(QStringLiteral("note"));
    const int row1 = at.y() + 12;
    const int row2 = at.y() + 32;
    int x = at.x() + 10;
    // Each caption moves x past its text plus a 24-pixel gap, where the next sample starts.
    auto caption = [&](int y, const QString& text) {
        PixelFont::draw(p, QPoint(x, y - 3), 1, note, text);
        x += PixelFont::width(text, 1) + 24;
    };
    PixelFont::draw(p, QPoint(x, row1 - 3), 1, colour(QStringLiteral("title")), QStringLiteral("LEGENDA:"));
    x += 60;
    const int legendStart = x;
    drawTrack(p, {QStringLiteral("-"), QPolygon({QPoint(x, row1), QPoint(x + 30, row1)})});
    x += 38;
    caption(row1, QStringLiteral("tor z obwodem torowym"));
    drawTrack(p, {QString(), QPolygon({QPoint(x, row1), QPoint(x + 30, row1)})});
    x += 38;
    caption(row1, QStringLiteral("tor bez obwodu torowego"));
    drawTrack(p, {QStringLiteral("-"), QPolygon({QPoint(x, row1), QPoint(x + 30, row1)})});
    p.setPen(pen(QStringLiteral("track"), 2));
    p.drawLine(x + 15, row1 - 7, x + 15, row1 + 7);
    x += 38;
    caption(row1, QStringLiteral("złącze izolowane (granica odcinków)"));
    drawBuffer(p, {QPoint(x + 4, row1), false});
    x += 16;
    caption(row1, QStringLiteral("kozioł oporowy"));
    // The first row's end is kept so the frame spans whichever row is wider.
    const int right = x;

    x = legendStart;
    drawSignal(p, {QPoint(x + 4, row2 + 15), QString(), true, true});
    x += 24;
    caption(row2, QStringLiteral("semafor"));
    PixelFont::draw(p, QPoint(x, row2 - 3), 1, colour(QStringLiteral("number")), QStringLiteral("5"));
    x += 12;
    caption(row2, QStringLiteral("numer rozjazdu"));
    PixelFont::draw(p, QPoint(x, row2 - 3), 1, colour(QStringLiteral("name")), QStringLiteral("Iz5"));
    x += 24;
    caption(row2, QStringLiteral("odcinek zwrotnicowy"));
    PixelFont::draw(p, QPoint(x, row2 - 3), 1, colour(QStringLiteral("name")), QStringLiteral("IT2"));
    x += 24;
    caption(row2, QStringLiteral("odcinek torowy"));

    p.setPen(pen(QStringLiteral("siding"), 1));
    p.drawRect(QRect(at, QPoint(std::max(right, x), row2 + 12)));
}

QImage PlanPainter::paint(const PlanScript& plan)
{
    QImage image(plan.size, QImage::Format_RGB32);
    image.fill(colour(QStringLiteral("paper")));
    QPainter p(&image);
    // Without antialiasing no blended edge pixels arise that the palette check would reject.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Layer order: boxes under tracks, joints and buffers over the rails, then numbers, signals,
    // free texts and legends on top.
    for (const PlanScript::Box& b : plan.boxes)
        drawBox(p, b);
    for (const PlanScript::Track& t : plan.tracks)
        drawTrack(p, t);
    for (const QPoint& j : plan.joints)
        drawJoint(p, plan, j);
    for (const PlanScript::Buffer& b : plan.buffers)
        drawBuffer(p, b);
    for (const PlanScript::Turnout& t : plan.turnouts)
        drawTurnout(p, t);
    for (const PlanScript::Signal& s : plan.signalPosts)
        drawSignal(p, s);
    for (const PlanScript::Text& t : plan.texts)
        PixelFont::draw(p, t.at, t.scale, colour(t.colour), t.text);
    for (const QPoint& at : plan.legends)
        drawLegend(p, at);
    p.end();

    QImage indexed =
        image.convertToFormat(QImage::Format_Indexed8, colourTable(), Qt::ThresholdDither | Qt::AvoidDither);
    if (indexed.convertToFormat(QImage::Format_RGB32) != image)
        throw SourceErrors::outsidePalette();
    // 96 dots per inch, whatever screen the tool runs on: the header says so.
    indexed.setDotsPerMeterX(3780);
    indexed.setDotsPerMeterY(3780);
    return indexed;
}

void PlanPainter::write(const PlanScript& plan, const QString& path)
{
    QImageWriter writer(path, "bmp");
    // Errors from paint pass through; only a failed BMP write becomes cannotWrite with the
    // writer's message.
    if (!writer.write(paint(plan)))
        throw SourceErrors::cannotWrite(path, writer.errorString());
}

} // namespace station
