/*
 * Tests plans and markers read from a station's own PLANY.DBF and ZNACZNIK.DBF through the
 * OwnStation fixture, including the critical messages for broken tables and the plan shown despite
 * them. It checks that tables written from the built-in layout show the same plans pixel for
 * pixel. It also tests the picture reader: bitmaps at each depth and PNG, a check-then-decode path
 * that must fail and decode as a whole reading does, and a direct path for common uncompressed
 * bitmaps that must match Qt's reader. Bitmap files are built byte by byte through bitmapHead, so
 * each header field can be set or spoiled.
 */
#include "data/Failure.h"
#include "files/PlainBitmap.h"
#include "plan/PlanImage.h"
#include "plan/PlanTableWriter.h"
#include "tests/plan/OwnStation.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace plan_test;

TEST_F(OwnStation, ItsPlansInTheMenuAndItsMarkersWhereTheTablesPutThem)
{
    // On failure the texts of all boxes seen at start are printed, joined by '|'.
    EXPECT_TRUE(seen.empty()) << seenTexts().join(QLatin1Char('|')).toStdString();
    const QStringList menu = menuCaptions(plan);
    ASSERT_GE(menu.size(), 3);
    // The plans come in NR order even though PLANY.DBF lists NR 2 first, and they come before the
    // sections item.
    EXPECT_EQ(
        menu.mid(0, 3),
        (QStringList{QStringLiteral("Głowica A"), QStringLiteral("Głowica B"), QStringLiteral("Odcinki - dane")}));
    EXPECT_EQ(menu.last(), QStringLiteral("Edycja znaczników..."));
    // The position is row NR 1's X and Y (0, -10); the size is the bitmap's 300 × 120.
    EXPECT_EQ(plan->picture(0)->geometry(), QRect(0, -10, 300, 120));
    EXPECT_TRUE(plan->picture(0)->isVisible());
    EXPECT_FALSE(plan->picture(1)->isVisible());
    // Plan 1's markers at their ZNACZNIK.DBF X and Y, each 16 × 16, in row order A1 then A2.
    EXPECT_EQ(visibleMarkers(), (std::vector<QRect>{{50, 40, 16, 16}, {100, 40, 16, 16}}));
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(ui::background(plan->marker(n)), QColor(255, 255, 130));
        EXPECT_EQ(plan->marker(n)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(plan->marker(n)->text(), QStringLiteral(" ? "));
        EXPECT_TRUE(plan->marker(n)->font().bold());
    }
    testing_support::chooseMenu(plan, {tablice, QStringLiteral("Głowica B")});
    EXPECT_EQ(plan->picture(1)->geometry(), QRect(10, 5, 200, 90)); // the PNG's size
    EXPECT_FALSE(plan->picture(1)->image().isNull());
    EXPECT_EQ(visibleMarkers(), (std::vector<QRect>{{30, 30, 16, 16}, {60, 30, 16, 16}}));
    // Marker 3 is on the second plan and carries that plan's marker background.
    EXPECT_EQ(ui::background(plan->marker(3)), QColor(253, 254, 201));
}

