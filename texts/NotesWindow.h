#pragma once

#include <QWidget>

class QTabWidget;

namespace texts {

class FindBar;
class PageMemo;

// The equipment notes window: six fixed pages of short notes.
class NotesWindow : public QWidget {
    Q_OBJECT
public:
    NotesWindow();

    void setVisible(bool visible) override;
    void closeWindow();

    QTabWidget* notebook() const { return notebook_; }
    FindBar* findBar() const { return findBar_; }

private:
    void buildPages();
    void buildFind();
    PageMemo* memoOf(int page) const;

    QTabWidget* notebook_;
    FindBar* findBar_ = nullptr;
    bool tabFontSet_ = false;
};

} // namespace texts
