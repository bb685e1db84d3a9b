/*
 * Reads a PDF back through poppler's command-line tools and answers the dialogs that produce one.
 * readPdf runs pdftotext, pdfinfo and pdffonts in turn through run, then fills a PdfSeen from
 * their text output. saveAs and printToFile take the modal as a withModals responder does. Each
 * sets the dialog's fields and accepts it, throwing when the modal is not the expected kind.
 */
#include "tests/support/Pdf.h"

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>

#include <stdexcept>

namespace testing_support {

namespace {
QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // Waits at most 60 s; a timeout, a crash or a non-zero exit throws with the tool's error
    // output, so a missing tool fails the test rather than yielding empty text.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed: " + p.readAllStandardError().toStdString());
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

PdfSeen readPdf(const QString& path)
{
    PdfSeen seen;
    seen.text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    for (const QString& line : run(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'))) {
        // mid(6) drops the "Pages:" label; a value that is not a number gives 0.
        if (line.startsWith(QLatin1String("Pages:")))
            seen.pages = line.mid(6).trimmed().toInt();
        // mid(10) drops "Page size:", leaving for example "595.276 x 841.89 pts (A4)".
        if (line.startsWith(QLatin1String("Page size:")))
            seen.pageSize = line.mid(10).trimmed();
    }
    // name type encoding emb sub uni object ID: two heading lines first.
    QStringList rows = run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    rows = rows.mid(2);
    seen.fonts = rows;
    // Starts true only when there are font rows, so a PDF without fonts does not count as fully
    // embedded.
    seen.allEmbedded = !rows.isEmpty();
    for (const QString& row : rows) {
        // Counting from the end keeps two-word names, such as "Type 1C" or "CID TrueType", from
        // shifting the column. In a row ending "yes yes yes 8 0", size-5 picks the first "yes".
        const QStringList cells = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The embedded column stands fifth from the end.
        if (cells.size() < 6 || cells.at(cells.size() - 5) != QLatin1String("yes"))
            seen.allEmbedded = false;
    }
    return seen;
}

void saveAs(QWidget* modal, const QString& path)
{
    auto* chooser = qobject_cast<QFileDialog*>(modal);
    if (!chooser)
        throw std::runtime_error("not a file chooser: " + modal->objectName().toStdString());
    chooser->selectFile(path);
    static_cast<QDialog*>(chooser)->accept(); // as Save does
}

void printToFile(QWidget* modal, const QString& path)
{
    auto* dialog = qobject_cast<QPrintDialog*>(modal);
    if (!dialog)
        throw std::runtime_error("not a print dialog: " + modal->objectName().toStdString());
    // Finds the printer list and the file field by object name inside Qt's dialog; throws when
    // either is absent.
    auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!printers || !file)
        throw std::runtime_error("the print dialog has no printer list or file name");
    // The last entry is Qt's "Print to File (PDF)".
    printers->setCurrentIndex(printers->count() - 1);
    // Setting the text is enough; no file chooser is opened.
    file->setText(path);
    static_cast<QDialog*>(dialog)->accept(); // as Print does
}

} // namespace testing_support
