/*
 * Checks the about box as a person meets it. It checks the title, the program's caption, and OK as
 * the focused default button. Enter, keypad Enter and a click on OK must each hide it, and showing
 * it again must show the same labels. The comment label's exact rectangle and wrapping are
 * checked, and Esc must leave the box open. A last test checks the program icon's 32 and 16 pixel
 * pictures, their palette of at most 16 colours and two sample pixels of each.
 */
#include "texts/AboutBox.h"
#include "texts/ProgramIcon.h"
#include "ui/FormPlacement.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::showForm(&about);
        QApplication::setActiveWindow(&about);
        // ASSERT stops the test if the box does not become active within QTest's wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    }

    QPushButton* ok() const { return about.findChild<QPushButton*>(QStringLiteral("OKButton")); }
    // Every label's text in findChildren order, so two readings compare equal only if the same
    // labels hold the same texts.
    QStringList captions() const
    {
        QStringList out;
        for (const QLabel* label : about.findChildren<QLabel*>())
            out << label->text();
        return out;
    }

    texts::AboutBox about;
};

TEST_F(AboutBoxTest, NamesTheProgramWithOkFocused)
{
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Informacja o programie"));
    EXPECT_TRUE(captions().contains(QStringLiteral("OBWODNIK")));
    EXPECT_EQ(QApplication::focusWidget(), ok());
    EXPECT_TRUE(ok()->isDefault());
}

TEST_F(AboutBoxTest, EnterOrOkHidesItAndItComesBackTheSame)
{
    const QStringList shown = captions();
    const struct {
        const char* how;
        std::function<void()> act;
    } ways[] = {
        {"Enter", [this] { QTest::keyClick(&about, Qt::Key_Return); }},
        {"Enter on the keypad", [this] { QTest::keyClick(&about, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"OK", [this] { QTest::mouseClick(ok(), Qt::LeftButton); }},
    };
    // Each way shows the box afresh and puts focus on OK, so what one way did to focus does not
    // carry into the next.
    for (const auto& way : ways) {
        ui::showForm(&about);
        QApplication::setActiveWindow(&about);
        ok()->setFocus();
        way.act();
        // Hiding may go through the event loop, hence the wait of up to 2 s.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !about.isVisible(); }, 2000)) << way.how;
        ui::showForm(&about);
        EXPECT_EQ(captions(), shown) << way.how;
    }
}

TEST_F(AboutBoxTest, TheCommentWrapsInItsDesignedBox)
{
    const QLabel* comments = about.findChild<QLabel*>(QStringLiteral("Comments"));
    ASSERT_NE(comments, nullptr);
    // The exact rectangle, in the box's own pixels.
    EXPECT_EQ(comments->geometry(), QRect(52, 94, 167, 39));
    EXPECT_TRUE(comments->wordWrap());
}

TEST_F(AboutBoxTest, EscapeDoesNotCloseIt)
{
    QTest::keyClick(&about, Qt::Key_Escape);
    // Gives a close 50 ms to happen before checking that it did not.
    QTest::qWait(50);
    EXPECT_TRUE(about.isVisible());
}

TEST(ProgramIcon, HasALargeAndASmallPictureInSixteenColours)
{
    // availableSizes must list both 32 and 16; image() is then checked at each size.
    const QIcon icon = texts::ProgramIcon::icon();
    EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
    EXPECT_TRUE(icon.availableSizes().contains(QSize(16, 16)));
    // With integer division, size 32 checks grey at (5, 24) and black at (16, 17). Size 16 checks
    // (3, 12) and (8, 8).
    for (int size : {32, 16}) {
        const QImage image = texts::ProgramIcon::image(size);
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_LE(image.colorCount(), 16);
        // Grey panel: the middle of the top rows and the corners of the lower half are grey.
        EXPECT_EQ(image.pixel(size / 8 + 1, size * 3 / 4), qRgb(192, 192, 192)) << size;
        // Black dot in the lower half, in the middle.
        EXPECT_EQ(image.pixel(size / 2, size * 17 / 32), qRgb(0, 0, 0)) << size;
    }
}

} // namespace
