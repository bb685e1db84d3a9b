/*
 * Prints, or saves as PDF, a text document framed by a heading, a foot line and a page number.
 * Both paths end in render, which lays the body out on the device, splits its lines by page and
 * paints each chosen page's edges and lines. print takes its device from the printer module's
 * dialog; writePdf renders into a QPdfWriter over a QSaveFile, so a failed write leaves no partial
 * file. Failures are thrown as UiErrors.
 */
#include "ui/PrintOut.h"

#include "ui/PrinterModule.h"
#include "ui/UiErrors.h"

#include <QAbstractTextDocumentLayout>
#include <QFileDialog>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <vector>

namespace ui {

namespace {
const QString creator = QStringLiteral("OBWODNIK");
constexpr qreal edgePoints = 8;

QFont edgeFont(const QTextDocument& body)
{
    // Starts from the body's font so the edges share its family; bold is cleared.
    QFont font = body.defaultFont();
    font.setPointSizeF(edgePoints);
    font.setBold(false);
    return font;
}

// One line of the laid-out body, where its block lies in the body.
struct BodyLine {
    QTextLine line;
    QPointF blockAt;
};

// The body's lines page by page. The layout moves a line that would cross
// a page's end to the next page, so the middle of a line tells its page.
// Each page draws only its own lines: drawing the layout clipped to a page
// also drew the next page's first line, whose accents reach above its top
// and showed above the foot, and whose text a PDF reader found on both pages.
std::vector<std::vector<BodyLine>> linesByPage(const QTextDocument& body, qreal pageHeight, int count)
{
    // At least one page, so an empty body still has a page to paint.
    std::vector<std::vector<BodyLine>> pages(size_t(std::max(count, 1)));
    for (QTextBlock block = body.begin(); block.isValid(); block = block.next()) {
        const QPointF blockAt = body.documentLayout()->blockBoundingRect(block).topLeft();
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qreal middle = blockAt.y() + line.y() + line.height() / 2;
            // Clamped to the pages that exist: a middle at 1500 on pages 700 high gives index 2,
            // which with a count of 2 becomes the last page, index 1.
            const auto page = size_t(std::clamp(int(middle / pageHeight), 0, int(pages.size()) - 1));
            pages[page].push_back({line, blockAt});
        }
    }
    return pages;
}
} // namespace

PrintOut::PrintOut(QString heading, QString foot)
    : heading_(std::move(heading)),
      foot_(std::move(foot)),
      body_(std::make_unique<QTextDocument>())
{
    body_->setDocumentMargin(0);
    QTextOption wrap = body_->defaultTextOption();
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    body_->setDefaultTextOption(wrap);
}

PrintOut::~PrintOut() = default;

QPageLayout PrintOut::pageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 15, 15, 15),
                       QPageLayout::Millimeter);
}

void PrintOut::print(QWidget* parent, const PrinterModule& printers)
{
    const std::optional<PrinterModule::Picked> picked = printers.pick(parent, {pageLayout(), heading_, creator});
    if (picked)
        render(*picked->device, picked->from, picked->to);
}

void PrintOut::savePdf(QWidget* parent, const QString& suggestedPath)
{
    QFileDialog dialog(parent, QStringLiteral("Zapisz jako PDF"), suggestedPath,
                       QStringLiteral("Dokument PDF (*.pdf)"));
    dialog.setObjectName(QStringLiteral("pdfFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    writePdf(dialog.selectedFiles().constFirst());
}

void PrintOut::writePdf(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw UiErrors::cannotSave(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayout());
        writer.setTitle(heading_);
        writer.setCreator(creator);
        render(writer);
    }
    // commit replaces the target only now; an exception thrown earlier leaves the temporary
    // uncommitted.
    if (!file.commit())
        throw UiErrors::cannotSave(path, file.errorString());
}

int PrintOut::render(QPagedPaintDevice& device, int from, int to)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw UiErrors::cannotStartPrint();
    // Page coordinates start at the printable rectangle's top-left, in device pixels at its
    // logical DPI.
    const QRectF page(QPointF(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    // Heading and foot bands each take two edge-font lines; the body area lies between them.
    const qreal edge = QFontMetricsF(edgeFont(*body_), &device).height() * 2;
    const QRectF area(0, edge, page.width(), page.height() - 2 * edge);

    // Laid out with the device's metrics, so the page count and line positions match what is
    // painted.
    body_->documentLayout()->setPaintDevice(&device);
    body_->setPageSize(area.size());
    const int count = body_->pageCount();
    const std::vector<std::vector<BodyLine>> lines = linesByPage(*body_, area.height(), count);
    // Example with 5 pages: from 3 to 9 paints 3 to 5; from 0 paints 1 to 5; a `to` below `from`
    // paints only page `from`.
    const int first = from > 0 ? std::min(from, count) : 1;
    const int last = to > 0 ? std::clamp(to, first, count) : count;
    for (int n = first; n <= last; ++n) {
        // The first page is already open after begin; each later one needs newPage.
        if (n > first && !device.newPage())
            throw UiErrors::cannotStartPage();
        paintEdges(painter, page, n, count);
        painter.save();
        // Nothing below the text area; a first line's accents may reach
        // above it, under the heading's rule.
        painter.setClipRect(QRectF(0, 0, page.width(), area.bottom()));
        painter.setPen(QPen(Qt::black, 0));
        // Shifts the body so the lines of page n, laid out from y = (n-1) times the area height,
        // land at the area's top.
        const QPointF pageAt(area.left(), area.top() - (n - 1) * area.height());
        for (const BodyLine& l : lines[size_t(n - 1)])
            l.line.draw(&painter, pageAt + l.blockAt);
        painter.restore();
    }
    if (!painter.end())
        throw UiErrors::printFailed();
    return count;
}

void PrintOut::paintEdges(QPainter& painter, const QRectF& page, int number, int count) const
{
    const QFont font = edgeFont(*body_);
    const qreal line = QFontMetricsF(font, painter.device()).height();
    painter.save();
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 0));
    const QRectF head(0, 0, page.width(), line);
    painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, heading_);
    // The heading's rule is 0.3 lines below its box; the foot's rule sits 0.3 lines above its box.
    painter.drawLine(QPointF(0, line * 1.3), QPointF(page.width(), line * 1.3));
    const QRectF foot(0, page.height() - line, page.width(), line);
    painter.drawLine(QPointF(0, foot.top() - line * 0.3), QPointF(page.width(), foot.top() - line * 0.3));
    painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, foot_);
    painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Strona %1 z %2").arg(number).arg(count));
    painter.restore();
}

} // namespace ui