TEST_F(OwnStation, ARealClickOnEachMarkerOpensTheReviewOnItsSection)
{
    const struct {
        const char* plan;
        QPoint at; // where the marker stands in the client area
        const char* section;
    } clicks[] = {
        {"Głowica A", {50, 40}, "A1"},
        {"Głowica A", {100, 40}, "A2"},
        {"Głowica B", {30, 30}, "B1"},
        {"Głowica B", {60, 30}, "Łk3"},
    };
    for (const auto& c : clicks) {
        testing_support::chooseMenu(plan, {tablice, QString::fromUtf8(c.plan)});
        // The marker is found by position, where a real click lands, rather than by number; (5, 5)
        // moves the point inside the marker.
        QWidget* under = plan->canvas()->childAt(c.at + QPoint(5, 5));
        ASSERT_NE(qobject_cast<ui::ClickLabel*>(under), nullptr) << c.section;
        QTest::mouseClick(under, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(shell->reviewWindow()->isVisible()) << c.section;
        EXPECT_EQ(reviewName(), QString::fromUtf8(c.section));
        // Hiding the review lets the next iteration's visibility check prove that its own click
        // opened it.
        shell->reviewWindow()->hide();
    }
}

// What goes wrong in a station's own tables: a message naming the file and
// the row, and the plan shows the rest.
struct BrokenCase {
    const char* name;
    // Runs after the fixture's good files are written, so it changes or removes them before the
    // shell starts.
    std::function<void(const QString& dir)> write;
    // Message texts expected in this order.
    QStringList messages;
    QStringList menu;             // the plans' items
    std::vector<QRect> firstPlan; // its visible markers
};

class BrokenOwnStation : public OwnStation, public ::testing::WithParamInterface<BrokenCase> {
protected:
    // The good files come first and the case's change second, all inside SetUp before startShell.
    void writeFiles() override
    {
        OwnStation::writeFiles();
        GetParam().write(dir.path());
    }
};

TEST_P(BrokenOwnStation, TellsAndShowsWhatItCan)
{
    EXPECT_EQ(seenTexts(), GetParam().messages);
    for (const auto& s : seen)
        EXPECT_EQ(s.icon, QMessageBox::Critical);
    // Only the first menu.size() captions are compared, so later items do not matter.
    EXPECT_EQ(menuCaptions(plan).mid(0, int(GetParam().menu.size())), GetParam().menu);
    EXPECT_EQ(visibleMarkers(), GetParam().firstPlan);
}

const QString glowicaA = QStringLiteral("Głowica A");
const QString glowicaB = QStringLiteral("Głowica B");

// Each case is named by its name field. Removing markers leaves plans without markers. Removing
// plans falls back to the built-in Kzn 1 and Kzn while keeping the table's markers. A missing
// picture reports row 1, because PLANY.DBF rows are counted from 1 in file order and the
// stacja-b.png row comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenOwnStation,
    ::testing::Values(
        BrokenCase{"PlansWithoutMarkers",
                   [](const QString& d) { QFile::remove(d + QStringLiteral("/ZNACZNIK.DBF")); },
                   {QStringLiteral("Jest PLANY.DBF, a brak ZNACZNIK.DBF: plany pokazane bez znaczników.")},
                   {glowicaA, glowicaB, QStringLiteral("Odcinki - dane")},
                   {}},
        BrokenCase{"MarkersWithoutPlans",
                   [](const QString& d) { QFile::remove(d + QStringLiteral("/PLANY.DBF")); },
                   {QStringLiteral("Jest ZNACZNIK.DBF, a brak PLANY.DBF: znaczniki pokazane na planach wbudowanych.")},
                   {QStringLiteral("Kzn 1"), QStringLiteral("Kzn"), QStringLiteral("Odcinki - dane")},
                   {{50, 40, 16, 16}, {100, 40, 16, 16}}},
        BrokenCase{"PictureMissing",
                   [](const QString& d) { QFile::remove(d + QStringLiteral("/stacja-b.png")); },
                   {QStringLiteral("PLANY.DBF, wiersz 1: Cannot open file stacja-b.png.")},
                   {glowicaA, glowicaB},
                   {{50, 40, 16, 16}, {100, 40, 16, 16}}},
        BrokenCase{"RowsThatCannotBeUsed",
                   [](const QString& d) {
                       // Rows 2–4 are each rejected: NR 1 repeats, NAZWA is empty, and KOLOR
                       // 16777216 lies just past what 24 bits hold. Only Głowica A is left, so the
                       // menu expects it followed by the sections item.
                       writePlans(
                           d,
                           {
                               {1, QStringLiteral("Głowica A"), QStringLiteral("stacja-a.bmp"), 0, -10, 8585215},
                               {1, QStringLiteral("Dwa razy 1"), QStringLiteral("stacja-b.png"), 0, 0, 0},
                               {3, QString(), QStringLiteral("stacja-b.png"), 0, 0, 0},
                               {4, QStringLiteral("Zły kolor"), QStringLiteral("stacja-b.png"), 0, 0, 16777216.0},
                           });
                       // Marker row 2 points at plan 7, which does not exist, and row 3 has no
                       // section; rows 1 and 4 remain as plan 1's two markers.
                       writeMarkers(d,
                                    {
                                        {1, QStringLiteral("A1"), 50, 40},
                                        {7, QStringLiteral("B1"), 30, 30},
                                        {1, QString(), 10, 10},
                                        {1, QStringLiteral("A2"), 100, 40},
                                    });
                   },
                   {QStringLiteral("PLANY.DBF, wiersz 2: numer planu 1 już był."),
                    QStringLiteral("PLANY.DBF, wiersz 3: plan bez nazwy (NAZWA)."),
                    QStringLiteral("PLANY.DBF, wiersz 4: kolor 16777216 nie jest kolorem Windows."),
                    QStringLiteral("ZNACZNIK.DBF, wiersz 2: nie ma planu numer 7."),
                    QStringLiteral("ZNACZNIK.DBF, wiersz 3: znacznik bez odcinka (ODCINEK).")},
                   {glowicaA, QStringLiteral("Odcinki - dane")},
                   {{50, 40, 16, 16}, {100, 40, 16, 16}}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// The shipped station's plan: built in, and from the tables written from it.
class ShippedLayout : public OwnStation {
protected:
    // Only the pictures are written, with no plan tables, so the built-in layout is used.
    void writeFiles() override { writeShippedPictures(); }
    // Lists every marker's object name with its text, every picture's object name and every menu
    // action's object name, so two shells can be shown to build the same objects.
    QStringList names() const
    {
        QStringList out;
        for (int n = 1; n <= plan->markerCount(); ++n)
            out << plan->marker(n)->objectName() + QLatin1Char(':') + plan->marker(n)->text();
        for (int i = 0; i < plan->planCount(); ++i)
            out << plan->picture(i)->objectName();
        for (QAction* a : plan->plansMenu()->actions())
            out << a->objectName();
        return out;
    }
};

TEST_F(ShippedLayout, TheTablesWrittenFromTheBuiltInPlanShowItToThePixel)
{
    EXPECT_FALSE(plan->planLayout().fromTables);
    const std::vector<QImage> builtIn = grabShippedPlans();
    const QStringList builtInNames = names();
    // Tables are written from the built-in layout and a fresh shell is started, which now reads
    // them; startShell also fetches plan again.
    plan::PlanTableWriter::write(plan::PlanLayout::builtIn(), dir.station());
    startShell();
    EXPECT_TRUE(seen.empty()) << seenTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(plan->planLayout().fromTables);
    EXPECT_EQ(names(), builtInNames);
    const std::vector<QImage> fromTables = grabShippedPlans();
    ASSERT_EQ(fromTables.size(), builtIn.size());
    for (size_t i = 0; i < builtIn.size(); ++i)
        EXPECT_TRUE(fromTables[i] == builtIn[i]) << i;
}

} // namespace

namespace {

// The file header and Windows 3 header of an uncompressed bitmap whose
// pixels start at `offset` (a height below 0: top-down).
struct BitmapHead {
    int width;
    int height;
    int bits;
    int compression;
    // File offset of the first pixel byte; the file size is written as offset + pixelBytes.
    int offset;
    int pixelBytes;
    // 2835 dots per metre in each direction unless a case sets its own.
    int dotsPerMeterX = 2835;
    int dotsPerMeterY = 2835;
    int colours = 0; // 0: all that the bits allow
};

// Writes the 14-byte file header and the 40-byte info header, 54 bytes in all, in little-endian
// field order. The fields are signature, file size, reserved, offset, header size 40, width,
// height, planes 1, bits, compression, image size, the two resolutions, colours used and important
// colours 0.
QByteArray bitmapHead(const BitmapHead& h)
{
    QByteArray f("BM");
    // Low byte first, as the format stores every field.
    const auto u16 = [&f](int v) { f.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto u32 = [&u16](qint64 v) {
        u16(int(v & 0xFFFF));
        u16(int((v >> 16) & 0xFFFF));
    };
    // The height goes through quint32, so a top-down −2 is written as 0xFFFFFFFE.
    for (qint64 v : {qint64(h.offset) + h.pixelBytes, qint64(0), qint64(h.offset), qint64(40), qint64(h.width),
                     qint64(quint32(h.height))})
        u32(v);
    u16(1);
    u16(h.bits);
    for (qint64 v : {h.compression, h.pixelBytes, h.dotsPerMeterX, h.dotsPerMeterY, h.colours, 0})
        u32(v);
    return f;
}

// A 4 × 2 bitmap as Windows writes it at `bits` per pixel (an uncompressed
// BITMAPINFOHEADER file; 16 bits with BI_BITFIELDS 5-6-5), every pixel
// `index` of a two-colour palette (red, blue) or blue in direct colour.
QByteArray handMadeBitmap(int bits)
{
    const int width = 4;
    const int height = 2;
    // Each row is padded to a multiple of 32 bits: 4 pixels at 1 bit take (4 + 31) / 32 * 4 = 4
    // bytes, and at 24 bits (96 + 31) / 32 * 4 = 12.
    const int stride = (width * bits + 31) / 32 * 4;
    // Up to 8 bits the palette has 2^bits four-byte entries (4 bits: 64 bytes, offset 118); 16
    // bits get 12 bytes for three masks; deeper files have none.
    const int paletteSize = bits <= 8 ? (1 << bits) * 4 : (bits == 16 ? 12 : 0);
    const int offset = 14 + 40 + paletteSize;
    // Compression 3 only at 16 bits, where the masks below are read.
    QByteArray f = bitmapHead({width, height, bits, bits == 16 ? 3 : 0, offset, stride * height});
    const auto u32 = [&f](quint32 v) {
        for (int i = 0; i < 4; ++i)
            f.append(char((v >> (8 * i)) & 0xFF));
    };
    if (bits <= 8) {
        f.append(QByteArray("\x00\x00\xFF\x00", 4)); // 0: red (B, G, R, 0)
        f.append(QByteArray("\xFF\x00\x00\x00", 4)); // 1: blue
        // The remaining palette entries are zero.
        f.append(QByteArray(paletteSize - 8, '\0'));
    } else if (bits == 16) {
        // Red, green and blue masks of 5-6-5.
        u32(0xF800);
        u32(0x07E0);
        u32(0x001F);
    }
    QByteArray row(stride, '\0');
    for (int x = 0; x < width; ++x) {
        const int bit = x * bits;
        switch (bits) {
        case 1:
        case 4:
        // Sets index 1 (blue) with the first pixel in the high bits: at 1 bit x = 3 gives shift 4
        // (0x10); at 4 bits x = 3 falls in byte 1 with shift 0.
        case 8: row[bit / 8] = char(row[bit / 8] | (1 << (8 - bits - bit % 8))); break;
        // Low byte 0x1F with high byte 0 is full blue under 5-6-5.
        case 16: row[x * 2] = char(0x1F); break;
        default: // 24 and 32: B, G, R (, 0)
            // The pixel's first byte is blue, set to 255, leaving green and red at 0.
            row[x * bits / 8] = char(0xFF);
        }
    }
    // Both rows are identical, so the order of rows does not matter here.
    for (int y = 0; y < height; ++y)
        f.append(row);
    return f;
}

TEST(PlanPictures, BitmapsOfEveryDepthWindowsWritesAndPng)
{
    testing_support::TempDir dir;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        const QString name = QStringLiteral("plan%1.bmp").arg(bits);
        dir.write(name, handMadeBitmap(bits));
        // Written as plan1.bmp and read as PLAN1.BMP.
        const QImage image = plan::PlanImage::read(name.toUpper(), dir.station()); // letter case ignored
        ASSERT_EQ(image.size(), QSize(4, 2)) << bits;
        // Five bits of blue widen to 248 as Qt reads them.
        EXPECT_EQ(QColor(image.pixel(3, 1)), QColor(0, 0, bits == 16 ? 248 : 255)) << bits;
    }
    QImage png(5, 3, QImage::Format_ARGB32);
    png.fill(QColor(10, 20, 30));
    ASSERT_TRUE(png.save(dir.file(QStringLiteral("plan.png")), "PNG"));
    EXPECT_EQ(plan::PlanImage::read(QStringLiteral("Plan.PNG"), dir.station()).size(), QSize(5, 3));
    dir.write(QStringLiteral("zly.png"), QByteArray("\x89PNG not really"));
    // A PNG signature followed by junk throws data::Failure instead of returning an empty image.
    EXPECT_THROW(plan::PlanImage::read(QStringLiteral("zly.png"), dir.station()), data::Failure);
}

} // namespace

namespace {

// The hidden plan's picture is only checked at start: the check must fail
// exactly where the whole reading fails, with its message, and what it
// decodes later must be what the reading gives.
struct Outcome {
    // Empty when the reading succeeded.
    QString failure;
    QImage image;
};

// Turns a thrown data::Failure into its message, so failing and succeeding readings compare as
// values.
Outcome readWhole(const QString& name, data::Station& station)
{
    try {
        return {{}, plan::PlanImage::read(name, station)};
    } catch (const data::Failure& f) {
        return {f.message(), {}};
    }
}

// Checks first, which gives a Pending holding the size, and decodes later; the decoded image must
// have the size the check promised.
Outcome checkThenDecode(const QString& name, data::Station& station)
{
    try {
        files::BitmapFile::Pending pending = plan::PlanImage::check(name, station);
        const QImage image = pending.decode().image();
        EXPECT_EQ(pending.size, image.size()) << name.toStdString();
        return {{}, image};
    } catch (const data::Failure& f) {
        return {f.message(), {}};
    }
}

// Whether reading `name` gives `whole` again over memory just filled with
// other bytes: not where the file leaves rows unset, which Qt leaves as the
// memory was.
bool settled(const QString& name, data::Station& station, const QImage& whole)
{
    for (char fill : {'\x00', '\xA5', '\xFF'}) {
        {
            const QByteArray junk(whole.sizeInBytes(), fill);
        }
        // The first reading that differs from whole means the image depends on what memory held.
        if (!(readWhole(name, station).image == whole))
            return false;
    }
    return true;
}

// Overwrites four bytes at at, low byte first. The tests use standard header positions: 10 pixel
// offset, 14 header size, 18 width, 22 height, 26 planes, 28 bits, 30 compression, 46 colours
// used.
void put32(QByteArray& bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

TEST(PlanPictures, AHiddenPictureCheckedFailsAsItsReadingAndDecodesTheSame)
{
    QFile shipped(QStringLiteral(OBW_SOURCE_DIR "/station/kzn.bmp"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    std::vector<std::pair<QString, QByteArray>> bases{{QStringLiteral("4"), shipped.readAll()}};
    QImage drawn(600, 20, QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            drawn.setPixel(x, y, qRgb(x % 256, (y * 13) % 256, (x * y) % 256));
    // Three more bases: the same drawing saved by Qt at 1 bit, 8 bits and 32 bits, each labelled
    // with the format's enum number.
    for (QImage::Format format : {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB32}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(drawn.convertToFormat(format).save(&buffer, "BMP"));
        bases.emplace_back(QString::number(int(format)), buffer.data());
    }
    // Each change is applied to a copy of each base; single bytes at 0, 26 and 28 set the
    // signature, planes and bits.
    const std::vector<std::pair<const char*, std::function<void(QByteArray&)>>> changes{
        {"as written", [](QByteArray&) {}},
        {"ends in the colours", [](QByteArray& b) { b.truncate(80); }},
        {"ends a row after the colours", [](QByteArray& b) { b.truncate(1200); }},
        {"ends in the pixels", [](QByteArray& b) { b.truncate(b.size() / 2); }},
        {"last byte missing", [](QByteArray& b) { b.chop(1); }},
        {"more colours than 256", [](QByteArray& b) { put32(b, 46, 300); }},
        {"colours into the pixels", [](QByteArray& b) { put32(b, 46, 256); }},
        {"pixels start at the colours", [](QByteArray& b) { put32(b, 10, 54); }},
        {"pixels start in the header", [](QByteArray& b) { put32(b, 10, 20); }},
        {"pixels start past the end", [](QByteArray& b) { put32(b, 10, 0x7FFFFFFF); }},
        {"two planes", [](QByteArray& b) { b[26] = 2; }},
        {"5 bits", [](QByteArray& b) { b[28] = 5; }},
        {"run-length", [](QByteArray& b) { put32(b, 30, 2); }},
        {"no width", [](QByteArray& b) { put32(b, 18, 0); }},
        {"no height", [](QByteArray& b) { put32(b, 22, 0); }},
        {"top-down", [](QByteArray& b) { put32(b, 22, quint32(-2)); }},
        {"too wide", [](QByteArray& b) { put32(b, 18, 200000); }},
        {"too tall", [](QByteArray& b) { put32(b, 22, 0x7FFFFFFF); }},
        {"the tallest top-down", [](QByteArray& b) { put32(b, 22, 0x80000000); }},
        {"more pixels than fit",
         [](QByteArray& b) {
             put32(b, 18, 30000);
             put32(b, 22, 30000);
         }},
        {"a larger header", [](QByteArray& b) { put32(b, 14, 108); }},
        {"an unknown header", [](QByteArray& b) { put32(b, 14, 99); }},
        {"no signature", [](QByteArray& b) { b[0] = 'X'; }},
    };
    testing_support::TempDir dir;
    std::vector<QString> names;
    for (const auto& [depth, bytes] : bases) {
        for (size_t c = 0; c < changes.size(); ++c) {
            QByteArray changed = bytes;
            changes[c].second(changed);
            // Files are named base by base in change order, so index i % changes.size() recovers
            // the change of file i.
            names.push_back(QStringLiteral("p%1-%2.bmp").arg(depth).arg(c));
            dir.write(names.back(), changed);
        }
    }
    size_t good = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const Outcome whole = readWhole(names[i], dir.station());
        const Outcome checked = checkThenDecode(names[i], dir.station());
        const std::string what = names[i].toStdString() + ": " + changes[i % changes.size()].first;
        // Both paths must fail with the same message or both succeed, with images of the same size
        // and format.
        EXPECT_EQ(checked.failure, whole.failure) << what;
        EXPECT_EQ(checked.image.size(), whole.image.size()) << what;
        EXPECT_EQ(checked.image.format(), whole.image.format()) << what;
        // Where the file leaves rows unset, Qt leaves them as the memory was:
        // two readings differ there too.
        if (settled(names[i], dir.station(), whole.image)) {
            EXPECT_TRUE(checked.image == whole.image) << what;
        }
        good += whole.failure.isEmpty();
    }
    // More successes than bases means some changed files read too, not only the unchanged ones.
    EXPECT_GT(good, bases.size()); // the cases do not all fail
}

} // namespace

namespace {

// An uncompressed Windows 3 bitmap of `bits` (4 or 8) per pixel, its
// pixels a pattern over a colour table of `colours` entries (0: the header
// says none, meaning all), `gap` bytes between the colours and the pixels.
struct PlainCase {
    const char* what;
    int width;
    int height; // below 0: top-down
    int bits;
    // 0 writes a header that names no count, and 2^bits entries follow.
    int colours;
    int gap;
    // Whether files::PlainBitmap::recognise takes the file.
    bool common; // decoded straight from the file
};

QByteArray plainBitmap(const PlainCase& c)
{
    const int rows = qAbs(c.height);
    const int stride = (c.width * c.bits + 31) / 32 * 4;
    // 0 colours means 2^bits entries: 16 at 4 bits, 256 at 8.
    const int tableEntries = c.colours == 0 ? 1 << c.bits : c.colours;
    // 4 bits with 16 colours and a gap of 10 gives 14 + 40 + 64 + 10 = 128.
    const int offset = 14 + 40 + tableEntries * 4 + c.gap;
    // Different horizontal and vertical resolutions, so swapping them would show.
    QByteArray f = bitmapHead({c.width, c.height, c.bits, 0, offset, stride * rows, 3780, 2835, c.colours});
    for (int i = 0; i < tableEntries; ++i)
        f.append(char(i * 7)).append(char(255 - i)).append(char(i * 13)).append(char(i % 2 ? 0 : 0x55));
    f.append(QByteArray(c.gap, '\x77'));
    for (int y = 0; y < rows; ++y) {
        QByteArray row(stride, '\x5A'); // padding too, which no reading may show
        for (int x = 0; x < c.width; ++x) {
            // The index is (x*3 + y*5) mod the table size: with 5 colours, pixel (1, 1) gets 8 mod
            // 5 = 3. At 4 bits the even x takes the high nibble.
            const int index = (x * 3 + y * 5) % tableEntries;
            if (c.bits == 8)
                row[x] = char(index);
            else
                row[x / 2] = char(x % 2 ? (row[x / 2] & 0xF0) | index : (row[x / 2] & 0x0F) | (index << 4));
        }
        f.append(row);
    }
    return f;
}

TEST(PlanPictures, ACommonBitmapReadStraightFromItsFileIsWhatQtsReaderGives)
{
    const std::vector<PlainCase> cases{
        {"16 colours", 1166, 422, 4, 0, 0, true},     {"odd width", 7, 3, 4, 16, 0, true},
        {"one pixel", 1, 1, 4, 0, 0, true},           {"top-down", 9, -4, 4, 0, 0, true},
        {"256 colours", 13, 5, 8, 0, 0, true},        {"256 colours, top-down", 5, -3, 8, 256, 0, true},
        {"pixels after a gap", 6, 2, 4, 0, 10, true}, {"rows past a read's worth", 3000, 40, 8, 0, 0, true},
        {"fewer colours", 6, 2, 4, 5, 0, false},      {"fewer colours at 8 bits", 6, 2, 8, 40, 0, false},
    };
    testing_support::TempDir dir;
    for (const PlainCase& c : cases) {
        const QByteArray bytes = plainBitmap(c);
        // With fewer colours than 2^bits the direct path declines, yet the reading below must
        // still equal Qt's.
        EXPECT_EQ(files::PlainBitmap::recognise(bytes, bytes.size()).has_value(), c.common) << c.what;
        const QString name = QStringLiteral("%1.bmp").arg(QString::fromLatin1(c.what));
        dir.write(name, bytes);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        // Qt's reader on the same bytes is the reference.
        const QImage qts = QImageReader(&buffer, "bmp").read();
        ASSERT_FALSE(qts.isNull()) << c.what;
        // Read by name through the plan reader, whichever path it takes.
        const QImage ours = plan::PlanImage::read(name, dir.station());
        EXPECT_TRUE(ours == qts) << c.what;
        EXPECT_EQ(ours.format(), qts.format()) << c.what;
        EXPECT_EQ(ours.dotsPerMeterX(), qts.dotsPerMeterX()) << c.what;
        EXPECT_EQ(ours.dotsPerMeterY(), qts.dotsPerMeterY()) << c.what;
    }
    // Short of its last row, or with its pixels inside the colours, a file
    // is the reader's to word.
    QByteArray cut = plainBitmap(cases[1]);
    // One byte short of the last row.
    cut.chop(1);
    EXPECT_FALSE(files::PlainBitmap::recognise(cut, cut.size()));
    QByteArray inColours = plainBitmap(cases[1]);
    // Case 1 has 16 colours at 4 bits, so its pixels start at 118; 114 puts them four bytes inside
    // the colour table. Only the low byte changes, because both values are below 256.
    inColours[10] = char(54 + 16 * 4 - 4);
    EXPECT_FALSE(files::PlainBitmap::recognise(inColours, inColours.size()));
}

} // namespace
