/*
 * Tests the plan window of the built-in station. The fixture writes sections ITA, IT1 and Iz13 and
 * two bitmaps whose pixels encode their own coordinates. It starts the shell and records each
 * sectionClicked name in clicked. The tests cover which markers and picture show for each plan
 * chosen from the menu, marker clicks loading the review window, the scroll range, and where
 * markers fall on the picture. Subclasses override writeFiles to leave out or spoil a picture
 * before the shell starts, and they check the start-up message.
 */
#include "plan/PlanWindow.h"
#include "app/Shell.h"
#include "sections/ReviewWindow.h"
#include "tests/support/Menus.h"
#include "tests/support/Modal.h"
#include "tests/support/Station.h"
#include "tests/support/Tables.h"
#include "tests/support/TempDir.h"
#include "ui/ClickLabel.h"
#include "ui/Picture.h"
#include "ui/WinColor.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing_support::section;
using testing_support::withModals;

// The same padded menu caption, passed as the first element of each menu path.
const QString kzn1 = QStringLiteral("TABLICE    ");

// A bitmap whose every pixel tells where it is, so a test can read back
// which part of the picture lies under a point.
void writeBitmap(const QString& path, QSize size)
{
    // Red holds x's low eight bits, green y's low eight bits, and blue x's higher bits in its high
    // nibble and y's in its low nibble, so coordinates up to 4095 survive: (758, 395) becomes
    // (246, 139, 0x21).
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, ((x >> 8) << 4) | (y >> 8)));
    }
    ASSERT_TRUE(image.save(path, "BMP"));
}

QPoint pixelPosition(QRgb c)
{
    // Reverses writeBitmap's encoding: (246, 139, 0x21) gives x = 246 | 2<<8 = 758 and y = 139 |
    // 1<<8 = 395.
    return {qRed(c) | ((qBlue(c) >> 4) << 8), qGreen(c) | ((qBlue(c) & 0xF) << 8)};
}

class PlanWindow : public ::testing::Test {
protected:
    virtual void writeFiles()
    {
        writeBitmap(dir.file(QStringLiteral("kzn1.bmp")), {1185, 498});
        // The second file is named in capitals, yet StartsOnKzn1WithItsTwelveMarkers expects
        // kznPicture sized to it, so the picture lookup ignores letter case.
        writeBitmap(dir.file(QStringLiteral("KZN.BMP")), {1000, 400});
    }

    void SetUp() override
    {
        testing_support::writeStation(dir.path());
        QStringList names = {QStringLiteral("ITA"), QStringLiteral("IT1"), QStringLiteral("Iz13")};
        std::vector<QVariantList> rows;
        for (const QString& n : names)
            rows.push_back(section(n, QStringLiteral("21"), 21, 5));
        testing_support::writeOdcinki(dir.path(), rows);
        // Both names are removed before writeFiles runs, so a subclass that writes only one
        // picture really leaves the other absent.
        QFile::remove(dir.file(QStringLiteral("kzn1.bmp")));
        QFile::remove(dir.file(QStringLiteral("kzn.bmp")));
        writeFiles();
        seen = withModals([&] { shell = std::make_unique<app::Shell>(dir.path()); });
        shell->start();
        plan = shell->planWindow();
        // Keeps only the last section handed over; tests clear it when they need to see a later
        // click set it again.
        QObject::connect(plan, &plan::PlanWindow::sectionClicked, [this](const QString& s) { clicked = s; });
    }

    std::vector<int> visibleMarkers() const
    {
        std::vector<int> out;
        // Markers 1–12 belong to Kzn 1 and 13–27 to Kzn, as the tests below expect.
        for (int n = 1; n <= 27; ++n) {
            if (plan->marker(n)->isVisible())
                out.push_back(n);
        }
        return out;
    }
    // Inclusive at both ends: range(1, 3) is {1, 2, 3}.
    static std::vector<int> range(int from, int to)
    {
        std::vector<int> r;
        for (int n = from; n <= to; ++n)
            r.push_back(n);
        return r;
    }
    // (5, 5) lies inside even the smallest marker, 14 × 16.
    void clickMarker(int n) { QTest::mouseClick(plan->marker(n), Qt::LeftButton, {}, QPoint(5, 5)); }
    QString reviewName() const { return shell->reviewWindow()->findChild<QLabel*>(QStringLiteral("DBText1"))->text(); }

    testing_support::TempDir dir;
    std::vector<testing_support::SeenModal> seen;
    std::unique_ptr<app::Shell> shell;
    plan::PlanWindow* plan = nullptr;
    QString clicked; // the section the last marker click handed over
};

