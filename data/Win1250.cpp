/*
 * Converts between text and Windows-1250 bytes through CodePage. encode writes the runs of
 * characters the page can take and one '?' for each character it cannot. canEncode checks by a
 * round trip, because each '?' decodes to '?' and not to the lost character.
 */
#include "data/Win1250.h"

#include "data/CodePage.h"

namespace data {

void Win1250::decodeInto(QString& out, const char* bytes, qsizetype size)
{
    CodePage::windows1250().decodeInto(out, bytes, size);
}

QString Win1250::decode(const char* bytes, qsizetype size)
{
    QString out;
    decodeInto(out, bytes, size);
    return out;
}

QByteArray Win1250::encode(const QString& text)
{
    const CodePage page = CodePage::windows1250();
    QByteArray out;
    out.reserve(text.size());
    QStringView rest(text);
    while (!rest.isEmpty()) {
        // A negative result means the rest of the text can be encoded in full.
        const qsizetype bad = page.unencodable(rest);
        const QStringView good = bad < 0 ? rest : rest.first(bad);
        out += *page.encode(good);
        if (bad < 0)
            break;
        out += '?';
        // A character outside the 16-bit plane is one '?', as a whole.
        const qsizetype width = rest[bad].isHighSurrogate() && bad + 1 < rest.size() ? 2 : 1;
        rest = rest.sliced(bad + width);
    }
    return out;
}

bool Win1250::canEncode(const QString& text)
{
    return decode(encode(text)) == text;
}

} // namespace data
