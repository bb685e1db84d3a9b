/*
 * Helpers that read back a plain text edit for the viewer tests: its lines, and a snapshot of what
 * its viewport shows. The snapshot is a grab of the viewport, its top line and its caret, and it
 * can be printed so gtest shows it when a comparison fails.
 */
#include "tests/texts/TextsTestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace texts_testing {

QStringList memoLines(const QPlainTextEdit* memo)
{
    QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    // The split leaves an empty last element after a final line end, so "a\nb\n" gives a, b and an
    // empty string, and the empty one is dropped. An empty memo splits to one empty string, which
    // is dropped too, so it has no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {
// Looks for an exact colour match over every pixel and stops at the first hit, so a view without
// that colour costs a full scan.
bool drawnIn(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}
} // namespace

MemoView memoView(const QPlainTextEdit* memo)
{
    // Converted to one known format before the pixel scan compares colours.
    const QImage drawn = memo->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPalette& p = memo->palette();
    MemoView view;
    // A memo without the focus draws its selection in the inactive colours.
    view.selectionDrawn = drawnIn(drawn, p.color(QPalette::Active, QPalette::Highlight))
        || drawnIn(drawn, p.color(QPalette::Inactive, QPalette::Highlight));
    // The block under the viewport's top-left corner is the line at the top, whatever the scroll.
    view.topLine = memo->cursorForPosition(QPoint(0, 0)).block().text();
    view.caret = memo->textCursor().position();
    return view;
}

std::ostream& operator<<(std::ostream& out, const MemoView& view)
{
    return out << "{selection drawn " << view.selectionDrawn << ", top line \"" << view.topLine.toStdString()
               << "\", caret at " << view.caret << "}";
}

} // namespace texts_testing
