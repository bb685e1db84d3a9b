#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace files {

// The text rules of a page file, over its bytes, with no file in sight.
// A line ends at CR, and an LF right after that CR belongs to the end; a
// lone LF stays in its line. Ctrl-Z ends the text. A last line without an
// end is still a line, and an end right before the end of the text adds no
// empty line. Lines have no length limit.
class PageLines {
public:
    // Where the bytes stop. A read that failed leaves its unfinished last
    // line unread: only lines whose end was reached count.
    enum class Stop { EndOfFile, ReadFailed };

    static std::vector<QByteArray> split(QByteArrayView bytes, Stop stop = Stop::EndOfFile);
    // True once the bytes hold a Ctrl-Z: nothing after it is ever needed.
    static bool textEnds(QByteArrayView bytes);

    // Pages are Windows-1250. A page saved by a modern editor is UTF-8: its
    // text (up to a Ctrl-Z) starts with UTF-8's byte order mark, or is valid
    // UTF-8 holding characters beyond ASCII, which Polish Windows-1250 text
    // never is in practice.
    enum class Encoding { Windows1250, Utf8 };
    static Encoding encodingOf(QByteArrayView bytes);
    // The bytes without a UTF-8 byte order mark at their start.
    static QByteArrayView withoutByteOrderMark(QByteArrayView bytes);

    // A line as the memo shows it: in Windows-1250 one character per byte;
    // characters the memo cannot show as themselves (line feeds and other
    // control codes but tab, codes Windows-1250 leaves unassigned, bytes
    // that are no UTF-8 in a UTF-8 page) get a visible stand-in instead of
    // being lost or breaking the line.
    static QString shown(QByteArrayView line, Encoding encoding = Encoding::Windows1250);

    static constexpr char cr = '\r';
    static constexpr char lf = '\n';
    static constexpr char ctrlZ = '\x1a';
};

} // namespace files
