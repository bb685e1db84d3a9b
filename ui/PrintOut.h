#pragma once

#include <QPageLayout>
#include <QString>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QTextDocument;
class QWidget;

namespace ui {

class PrinterModule;

// A text put on paper: A4 portrait, the heading over every page, the foot
// line and "Strona n z N" under it. The body flows over as many pages as it
// needs; lines too long for the page wrap.
class PrintOut {
public:
    PrintOut(QString heading, QString foot);
    ~PrintOut();
    PrintOut(const PrintOut&) = delete;
    PrintOut& operator=(const PrintOut&) = delete;

    QTextDocument& body() { return *body_; }

    // The print dialog, with the system's printers and printing to a file;
    // then the pages on the printer chosen.
    void print(QWidget* parent, const PrinterModule& printers);
    // The file chooser, then the PDF.
    void savePdf(QWidget* parent, const QString& suggestedPath);
    // The PDF, written whole or not at all.
    void writePdf(const QString& path);
    // Lays the body out on the device's pages and paints pages `from` to
    // `to` (from 1; 0 for all); gives the number of pages of the body.
    int render(QPagedPaintDevice& device, int from = 0, int to = 0);

    static QPageLayout pageLayout();

private:
    void paintEdges(QPainter& painter, const QRectF& page, int number, int count) const;

    QString heading_;
    QString foot_;
    std::unique_ptr<QTextDocument> body_;
};

} // namespace ui
