/*
 * Checks the print out end to end: a ui::PrintOut gets a head and foot text and a body, writes a
 * PDF, and the file is read back through readPdf and, for layout, drawn to pictures by the
 * external pdftoppm tool. The tests cover A4 portrait margins, page breaks that keep each line
 * whole on one page, printing a range of pages numbered among all of them, a path that cannot be
 * written, and replacing an older file.
 */
#include "ui/PrintOut.h"
#include "data/Failure.h"
#include "tests/support/Pdf.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using testing_support::readPdf;

// Gives count lines "wiersz 1" to "wiersz count", joined by newlines with none after the last; for
// example count 3 gives three lines.
QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("wiersz %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// The first page drawn at 72 dots per inch: one dot a point.
QImage firstPage(const QString& pdf, const QString& dir)
{
    // At 72 dpi an A4 page of 595 by 842 points becomes a picture of 595 by 842 pixels, which the
    // margin test asserts before measuring.
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdf, dir + QStringLiteral("/page")});
    // The run's outcome is not checked; if no picture is written, the loaded QImage is null and
    // the size assertion that follows fails.
    p.waitForFinished(60000);
    return QImage(dir + QStringLiteral("/page-1.png"));
}

// Where anything is drawn on the page.
QRect inked(const QImage& page)
{
    // Uniting a null rectangle with a pixel gives that pixel, so the box starts from the first
    // dark pixel; grey at 200 or lighter is not counted, which leaves out faint edge smoothing.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

// 200 lines are more than one page holds, so the margins are measured on a full page.
TEST(PrintOut, A4PortraitWithMarginsOnEverySide)
{
    testing_support::TempDir dir;
    ui::PrintOut out(QStringLiteral("Nagłówek"), QStringLiteral("stopka"));
    out.body().setPlainText(numberedLines(200));
    const QString path = dir.file(QStringLiteral("a4.pdf"));
    out.writePdf(path);
    const testing_support::PdfSeen pdf = readPdf(path);
    EXPECT_TRUE(pdf.pageSize.endsWith(QStringLiteral("(A4)"))) << pdf.pageSize.toStdString();
    // A portrait A4 page is 595 points wide, so the size text starts with its width.
    EXPECT_TRUE(pdf.pageSize.startsWith(QStringLiteral("595"))) << "portrait: " << pdf.pageSize.toStdString();
    EXPECT_GT(pdf.pages, 1);
    const QImage page = firstPage(path, dir.path());
    ASSERT_EQ(page.size(), QSize(595, 842));
    const QRect ink = inked(page);
    // Points per millimetre, about 2.835: the left margin of 20 mm is about 56.7 dots and the top
    // and bottom margins of 15 mm about 42.5, each allowed 3 dots either way.
    const double mm = 72 / 25.4;
    EXPECT_NEAR(ink.left(), 20 * mm, 3);
    // Only a lower bound on the right, because the numbered lines end well short of the right
    // margin.
    EXPECT_GE(page.width() - 1 - ink.right(), 14 * mm);
    EXPECT_NEAR(ink.top(), 15 * mm, 3);
    EXPECT_NEAR(page.height() - 1 - ink.bottom(), 15 * mm, 3);
}

// Page `n` (from 1) drawn at `dpi` dots per inch.
QImage pageImage(const QString& pdf, int n, int dpi, const QString& dir)
{
    // With -singlefile the picture gets no page number in its name, so each call overwrites
    // sheet.png; converting to RGB32 lets pixels of both PDFs be compared value for value.
    QProcess p;
    const QString number = QString::number(n);
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number, QStringLiteral("-l"), number,
             QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, dir + QStringLiteral("/sheet")});
    p.waitForFinished(60000);
    return QImage(dir + QStringLiteral("/sheet.png")).convertToFormat(QImage::Format_RGB32);
}

// The row of the foot line's rule: the lowest row inked across most of the page.
int footRule(const QImage& page)
{
    // Scans upward from the bottom edge and returns the first row where more than half the pixels
    // are dark; on a page 595 pixels wide that needs 298 of them; -1 when no row qualifies.
    for (int y = page.height() - 1; y >= 0; --y) {
        int ink = 0;
        for (int x = 0; x < page.width(); ++x)
            ink += qGray(page.pixel(x, y)) < 200;
        if (ink > page.width() / 2)
            return y;
    }
    return -1;
}

// The first row, from the top, where two pictures of one size differ; -1 for none.
int firstDifferingRow(const QImage& a, const QImage& b, int rows)
{
    // Only the rows above `rows` are compared, so the foot line and its page number, which differ
    // between the two PDFs, do not count; `b` must be at least as large as `a`, which the caller
    // asserts.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return y;
    return -1;
}

