#pragma once

#include <QDialog>
#include <QSet>
#include <QStringList>

class QComboBox;

namespace plan {

// Asks which section a new marker names: a drop-down of the section
// table's names, found by typing their first letters; the sections the plan
// has a marker of already are marked.
class SectionChoiceDialog : public QDialog {
    Q_OBJECT
public:
    SectionChoiceDialog(const QStringList& names, const QSet<QString>& onPlan, QWidget* parent);

    QComboBox* sections() const { return sections_; }
    // The section chosen, empty when none.
    QString chosen() const;

private:
    QComboBox* sections_;
};

} // namespace plan
