/*
 * Checks the static helpers of files::PageLines that turn a page file's raw bytes into shown text.
 * split cuts bytes into lines and stops at Ctrl-Z or at a failed read, encodingOf chooses between
 * Windows-1250 and UTF-8, withoutByteOrderMark drops a leading mark, and shown maps bytes to
 * display characters. Each test runs a table of cases through one helper and streams the case's
 * description into the failure message, so a broken rule is named.
 */
#include "files/PageLines.h"

#include <gtest/gtest.h>

namespace {

using files::PageLines;
using Stop = files::PageLines::Stop;

// One split case: the rule it checks, the bytes read, the lines expected, and how reading ended.
struct SplitCase {
    const char* rule;
    QByteArray bytes;
    std::vector<QByteArray> lines;
    // ReadFailed means the bytes are only what came before a read error. The last five cases show
    // that split then keeps a line only when its end was seen before the failure or before a
    // Ctrl-Z.
    Stop stop = Stop::EndOfFile;
};

// Builds from a pointer and a length so NUL bytes inside stay in the array; built from a plain C
// string, the array would end at the first NUL.
QByteArray b(const char* s, qsizetype n)
{
    return QByteArray(s, n);
}

TEST(PageLines, SplitsByTheLineRules)
{
    // The case expects this line back whole, not cut into pieces of some buffer size.
    const QByteArray longLine(1000, 'x');
    const SplitCase cases[] = {
        {"CR LF ends a line", "ab\r\ncd\r\nef", {"ab", "cd", "ef"}},
        {"a final CR LF adds no empty line", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"a last line without a line end is a line", "ab\r\ncd", {"ab", "cd"}},
        {"a lone CR ends a line", "ab\rcd\ref", {"ab", "cd", "ef"}},
        {"a final lone CR adds no empty line", "ab\r", {"ab"}},
        {"CR CR LF: an empty line, then the LF belongs to the second CR", "ab\r\r\ncd", {"ab", "", "cd"}},
        {"a lone LF stays in its line", "ab\ncd\nef\r\ngh", {"ab\ncd\nef", "gh"}},
        {"LF CR: the LF stays, the CR ends the line", "ab\n\rcd", {"ab\n", "cd"}},
        {"an LF first in the file stays", "\nab", {"\nab"}},
        {"blank lines are lines", "ab\r\n\r\n\r\ncd\r\n", {"ab", "", "", "cd"}},
        {"a file of one line end is one empty line", "\r\n", {""}},
        {"an empty file has no lines", "", {}},
        {"Ctrl-Z mid-line ends the text there",
         "ab\r\ncd\x1a"
         "ef\r\ngh",
         {"ab", "cd"}},
        {"Ctrl-Z at the start of a line adds no line",
         "ab\r\n\x1a"
         "cd",
         {"ab"}},
        {"Ctrl-Z between CR and LF", "ab\r\x1a\ncd", {"ab"}},
        {"Ctrl-Z first: no text",
         "\x1a"
         "ab\r\n",
         {}},
        {"a 1000-character line is read whole", longLine + "\r\nz", {longLine, "z"}},
        {"NUL and high bytes are text", b("a\0\xb9\r\n", 5), {b("a\0\xb9", 3)}},
        {"a failed read drops the line it was in", "ab\r\ncd", {"ab"}, Stop::ReadFailed},
        {"a failed read right after a line end loses nothing", "ab\r\ncd\r\n", {"ab", "cd"}, Stop::ReadFailed},
        {"a failed read after a lone CR keeps that line", "ab\r", {"ab"}, Stop::ReadFailed},
        {"a failed read before any line end shows nothing", "abc", {}, Stop::ReadFailed},
        {"a read that failed after Ctrl-Z never mattered", "ab\r\ncd\x1a", {"ab", "cd"}, Stop::ReadFailed},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(files::PageLines::split(c.bytes, c.stop), c.lines) << c.rule;
}

TEST(PageLines, ShowsWindows1250ByteForByte)
{
    // Cases for shown with its default Windows-1250 reading. Control codes are expected as the
    // Unicode Control Pictures, U+2400 plus the code with DEL at U+2421, so nothing invisible
    // reaches the display; tab is the exception.
    const struct {
        const char* what;
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"small Polish letters", "za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1", QStringLiteral("zażółć gęślą jaźń")},
        {"capital Polish letters", "\xa5\xc6\xca\xa3\xd1\xd3\x8c\x8f\xaf", QStringLiteral("ĄĆĘŁŃÓŚŹŻ")},
        {"a tab stays a tab", "a\tb", QStringLiteral("a\tb")},
        {"a line feed shows as a sign, not a break", "a\nb", QStringLiteral("a\u240Ab")},
        {"other control codes show as their signs", b("\0\x07\x1b\x7f", 4), QStringLiteral("\u2400\u2407\u241B\u2421")},
        {"unassigned codes show as the replacement sign", "\x81\x83\x88\x90\x98",
         QString(5, QChar::ReplacementCharacter)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::PageLines::shown(c.bytes), c.shown) << c.what;
}

TEST(PageLines, AModernEditorsUtf8PageIsReadAsUtf8)
{
    using Encoding = files::PageLines::Encoding;
    // The rules the cases pin down: a leading byte order mark chooses UTF-8, even when the bytes
    // after it are no UTF-8. Otherwise UTF-8 is chosen only when the text holds a well-formed
    // multi-byte sequence and no malformed one. Pure ASCII, a cut or overlong sequence, or one
    // stray Windows-1250 byte keep Windows-1250. Bytes after Ctrl-Z are not looked at, and empty
    // text is Windows-1250.
    const struct {
        const char* what;
        QByteArray bytes;
        Encoding encoding;
    } cases[] = {
        {"Polish letters in Windows-1250",
         "\xa3\xb9"
         "czno\x9c\xe6 za\xbf\xf3\xb3\xe6\r\n",
         Encoding::Windows1250},
        {"Polish letters in UTF-8",
         "\xc5\x81\xc4\x85"
         "czno\xc5\x9b\xc4\x87\r\n",
         Encoding::Utf8},
        {"ASCII only", "EOT-510210\r\n", Encoding::Windows1250},
        {"a byte order mark before ASCII",
         "\xef\xbb\xbf"
         "EOT\r\n",
         Encoding::Utf8},
        {"a byte order mark before bytes that are no UTF-8", "\xef\xbb\xbf\xb9\r\n", Encoding::Utf8},
        {"UTF-8 letters and one Windows-1250 letter", "\xc4\x85 \xb9\r\n", Encoding::Windows1250},
        {"a UTF-8 letter cut at the end", "ab\xc4", Encoding::Windows1250},
        {"an overlong form of a slash", "a\xc0\xaf", Encoding::Windows1250},
        {"a UTF-8 letter before Ctrl-Z, Windows-1250 after it", "\xc4\x85\x1a\xb9", Encoding::Utf8},
        {"no text", "", Encoding::Windows1250},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::PageLines::encodingOf(c.bytes), c.encoding) << c.what;

    EXPECT_EQ(files::PageLines::shown("\xc5\x81\xc4\x85"
                                      "czno\xc5\x9b\xc4\x87",
                                      Encoding::Utf8),
              QStringLiteral("Łączność"));
    // In UTF-8 an LF still shows as its sign, while the line separator U+2028 and NEL U+0085
    // become the replacement character, so no decoded character breaks the shown line.
    EXPECT_EQ(files::PageLines::shown("a\nb\xe2\x80\xa8"
                                      "c\xc2\x85",
                                      Encoding::Utf8),
              QStringLiteral("a\u240Ab\uFFFDc\uFFFD"))
        << "line breaks and control codes of UTF-8 show as signs";
    EXPECT_EQ(files::PageLines::shown("a\xb9", Encoding::Utf8), QStringLiteral("a\uFFFD")) << "a byte that is no UTF-8";
    // The three mark bytes are dropped; input without them comes back unchanged.
    EXPECT_EQ(files::PageLines::withoutByteOrderMark("\xef\xbb\xbf"
                                                     "abc"),
              QByteArrayView("abc"));
    EXPECT_EQ(files::PageLines::withoutByteOrderMark("abc"), QByteArrayView("abc"));
}

TEST(PageLines, EveryByteIsOneShownCharacterAndNoneBreaksTheLine)
{
    // All 256 byte values in order, so index i of the shown string stands for byte i.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    const QString shown = files::PageLines::shown(all);
    ASSERT_EQ(shown.size(), 256);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        // Line and paragraph separators count along with controls because either would break a
        // displayed line; tab is the one character allowed through.
        const bool control = c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph;
        EXPECT_TRUE(!control || c == QLatin1Char('\t')) << "byte " << i;
    }
}

} // namespace
