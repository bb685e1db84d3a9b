#pragma once

#include <QPlainTextEdit>

namespace texts {

// The memo a text window shows a page in. Its text can leave room at its
// bottom, inside its frame, for a control laid over it (the find bar's hit
// list): the lines then scroll within what is left, so none is hidden under
// that control.
class PageMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PageMemo(QWidget* parent = nullptr);

    // Room of `height` pixels under the text; 0 gives it back.
    void leaveRoomBelow(int height);
    // Where the room lies, in the memo's coordinates: under the text, beside
    // the vertical scroll bar.
    QRect roomBelow() const;
};

} // namespace texts
