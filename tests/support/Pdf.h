#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace testing_support {

// A PDF read back by poppler's tools, as a person's viewer would show it.
struct PdfSeen {
    QString text; // pdftotext's reading, pages split by form feeds
    int pages = 0;
    QString pageSize;  // pdfinfo's, for example "595.276 x 841.89 pts (A4)"
    QStringList fonts; // pdffonts' rows: name, type, embedded...
    bool allEmbedded = false;
};
PdfSeen readPdf(const QString& path);

// Answers a file chooser with `path`, as typing the name and pressing Save does.
void saveAs(QWidget* modal, const QString& path);
// Answers the print dialog by printing to the PDF file `path`.
void printToFile(QWidget* modal, const QString& path);

} // namespace testing_support