TEST_F(PlanWindow, StartsOnKzn1WithItsTwelveMarkers)
{
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(visibleMarkers(), range(1, 12));
    EXPECT_TRUE(plan->kzn1Picture()->isVisible());
    EXPECT_FALSE(plan->kznPicture()->isVisible());
    // The picture's top-left is at (7, -22), so its first 22 rows lie above the canvas.
    EXPECT_EQ(plan->kzn1Picture()->geometry(), QRect(7, -22, 1185, 498));
    EXPECT_EQ(plan->kznPicture()->geometry(), QRect(8, 0, 1000, 400)); // the bitmap's size
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(ui::background(plan->marker(n)), QColor(255, 255, 130)) << n;
    // Markers differ by a trailing space and in size (14 × 16, 16 × 17, 16 × 16), all taken from
    // the built-in layout.
    EXPECT_EQ(plan->marker(1)->text(), QStringLiteral(" ?"));
    EXPECT_EQ(plan->marker(2)->text(), QStringLiteral(" ? "));
    EXPECT_EQ(plan->marker(1)->size(), QSize(14, 16));
    EXPECT_EQ(plan->marker(24)->size(), QSize(16, 17));
    EXPECT_EQ(plan->marker(6)->geometry(), QRect(765, 373, 16, 16));
    EXPECT_EQ(plan->marker(6)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_TRUE(plan->marker(6)->font().bold());
}

TEST_F(PlanWindow, PlanCommandsFromEitherState)
{
    const struct {
        const char* command;
        std::vector<int> markers;
        bool image1;
    } steps[] = {
        {"Kzn 1", range(1, 12), true}, // the plan shown already: nothing changes
        {"Kzn", range(13, 27), false},
        {"Kzn", range(13, 27), false},
        {"Kzn 1", range(1, 12), true},
    };
    for (const auto& s : steps) {
        testing_support::chooseMenu(plan, {kzn1, QString::fromLatin1(s.command)});
        EXPECT_EQ(visibleMarkers(), s.markers) << s.command;
        EXPECT_EQ(plan->kzn1Picture()->isVisible(), s.image1) << s.command;
        EXPECT_EQ(plan->kznPicture()->isVisible(), !s.image1) << s.command;
        // shownPlan is 0 for Kzn 1 and 1 for Kzn.
        EXPECT_EQ(plan->shownPlan(), s.image1 ? 0 : 1);
    }
    testing_support::chooseMenu(plan, {kzn1, QStringLiteral("Kzn")});
    for (int n = 13; n <= 27; ++n)
        EXPECT_EQ(ui::background(plan->marker(n)), QColor(253, 254, 201)) << n;
}

TEST_F(PlanWindow, BothIt1MarkersLoadTheSameSection)
{
    // Marker 6 on Kzn 1 and marker 26 on Kzn both hand over IT1.
    clickMarker(6);
    EXPECT_EQ(clicked, QStringLiteral("IT1"));
    EXPECT_TRUE(shell->reviewWindow()->isVisible());
    EXPECT_EQ(reviewName(), QStringLiteral("IT1"));
    // Hiding the review and clearing clicked makes the second click prove it sets both again.
    shell->reviewWindow()->hide();
    clicked.clear();
    testing_support::chooseMenu(plan, {kzn1, QStringLiteral("Kzn")});
    clickMarker(26);
    EXPECT_EQ(clicked, QStringLiteral("IT1"));
    EXPECT_TRUE(shell->reviewWindow()->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(shell->reviewWindow()));
}

TEST_F(PlanWindow, AClickWhileTheReviewIsShownReloadsIt)
{
    clickMarker(1);
    EXPECT_EQ(reviewName(), QStringLiteral("ITA"));
    // The plan is activated first, so the second click must both reload the review and bring it
    // back to the front.
    plan->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(plan));
    clickMarker(6);
    EXPECT_EQ(reviewName(), QStringLiteral("IT1"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(shell->reviewWindow()));
}

TEST_F(PlanWindow, AMarkerWhoseSectionIsMissingLeavesTheReviewHidden)
{
    // Marker 2 names ITB, which is not among the written sections: the signal still fires and one
    // message box appears, but the review stays hidden and stays in plan mode.
    const auto boxes = withModals([&] { clickMarker(2); }); // ITB has no row here
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("'' is not a valid integer value."));
    EXPECT_EQ(clicked, QStringLiteral("ITB"));
    EXPECT_FALSE(shell->reviewWindow()->isVisible());
    EXPECT_TRUE(shell->reviewWindow()->planMode());
}

