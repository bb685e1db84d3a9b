#include "tests/texts/TextsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <linux/capability.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <unistd.h>

namespace texts_testing {

QStringList memoLines(const QPlainTextEdit* memo)
{
    QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {
bool drawnIn(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}
} // namespace

MemoView memoView(const QPlainTextEdit* memo)
{
    const QImage drawn = memo->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPalette& p = memo->palette();
    MemoView view;
    // A memo without the focus draws its selection in the inactive colours.
    view.selectionDrawn = drawnIn(drawn, p.color(QPalette::Active, QPalette::Highlight))
        || drawnIn(drawn, p.color(QPalette::Inactive, QPalette::Highlight));
    view.topLine = memo->cursorForPosition(QPoint(0, 0)).block().text();
    view.caret = memo->textCursor().position();
    return view;
}

std::ostream& operator<<(std::ostream& out, const MemoView& view)
{
    return out << "{selection drawn " << view.selectionDrawn << ", top line \"" << view.topLine.toStdString()
               << "\", caret at " << view.caret << "}";
}

int openDescriptorsOf(const QString& path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    int count = 0;
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)) == target)
            ++count;
    }
    return count;
}

struct WithoutFileOverride::Saved {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

WithoutFileOverride::WithoutFileOverride() : saved_(new Saved)
{
    if (syscall(SYS_capget, &saved_->header, saved_->data) != 0) {
        delete saved_;
        throw std::runtime_error("capget failed");
    }
    Saved lowered = *saved_;
    lowered.data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    if (syscall(SYS_capset, &lowered.header, lowered.data) != 0) {
        delete saved_;
        throw std::runtime_error("capset failed");
    }
}

WithoutFileOverride::~WithoutFileOverride()
{
    syscall(SYS_capset, &saved_->header, saved_->data);
    delete saved_;
}

} // namespace texts_testing
