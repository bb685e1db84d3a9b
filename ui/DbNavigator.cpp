/*
 * A strip of flat tool buttons driving one data set: first, prior, next, last, insert, delete,
 * edit, post, cancel and refresh. Each click runs the matching data set call through guarded, and
 * the data link's change and state callbacks reevaluate which buttons are enabled. buttonInfo and
 * the enabled table are both indexed by NavigatorButton, so both must keep that enum's order. The
 * buttons share the widget's width, and layout is redone on every resize.
 */
#include "ui/DbNavigator.h"

#include "data/DataSet.h"
#include "data/Query.h"
#include "ui/DataLink.h"
#include "ui/DeleteQuestion.h"
#include "ui/Handler.h"

#include <QToolButton>

namespace ui {

namespace {

// The button's object name and its accessible name.
struct ButtonInfo {
    const char* name;
    const char* hint;
};

const ButtonInfo buttonInfo[navigatorButtonCount] = {
    {"nbFirst", "First record"},   {"nbPrior", "Prior record"},   {"nbNext", "Next record"}, {"nbLast", "Last record"},
    {"nbInsert", "Insert record"}, {"nbDelete", "Delete record"}, {"nbEdit", "Edit record"}, {"nbPost", "Post edit"},
    {"nbCancel", "Cancel edit"},   {"nbRefresh", "Refresh data"},
};

} // namespace

DbNavigator::DbNavigator(const char* name, QWidget* parent, const QRect& geometry)
    : QWidget(parent),
      link_(new DataLink(this))
{
    setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < navigatorButtonCount; ++i) {
        // The loop index becomes the button kind, so the enum's values must run from 0 in
        // buttonInfo's order.
        const auto which = NavigatorButton(i);
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(buttonInfo[i].name));
        b->setAccessibleName(QString::fromLatin1(buttonInfo[i].hint));
        b->setAutoRaise(true);          // flat
        // With no focus, clicking a button leaves the focus in the box being typed in.
        b->setFocusPolicy(Qt::NoFocus); // the box being typed in keeps the focus
        b->setIcon(navigatorGlyph(which));
        connect(b, &QToolButton::clicked, this, guarded([this, which] { click(which); }));
        buttons_[size_t(i)] = b;
    }
    // A move or a change of state can both change which buttons apply.
    link_->onChange = [this] { updateButtons(); };
    link_->onStateChange = [this] { updateButtons(); };
    setGeometry(geometry);
    layoutButtons();
    updateButtons();
}

void DbNavigator::setDataSource(data::DataSource* source)
{
    link_->setDataSource(source, QString());
    updateButtons();
}

void DbNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

// Equal widths; the pixels left over go to the buttons on the left.
void DbNavigator::layoutButtons()
{
    // Example: width 103 over 10 buttons gives w 10 and extra 3, so the first three are 11 wide
    // and the rest 10, covering 103.
    const int w = width() / navigatorButtonCount;
    int extra = width() % navigatorButtonCount;
    int x = 0;
    for (QToolButton* b : buttons_) {
        const int bw = w + (extra > 0 ? 1 : 0);
        extra = std::max(0, extra - 1);
        b->setGeometry(x, 0, bw, height());
        x += bw;
    }
}

void DbNavigator::click(NavigatorButton which)
{
    data::DataSet* set = link_->dataSet();
    if (!set)
        return;
    switch (which) {
    case NavigatorButton::First: set->first(); break;
    case NavigatorButton::Prior: set->prior(); break;
    case NavigatorButton::Next: set->next(); break;
    case NavigatorButton::Last: set->last(); break;
    case NavigatorButton::Insert: set->insert(); break;
    case NavigatorButton::Delete:
        // A declined question leaves the record as it is.
        if (askDeleteRecord(window()))
            set->remove();
        break;
    case NavigatorButton::Edit: set->edit(); break;
    case NavigatorButton::Post: set->post(); break;
    case NavigatorButton::Cancel: set->cancel(); break;
    case NavigatorButton::Refresh: set->refresh(); break;
    }
}

void DbNavigator::updateButtons()
{
    const data::DataSet* set = link_->dataSet();
    const bool active = set && set->isActive();
    const bool canModify = active && set->canModify();
    const bool editing = active && set->isEditing();
    // At the start First and Prior are disabled; at the end Next and Last are.
    const bool up = active && !set->bof();
    const bool down = active && !set->eof();
    // Delete needs a non-empty set, Edit a row not already in editing, Post and Cancel a row in
    // editing; Refresh is off for a data::Query.
    const bool enabled[navigatorButtonCount] = {
        up,
        up,
        down,
        down,
        canModify,
        canModify && !set->isEmpty(),
        canModify && !editing,
        editing,
        editing,
        active && !qobject_cast<const data::Query*>(set),
    };
    for (int i = 0; i < navigatorButtonCount; ++i)
        buttons_[size_t(i)]->setEnabled(enabled[i]);
}

} // namespace ui
