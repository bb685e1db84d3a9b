#pragma once

#include <QWidget>

class QTabWidget;

namespace ui {
class LateContents;
}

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

    // The pages and the find bar are made when the window is first shown,
    // or when one of these is asked for, whichever is first.
    QTabWidget* notebook() const;
    FindBar* findBar() const;

private:
    void buildContents();
    void buildPages();
    void buildFind();
    PageMemo* memoOf(int page) const;

    QTabWidget* notebook_;
    ui::LateContents* contents_;
    FindBar* findBar_ = nullptr;
    bool tabFontSet_ = false;
};

} // namespace texts
