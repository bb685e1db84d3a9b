/*
 * Turns a UTF-8 source text into a Windows-1250 page with CRLF line ends and saves it, reporting a
 * bad line by its 1-based number and the source's file name.
 */
#include "station/tool/PageWriter.h"

#include "data/Failure.h"
#include "data/Win1250.h"
#include "station/tool/SourceErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace station {

namespace {

data::Failure pageError(const QString& source, int line, const QString& what)
{
    return SourceErrors::atLine(source, line, what);
}

} // namespace

QByteArray PageWriter::pageOf(const QString& text, const QString& source)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // A trailing newline leaves an empty last item that is no line: "a\r\nb\n" splits into "a\r",
    // "b", "" and comes out as "a\r\nb\r\n"; an empty text gives no bytes.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Only one CR at the end is taken as part of a CRLF; any other CR stops the whole page.
        if (line.contains(QLatin1Char('\r')))
            throw pageError(source, i + 1, QStringLiteral("a CR inside the line"));
        if (!data::Win1250::canEncode(line))
            throw pageError(source, i + 1, QStringLiteral("a character Windows-1250 lacks"));
        out += data::Win1250::encode(line);
        out += "\r\n";
    }
    return out;
}

void PageWriter::write(const QString& sourcePath, const QString& pagePath)
{
    QFile in(sourcePath);
    if (!in.open(QIODevice::ReadOnly))
        throw SourceErrors::cannotRead(sourcePath, in.errorString());
    const QByteArray bytes = pageOf(QString::fromUtf8(in.readAll()), QFileInfo(sourcePath).fileName());
    QSaveFile out(pagePath);
    // QSaveFile replaces the page only on commit, so a failed write leaves an earlier page as it
    // was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw SourceErrors::cannotWrite(pagePath, out.errorString());
}

} // namespace station
