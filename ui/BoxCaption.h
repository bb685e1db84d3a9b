#pragma once

class QMessageBox;

namespace ui {

// Makes a message box at least as wide as its caption needs in a title bar:
// the caption in bold, beside the window's icon and its buttons. A box sized
// by its text alone could cut a caption longer than the text.
void widenToCaption(QMessageBox& box);

} // namespace ui
