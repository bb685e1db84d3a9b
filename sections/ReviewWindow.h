#pragma once

#include "ui/PrinterModule.h"

#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class Station;
}

namespace data {
class DataSource;
class Query;
class Table;
} // namespace data
namespace ui {
class DbEdit;
class DbLookupCombo;
class DbText;
class LateContents;
class Panel;
} // namespace ui

namespace sections {

struct SectionCard;

// The section review window: one section's data from the section table
// joined with its frequency, the receiver and transmitter modules derived
// from them, and a panel in the colour of the frequency.
class ReviewWindow : public QWidget {
    Q_OBJECT
public:
    ReviewWindow(data::Station& station, ui::PrinterModule printers);

    void onCreate();
    void onActivate();
    // Loads the named section, as the plan asks (plan mode).
    void loadSection(const QString& name);
    void sectionPicked();
    void showSectionList();
    void showReceiverModule();
    void showTransmitterModule();
    void showFrequencyColour();

    // Plan mode: the section came from the plan; list mode: from the list.
    bool planMode() const;

    // The section shown, on paper: the print dialog, or a PDF.
    void print();
    void savePdf();
    SectionCard card() const;
    QAction* printAction() const { return printAction_; }
    QAction* savePdfAction() const { return savePdfAction_; }
    const QString& lastPicked() const { return lastPicked_; }

    // Its controls are built when it is first shown, or when something
    // above needs them, whichever is first.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;

private:
    QString stationFolder_; // named on the printed card
    ui::PrinterModule printers_;
    void buildPrint();
    void updatePrintable();
    QString shownText(const char* name) const;
    void buildDataSets(data::Station& station);
    void buildControls();
    void load(const QString& name);
    void clearModules();

    QString lastPicked_;

    data::Table* sectionTable;
    data::DataSource* sectionListSource;
    data::Query* sectionQuery;
    data::DataSource* sectionSource;
    data::Table* frequencyTable;
    ui::LateContents* controls_;

    ui::Panel* namePanel;
    ui::Panel* dataPanel;
    ui::Panel* listPanel;
    ui::Panel* modulePanel;
    ui::DbLookupCombo* sectionList;
    QPushButton* closeButton;
    QPushButton* reviewButton;
    QLineEdit* receiverEdit;
    QLineEdit* transmitterEdit;
    QAction* printAction_ = nullptr;
    QAction* savePdfAction_ = nullptr;
};

} // namespace sections
