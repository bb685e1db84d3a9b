/*
 * Applies the page text rules to raw bytes. split() cuts lines at CR, up to any Ctrl-Z.
 * encodingOf() chooses between Windows-1250 and UTF-8 over the same Ctrl-Z-bounded text, and
 * withoutByteOrderMark() strips the UTF-8 mark. shown() decodes one line and swaps the characters
 * the memo cannot show.
 */
#include "files/PageLines.h"

#include "data/Win1250.h"

#include <QStringDecoder>

#include <algorithm>

namespace files {

std::vector<QByteArray> PageLines::split(QByteArrayView bytes, Stop stop)
{
    const qsizetype zAt = bytes.indexOf(ctrlZ);
    const QByteArrayView text = zAt < 0 ? bytes : bytes.first(zAt);
    // Ctrl-Z is an end of text like the end of the file, and a read that
    // failed after it never happened.
    const bool cut = stop == Stop::ReadFailed && zAt < 0;

    std::vector<QByteArray> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        // The bytes a CR LF b CR c split as a, b and c: an LF right after a CR is skipped with it,
        // while a lone LF stays inside its line.
        const qsizetype crAt = text.indexOf(cr, start);
        if (crAt < 0)
            break;
        lines.push_back(text.sliced(start, crAt - start).toByteArray());
        start = crAt + 1;
        if (start < text.size() && text.at(start) == lf)
            ++start;
    }
    // A tail with no CR is a last line unless a failed read cut it short. A text ending in CR
    // leaves start at its size, so no empty line is added.
    if (start < text.size() && !cut)
        lines.push_back(text.sliced(start).toByteArray());
    return lines;
}

bool PageLines::textEnds(QByteArrayView bytes)
{
    return bytes.contains(ctrlZ);
}

namespace {
constexpr char byteOrderMark[] = "\xEF\xBB\xBF";
} // namespace

PageLines::Encoding PageLines::encodingOf(QByteArrayView bytes)
{
    const qsizetype zAt = bytes.indexOf(ctrlZ);
    const QByteArrayView text = zAt < 0 ? bytes : bytes.first(zAt);
    if (text.startsWith(QByteArrayView(byteOrderMark)))
        return Encoding::Utf8;
    const bool beyondAscii =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Plain ASCII is taken as Windows-1250 without decoding.
    if (!beyondAscii)
        return Encoding::Windows1250;
    // The text counts as UTF-8 only when every byte above 0x7F forms valid UTF-8; one stray byte
    // makes it Windows-1250.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(text); // whether it erred is known once decoded
    return utf8.hasError() ? Encoding::Windows1250 : Encoding::Utf8;
}

QByteArrayView PageLines::withoutByteOrderMark(QByteArrayView bytes)
{
    const QByteArrayView mark(byteOrderMark);
    return bytes.startsWith(mark) ? bytes.sliced(mark.size()) : bytes;
}

QString PageLines::shown(QByteArrayView line, Encoding encoding)
{
    QString out =
        encoding == Encoding::Utf8 ? QString::fromUtf8(line) : data::Win1250::decode(line.data(), line.size());
    // Tab is kept. Every other C0 code, DEL, the 0x80 to 0x9F range and the two Unicode line
    // separators are replaced, so the memo shows a mark instead of breaking or dropping the line.
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != u'\t')
            c = QChar(char16_t(0x2400 + u)); // the Control Pictures block: ␊ for LF
        else if (u == 0x7F)
            c = QChar(char16_t(0x2421));
        else if ((u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            c = QChar(QChar::ReplacementCharacter); // unassigned in Windows-1250; UTF-8's line breaks
    }
    return out;
}

} // namespace files
