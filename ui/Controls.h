#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

// The stock glyphs of the classic bitmap buttons.
enum class Glyph { None, Ok, Cancel, Close, Ignore, Help };

// Small factories for the plain controls the windows place at fixed spots.
// A label from makeLabel is sized to its text, a button's glyph set, when it
// is first shown (FirstShow).
QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QPoint at);
// Sizes a label to its text, in the font it has when it is first shown.
void sizeToText(QLabel* label);
QLabel* makeFixedLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& geometry);
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                        Glyph glyph = Glyph::None);

} // namespace ui