TEST_F(PlanWindow, APressReleasedElsewhereDoesNothingAndADoubleClickIsOneClick)
{
    QSignalSpy clicks(plan, &plan::PlanWindow::sectionClicked);
    ui::ClickLabel* marker = plan->marker(1);
    // The release at (40, 40) lies outside the marker, so this press does not count as a click; a
    // right-button click does not count either.
    QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(marker, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(shell->reviewWindow()->isVisible());
    QTest::mouseClick(marker, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 0);
    // A double click as the platform delivers it: press, release, double click, release.
    QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(marker, Qt::LeftButton, {}, QPoint(5, 5));
    // The press–release pair plus this double-click event and its release must give exactly one
    // sectionClicked, so the double click never counts as a second click.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), marker->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(marker, &dbl);
    QTest::mouseRelease(marker, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(shell->reviewWindow()->isVisible());
}

TEST_F(PlanWindow, ScrollRangeFollowsTheVisiblePlan)
{
    plan->showNormal();
    plan->resize(400, 300);
    QApplication::processEvents();
    QScrollArea* area = plan->scrollArea();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    // The width is 7 + 1185 = 1192 and the height 498 − 22 = 476, because the 22 rows above 0 are
    // left out of the range.
    EXPECT_EQ(plan->canvas()->minimumSize(), QSize(7 + 1185, 498 - 22));
    area->verticalScrollBar()->setValue(0);
    // The top 22 rows of the picture lie above 0 and cannot be scrolled into view.
    EXPECT_EQ(plan->kzn1Picture()->mapTo(plan->canvas(), QPoint(0, 22)), QPoint(7, 0));
    // Scrolled to the right end, marker 6 keeps its canvas position, because markers and picture
    // move together inside the canvas.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
    EXPECT_EQ(plan->marker(6)->mapTo(plan->canvas(), QPoint(0, 0)), QPoint(765, 373)); // markers move with the picture
    testing_support::chooseMenu(plan, {kzn1, QStringLiteral("Kzn")});
    // On Kzn the range becomes 8 + 1000 by 400, with no rows above 0.
    EXPECT_EQ(plan->canvas()->minimumSize(), QSize(8 + 1000, 400));
}

TEST_F(PlanWindow, MarkersLieOnTheirPlaceOfThePicture)
{
    // The picture as a person sees it: the pixel under marker 6's corner is
    // the picture's pixel at the marker's position minus the picture's.
    plan->showNormal();
    plan->resize(1300, 600);
    QApplication::processEvents();
    // Hiding marker 6 for the grab makes the sampled pixel the picture's own; the marker is shown
    // again at once.
    plan->marker(6)->hide();
    const QImage shot = plan->canvas()->grab().toImage();
    plan->marker(6)->show();
    // The grab is in device pixels, so canvas point 765 becomes 1530 at a ratio of 2.
    const qreal ratio = shot.devicePixelRatio();
    // The first device pixel inside the marker's corner.
    const QRgb under = shot.pixel(QPoint(int(std::ceil(765 * ratio)), int(std::ceil(373 * ratio))));
    // The expected (758, 395) is the marker's (765, 373) minus the picture's (7, -22), read back
    // through pixelPosition.
    EXPECT_EQ(pixelPosition(under), QPoint(765 - 7, 373 + 22));
}

class PlanWithoutKzn1 : public PlanWindow {
protected:
    // Only kzn.bmp is written; kzn1.bmp stays absent after SetUp's removal.
    void writeFiles() override { writeBitmap(dir.file(QStringLiteral("kzn.bmp")), {1000, 400}); }
};

TEST_F(PlanWithoutKzn1, TheMessageComesFirstThenNoPictureForTheWholeRun)
{
    // Construction raises one critical message. After it, neither picture holds an image, not even
    // the existing kzn.bmp, yet both picture widgets stay visible to the plan and the markers
    // still switch with the plan.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Cannot open file kzn1.bmp."));
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(plan->kzn1Picture()->image().isNull());
    EXPECT_TRUE(plan->kznPicture()->image().isNull());
    EXPECT_TRUE(plan->kzn1Picture()->isVisibleTo(plan));
    EXPECT_TRUE(plan->kznPicture()->isVisibleTo(plan));
    EXPECT_EQ(visibleMarkers(), range(1, 12));
    testing_support::chooseMenu(plan, {kzn1, QStringLiteral("Kzn")});
    EXPECT_EQ(visibleMarkers(), range(13, 27));
    EXPECT_TRUE(plan->kznPicture()->image().isNull());
}

class PlanWithBadKzn : public PlanWindow {
protected:
    void writeFiles() override
    {
        writeBitmap(dir.file(QStringLiteral("kzn1.bmp")), {1185, 498});
        // The file starts with the bitmap signature but holds no bitmap; the reader's message is
        // not fixed here, so the test checks only that it is non-empty and ends with a full stop.
        dir.write(QStringLiteral("kzn.bmp"), QByteArray("BM this is no bitmap at all"));
    }
};

TEST_F(PlanWithBadKzn, TheReadersMessageAndKzn1FullySetUp)
{
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].text.isEmpty());
    EXPECT_TRUE(seen[0].text.endsWith(QLatin1Char('.')));
    // Kzn 1 still gets its picture despite the broken Kzn file.
    EXPECT_FALSE(plan->kzn1Picture()->image().isNull());
    EXPECT_FALSE(plan->kznPicture()->isVisible());
}

} // namespace
