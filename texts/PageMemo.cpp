/*
 * Keeps a strip under the text as the viewport's bottom margin and reports where it lies.
 */
#include "texts/PageMemo.h"

namespace texts {

PageMemo::PageMemo(QWidget* parent) : QPlainTextEdit(parent)
{
}

void PageMemo::leaveRoomBelow(int height)
{
    // Skipped when unchanged, to avoid needless relayouts.
    if (viewportMargins().bottom() != height)
        setViewportMargins(0, 0, 0, height);
}

QRect PageMemo::roomBelow() const
{
    const QRect text = viewport()->geometry();
    // QRect bottom is inclusive, so the strip starts one pixel below the viewport; with no room
    // its height is 0.
    return {text.left(), text.bottom() + 1, text.width(), viewportMargins().bottom()};
}

} // namespace texts