// At a page break the next page's first line leaves nothing on the page
// before it, not even its accents, and no line is on two pages: page 1
// looks, down to the foot line, as it does when the text ends where page 1
// ends.
TEST(PrintOut, EachLineIsOnOnePageAndNothingOfTheNextIsDrawnAboveTheFoot)
{
    // Capitals with diacritics reach above the usual line height, so any part of page 2's first
    // line drawn on page 1 would show; the font is fixed so both renders lay out alike.
    testing_support::TempDir dir;
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("ŻÓŁĆ ŚĄĘŹŃ wiersz %1 Żółć").arg(i);
    const auto render = [&](const QStringList& body, const QString& name) {
        ui::PrintOut out(QStringLiteral("Nagłówek"), QStringLiteral("stopka"));
        out.body().setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        out.body().setPlainText(body.join(QLatin1Char('\n')));
        const QString path = dir.file(name);
        out.writePdf(path);
        return path;
    };
    const QString whole = render(lines, QStringLiteral("cala.pdf"));
    const testing_support::PdfSeen pdf = readPdf(whole);
    ASSERT_GE(pdf.pages, 3);
    // The PDF's text has one form feed after each page; dropping empty parts removes the piece
    // after the last one, leaving one entry for each page.
    const QStringList sheets = pdf.text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(sheets.size(), pdf.pages);
    QList<int> numbers;
    QList<int> firstOf; // the first line of each page
    for (const QString& sheet : sheets) {
        const QStringList words = sheet.simplified().split(QLatin1Char(' '));
        // The number after the first "wiersz" on a sheet is that page's first line; if the sheet
        // has none, indexOf gives -1 and the word at index 0 is read, whose toInt is 0.
        firstOf << words.value(words.indexOf(QStringLiteral("wiersz")) + 1).toInt();
        // Every number after every "wiersz" on every page, in order; it must equal 1 to 150, so no
        // line is lost, repeated or reordered across a break.
        for (qsizetype at = words.indexOf(QStringLiteral("wiersz")); at >= 0;
             at = words.indexOf(QStringLiteral("wiersz"), at + 1))
            numbers << words.value(at + 1).toInt();
    }
    QList<int> once;
    for (int i = 1; i <= 150; ++i)
        once << i;
    ASSERT_EQ(numbers, once) << "each line once, in order";

    const QString firstOnly = render(lines.mid(0, firstOf[1] - 1), QStringLiteral("pierwsza.pdf"));
    ASSERT_EQ(readPdf(firstOnly).pages, 1);
    // At each resolution the foot rule must lie in the lower half, at the same row in both PDFs,
    // and every row above it must be identical.
    for (const int dpi : {72, 150, 300}) {
        const QImage page = pageImage(whole, 1, dpi, dir.path());
        const QImage alone = pageImage(firstOnly, 1, dpi, dir.path());
        ASSERT_EQ(page.size(), alone.size());
        const int rule = footRule(page);
        ASSERT_GT(rule, page.height() / 2);
        EXPECT_EQ(footRule(alone), rule);
        EXPECT_EQ(firstDifferingRow(page, alone, rule), -1) << "foot rule at " << rule << ", " << dpi << " dpi";
    }
}

// render(writer, 2, 3) draws only pages 2 and 3 but returns the count of all pages, which the
// foot's "Strona N z M" must show; 300 lines give at least 4 pages.
TEST(PrintOut, PrintsThePagesAskedForNumberedAmongAll)
{
    testing_support::TempDir dir;
    ui::PrintOut out(QStringLiteral("Nagłówek"), QString());
    out.body().setPlainText(numberedLines(300));
    const QString path = dir.file(QStringLiteral("zakres.pdf"));
    int count = 0;
    {
        // The writer lives in this block so that its destruction finishes the file before readPdf
        // opens it.
        QPdfWriter writer(path);
        writer.setPageLayout(ui::PrintOut::pageLayout());
        count = out.render(writer, 2, 3);
    }
    ASSERT_GE(count, 4);
    const testing_support::PdfSeen pdf = readPdf(path);
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Strona 2 z %1").arg(count)));
    EXPECT_TRUE(pdf.text.contains(QStringLiteral("Strona 3 z %1").arg(count)));
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("Strona 1 z")));
    EXPECT_FALSE(pdf.text.contains(QStringLiteral("wiersz 1\n")));
}

// A plain file named "plik" makes "plik/strona.pdf" a path under a file, which cannot be created;
// the failure must name the path followed by a reason, and the existing file must keep its
// content.
TEST(PrintOut, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing)
{
    testing_support::TempDir dir;
    dir.write(QStringLiteral("plik"), "nie katalog");
    ui::PrintOut out(QStringLiteral("Nagłówek"), QString());
    out.body().setPlainText(QStringLiteral("treść"));
    const QString path = dir.file(QStringLiteral("plik/strona.pdf"));
    try {
        out.writePdf(path);
        FAIL() << "written";
    } catch (const data::Failure& failure) {
        EXPECT_TRUE(
            failure.message().startsWith(QStringLiteral("Nie można zapisać pliku ") + path + QStringLiteral(": ")))
            << failure.message().toStdString();
    }
    EXPECT_EQ(dir.read(QStringLiteral("plik")), QByteArray("nie katalog"));
}

TEST(PrintOut, AnOldFileIsReplacedWhole)
{
    testing_support::TempDir dir;
    // One mebibyte of 'x', far longer than the new PDF, so any old bytes left after the new
    // content would show up as a run of x.
    dir.write(QStringLiteral("stary.pdf"), QByteArray(1 << 20, 'x'));
    ui::PrintOut out(QStringLiteral("Nagłówek"), QString());
    out.body().setPlainText(QStringLiteral("nowa treść"));
    out.writePdf(dir.file(QStringLiteral("stary.pdf")));
    const QByteArray written = dir.read(QStringLiteral("stary.pdf"));
    EXPECT_TRUE(written.startsWith("%PDF-"));
    EXPECT_FALSE(written.contains("xxxxxxxx"));
    EXPECT_TRUE(readPdf(dir.file(QStringLiteral("stary.pdf"))).text.contains(QStringLiteral("nowa treść")));
}

} // namespace
