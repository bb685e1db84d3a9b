/*
 * Factories for labels, edits and buttons placed at fixed spots, each named by its object name.
 * Work that depends on the font or style the control has when first shown, namely a label's size
 * and a button's icon, is put off to FirstShow.
 */
#include "ui/Controls.h"

#include "ui/FirstShow.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

namespace ui {

namespace {
// The help kind's question mark; the style's own help icon needs an icon
// theme that a plain desktop may not have.
QIcon helpGlyph()
{
    // The help glyph is a 16 by 16 transparent pixmap holding a yellow disc with a dark blue
    // outline and a bold question mark in the middle.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(255, 255, 0));
    // The half-pixel offset puts the one-pixel outline on pixel centres, so antialiasing keeps it
    // sharp.
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pixmap);
}
} // namespace

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QPoint at)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(at);
    sizeToText(label);
    return label;
}

void sizeToText(QLabel* label)
{
    // adjustSize runs at first show, so the size fits the font the label has by then, not the one
    // it has now.
    FirstShow::run(label, [label] { label->adjustSize(); });
}

QLabel* makeFixedLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry, Glyph glyph)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // Without this the button could become a dialog's default when it gets focus, and Enter would
    // press it.
    button->setAutoDefault(false);
    // SP_CustomBase stands for no stock pixmap and is checked below.
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (glyph) {
    case Glyph::Ok: pixmap = QStyle::SP_DialogOkButton; break;
    case Glyph::Cancel: pixmap = QStyle::SP_DialogCancelButton; break;
    case Glyph::Close: pixmap = QStyle::SP_DialogCloseButton; break;
    case Glyph::Ignore: pixmap = QStyle::SP_DialogDiscardButton; break;
    // Help returns early: its icon is drawn here, not taken from the style.
    case Glyph::Help: FirstShow::run(button, [button] { button->setIcon(helpGlyph()); }); return button;
    case Glyph::None: break;
    }
    if (pixmap != QStyle::SP_CustomBase)
        FirstShow::run(button, [button, pixmap] { button->setIcon(button->style()->standardIcon(pixmap)); });
    return button;
}

} // namespace ui
