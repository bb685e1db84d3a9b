#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

class QPlainTextEdit;

namespace texts_testing {

// The lines a memo shows: its text cut at line ends, without the empty
// line that the last line end leaves after it.
QStringList memoLines(const QPlainTextEdit* memo);

// What a person sees of a memo's view: whether any of it is drawn in the
// selection's colours, the line at the top, and where the caret stands.
struct MemoView {
    bool selectionDrawn = false;
    QString topLine;
    int caret = 0;

    // A page as it must look right after it went in.
    static MemoView fresh(const QString& firstLine) { return {false, firstLine, 0}; }
    bool operator==(const MemoView&) const = default;
};
std::ostream& operator<<(std::ostream& out, const MemoView& view);
MemoView memoView(const QPlainTextEdit* memo);

// How many descriptors of this process have `path` open.
int openDescriptorsOf(const QString& path);

// While it lives, this thread has lost root's power to read and search any
// file whatever its permissions, so a file without read permission cannot
// be opened even by root. Restores the power when it goes.
class WithoutFileOverride {
public:
    WithoutFileOverride();
    ~WithoutFileOverride();
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

private:
    struct Saved;
    Saved* saved_;
};

} // namespace texts_testing
