#pragma once

#include "data/FileSystem.h"
#include "data/Station.h"
#include "ui/PrinterModule.h"

#include <QObject>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>
#include <vector>

class QWidget;

namespace plan {
class PlanWindow;
}
namespace eot {
class FinderWindow;
}
namespace sections {
class SectionEntryWindow;
class ProgrammerEntryWindow;
class AccessCodeDialog;
class ReviewWindow;
} // namespace sections
namespace texts {
class NotesWindow;
class TechDataWindow;
class DescriptionsWindow;
class AboutBox;
} // namespace texts

namespace app {

// The program's fixed set of ten windows over one station. Creates them
// hidden, in order, each handed the station; each is built (a table that
// cannot open stops the start with a Failure), then its creation handler
// runs guarded. Wires every navigation request to the window that serves
// it. Destroys them last-created first.
class Shell : public QObject {
    Q_OBJECT
public:
    // The station in `stationFolder` (absolute), its files read through `fs`;
    // printing through `printers`.
    Shell(const QString& stationFolder, std::shared_ptr<data::FileSystem> fs, ui::PrinterModule printers);
    // As above, printing through the module the program is installed with.
    Shell(const QString& stationFolder, std::shared_ptr<data::FileSystem> fs);
    // As above, through the platform's own files.
    explicit Shell(const QString& stationFolder);
    ~Shell() override;

    // The program: the windows, the main window maximised, the event loop.
    // A start-up that cannot go on shows the last-resort box and gives 1.
    static int run();

    // Shows the main window maximised, as the event loop's start does.
    void start();

    plan::PlanWindow* planWindow() const { return planWindow_.get(); }
    eot::FinderWindow* finderWindow() const { return finderWindow_.get(); }
    sections::SectionEntryWindow* sectionEntryWindow() const { return sectionEntryWindow_.get(); }
    sections::ProgrammerEntryWindow* programmerEntryWindow() const { return programmerEntryWindow_.get(); }
    texts::NotesWindow* notesWindow() const { return notesWindow_.get(); }
    texts::TechDataWindow* techDataWindow() const { return techDataWindow_.get(); }
    sections::AccessCodeDialog* accessCodeDialog() const { return accessCodeDialog_.get(); }
    texts::DescriptionsWindow* descriptionsWindow() const { return descriptionsWindow_.get(); }
    sections::ReviewWindow* reviewWindow() const { return reviewWindow_.get(); }
    texts::AboutBox* aboutBox() const { return aboutBox_.get(); }
    // The ten windows in creation order.
    std::vector<QWidget*> windows() const;
    data::Station& station() { return station_; }

private:
    // Qt's own dialogs (the file chooser) keep their state in a settings
    // file; the program keeps none, so theirs lives only as long as the run.
    QTemporaryDir qtSettings_;
    // Qt's own texts in Polish, for as long as the windows live.
    QTranslator qtTexts_;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void wire();
    void sectionLock();
    void programmerLock();
    void markerEditLock();
    void showSectionOfPlan(const QString& section);
    // The hidden windows' controls not built yet, window `next` and those
    // after it, one window an event-loop turn.
    void completeLateContents(size_t next);

    // Outlives every window that works on it.
    data::Station station_;
    // Declared in creation order: members die in reverse, the main window last.
    std::unique_ptr<plan::PlanWindow> planWindow_;
    std::unique_ptr<eot::FinderWindow> finderWindow_;
    std::unique_ptr<sections::SectionEntryWindow> sectionEntryWindow_;
    std::unique_ptr<sections::ProgrammerEntryWindow> programmerEntryWindow_;
    std::unique_ptr<texts::NotesWindow> notesWindow_;
    std::unique_ptr<texts::TechDataWindow> techDataWindow_;
    std::unique_ptr<sections::AccessCodeDialog> accessCodeDialog_;
    std::unique_ptr<texts::DescriptionsWindow> descriptionsWindow_;
    std::unique_ptr<sections::ReviewWindow> reviewWindow_;
    std::unique_ptr<texts::AboutBox> aboutBox_;
};

} // namespace app
