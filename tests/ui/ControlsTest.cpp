#include "ui/Controls.h"
#include "ui/WinFont.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A hidden window measures nothing; what its controls look like is settled
// when it is first shown, in the fonts they have then.
TEST(Controls, ALabelIsSizedToItsTextAndAButtonGetsItsGlyphWhenFirstShown)
{
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QLabel* label = ui::makeLabel(panel, "Label1", QStringLiteral("Częstotliwość"), QPoint(20, 30));
    label->setFont(ui::winFont(QStringLiteral("Arial"), 19, true)); // set after it was made
    const struct {
        ui::Glyph glyph;
        bool hasIcon;
    } glyphs[] = {{ui::Glyph::None, false}, {ui::Glyph::Ok, true},     {ui::Glyph::Cancel, true},
                  {ui::Glyph::Close, true}, {ui::Glyph::Ignore, true}, {ui::Glyph::Help, true}};
    std::vector<QPushButton*> buttons;
    for (const auto& g : glyphs)
        buttons.push_back(ui::makeButton(panel, "Button", QStringLiteral("OK"), QRect(0, 0, 80, 25), g.glyph));

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(label->pos(), QPoint(20, 30));
    EXPECT_EQ(label->size(), label->sizeHint());
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(!buttons[i]->icon().isNull(), glyphs[i].hasIcon) << i;

    // On a window already shown, at once.
    QLabel* late = ui::makeLabel(panel, "Label2", QStringLiteral("szt."), QPoint(0, 0));
    late->show();
    EXPECT_EQ(late->size(), late->sizeHint());
}

} // namespace
