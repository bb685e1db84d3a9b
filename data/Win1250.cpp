#include "data/Win1250.h"

#include "data/CodePage.h"

#include <QStringEncoder>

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
    QStringEncoder encoder("windows-1250", QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

bool Win1250::canEncode(const QString& text)
{
    return decode(encode(text)) == text;
}

} // namespace data
