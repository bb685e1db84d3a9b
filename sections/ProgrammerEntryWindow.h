#pragma once

#include <QRect>
#include <QWidget>

namespace data {
class Station;
}

namespace data {
class DataSource;
class Table;
} // namespace data

namespace ui {
class DbGrid;
}

namespace sections {

// The programmer's data-entry window: the module and frequency tables in
// editable grids, writable from the start.
class ProgrammerEntryWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgrammerEntryWindow(data::Station& station);

    data::Table* frequencies() const { return frequencyTable; }
    data::Table* modules() const { return moduleTable; }

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildDataSets(data::Station& station);
    void buildGrids();
    void fitGrids();

    data::Table* frequencyTable;
    data::Table* moduleTable;
    data::DataSource* frequencySource;
    data::DataSource* moduleSource;
    ui::DbGrid* moduleGrid;
    ui::DbGrid* frequencyGrid;
};

} // namespace sections
