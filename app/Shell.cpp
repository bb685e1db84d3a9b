/*
 * Builds, connects and starts the program's windows over one station. The three-argument
 * constructor does the set-up in a fixed order: Qt settings redirected into a temporary folder,
 * the guard installed, Qt's Polish texts loaded, font substitutions registered, and only then the
 * windows created, since substitutions must be in place before the first window is built. wire
 * connects each window's requests to guarded slots; start shows the main window and, after its
 * first paint, sets the icon and completes the other windows' late contents one per event-loop
 * turn. run sets the application's names, builds the shell, reports a construction failure and
 * enters the event loop.
 */
#include "app/Shell.h"

#include "app/ApplicationTitle.h"
#include "app/FontSubstitutes.h"
#include "app/Guard.h"
#include "app/MainIcon.h"
#include "app/PrinterModuleFiles.h"
#include "app/QtTexts.h"
#include "data/Failure.h"
#include "eot/FinderWindow.h"
#include "plan/PlanWindow.h"
#include "sections/AccessCodeDialog.h"
#include "sections/AccessLock.h"
#include "sections/ProgrammerEntryWindow.h"
#include "sections/ReviewWindow.h"
#include "sections/SectionEntryWindow.h"
#include "texts/AboutBox.h"
#include "texts/DescriptionsWindow.h"
#include "texts/NotesWindow.h"
#include "texts/TechDataWindow.h"
#include "ui/AfterFirstPaint.h"
#include "ui/FormFrame.h"
#include "ui/FormPlacement.h"
#include "ui/Handler.h"
#include "ui/LateContents.h"
#include "ui/WindowOwner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QSettings>

namespace app {

namespace {

// Build a window, then run its creation handler guarded: a failure there is
// shown and start-up goes on.
template <class W, class Create, class... More>
std::unique_ptr<W> create(data::Station& station, Create formCreate, More&&... more)
{
    // The window is constructed outside the guard, so a Failure thrown here leaves create and
    // reaches run's catch; only the creation handler is guarded.
    auto window = std::make_unique<W>(station, std::forward<More>(more)...);
    // Capturing by reference is sound because Guard::run calls the handler before returning.
    Guard::run([&] { formCreate(*window); });
    return window;
}

// For windows that take no station and have no creation handler.
template <class W>
std::unique_ptr<W> build()
{
    return std::make_unique<W>();
}

} // namespace

Shell::Shell(const QString& stationFolder) : Shell(stationFolder, data::FileSystem::standard())
{
}

Shell::Shell(const QString& stationFolder, std::shared_ptr<data::FileSystem> fs)
    : Shell(stationFolder, std::move(fs), ui::PrinterModule(printerModuleFiles(QCoreApplication::applicationDirPath())))
{
}

Shell::Shell(const QString& stationFolder, std::shared_ptr<data::FileSystem> fs, ui::PrinterModule printers)
    : station_(stationFolder, std::move(fs))
{
    // Both native and INI user settings go into qtSettings_, which is declared before the windows
    // and so exists before any of them and outlives them all.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtSettings_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, qtSettings_.path());
    Guard::install();
    // The translator is installed only when the catalogue loaded; otherwise Qt's texts stay
    // English.
    if (QtTexts::load(qtTexts_))
        QCoreApplication::installTranslator(&qtTexts_);
    FontSubstitutes::install();
    planWindow_ = create<plan::PlanWindow>(station_, [](plan::PlanWindow& w) { w.onCreate(); });
    finderWindow_ = create<eot::FinderWindow>(station_, [](eot::FinderWindow& w) { w.onCreate(); });
    sectionEntryWindow_ =
        create<sections::SectionEntryWindow>(station_, [](sections::SectionEntryWindow& w) { w.onCreate(); });
    // Built with the station but, unlike its neighbours, with no creation handler run.
    programmerEntryWindow_ = std::make_unique<sections::ProgrammerEntryWindow>(station_);
    notesWindow_ = build<texts::NotesWindow>();
    techDataWindow_ = create<texts::TechDataWindow>(
        station_, [](texts::TechDataWindow& w) { w.onCreate(); }, printers);
    accessCodeDialog_ = build<sections::AccessCodeDialog>();
    descriptionsWindow_ = create<texts::DescriptionsWindow>(
        station_, [](texts::DescriptionsWindow& w) { w.onCreate(); }, printers);
    reviewWindow_ = create<sections::ReviewWindow>(
        station_, [](sections::ReviewWindow& w) { w.onCreate(); }, printers);
    aboutBox_ = build<texts::AboutBox>();
    // Wiring comes last because it takes the pointer of every window, all of which must exist by
    // now.
    wire();
}

Shell::~Shell()
{
    // Last created first, the main window last.
    aboutBox_.reset();
    // These resets run in the destructor body, before any member is destroyed, so station_, the
    // translator and the settings folder are still alive while each window is torn down.
    reviewWindow_.reset();
    descriptionsWindow_.reset();
    accessCodeDialog_.reset();
    techDataWindow_.reset();
    notesWindow_.reset();
    programmerEntryWindow_.reset();
    sectionEntryWindow_.reset();
    finderWindow_.reset();
    planWindow_.reset();
}

std::vector<QWidget*> Shell::windows() const
{
    // The order is relied on: completeLateContents walks it by index, starting with the main
    // window.
    return {planWindow_.get(),   finderWindow_.get(),   sectionEntryWindow_.get(), programmerEntryWindow_.get(),
            notesWindow_.get(),  techDataWindow_.get(), accessCodeDialog_.get(),   descriptionsWindow_.get(),
            reviewWindow_.get(), aboutBox_.get()};
}

void Shell::wire()
{
    // Every request runs inside its own guard: no failure goes back through
    // the window's signal.
    const auto show = [](QWidget* w) { return [w] { Guard::run([w] { ui::showForm(w); }); }; };

    using plan::PlanWindow;
    connect(planWindow_.get(), &PlanWindow::reviewRequested, this, show(reviewWindow_.get()));
    connect(planWindow_.get(), &PlanWindow::descriptionsRequested, this, show(descriptionsWindow_.get()));
    connect(planWindow_.get(), &PlanWindow::techDataRequested, this, show(techDataWindow_.get()));
    connect(planWindow_.get(), &PlanWindow::finderRequested, this, show(finderWindow_.get()));
    connect(planWindow_.get(), &PlanWindow::notesRequested, this, show(notesWindow_.get()));
    connect(planWindow_.get(), &PlanWindow::sectionEntryRequested, this, show(sectionEntryWindow_.get()));
    connect(planWindow_.get(), &PlanWindow::aboutRequested, this, show(aboutBox_.get()));
    // Quitting needs no guard: nothing here can throw a Failure.
    connect(planWindow_.get(), &PlanWindow::quitRequested, this, [] { QCoreApplication::quit(); });
    connect(planWindow_.get(), &PlanWindow::sectionClicked, this,
            [this](const QString& section) { Guard::run([&] { showSectionOfPlan(section); }); });
    connect(planWindow_.get(), &PlanWindow::markerEditRequested, this,
            [this] { Guard::run([this] { markerEditLock(); }); });

    using eot::FinderWindow;
    connect(finderWindow_.get(), &FinderWindow::descriptionsRequested, this, show(descriptionsWindow_.get()));
    connect(finderWindow_.get(), &FinderWindow::notesRequested, this, show(notesWindow_.get()));
    connect(finderWindow_.get(), &FinderWindow::techDataRequested, this, show(techDataWindow_.get()));
    connect(finderWindow_.get(), &FinderWindow::reviewRequested, this, show(reviewWindow_.get()));
    connect(finderWindow_.get(), &FinderWindow::planRequested, this, show(planWindow_.get()));
    connect(finderWindow_.get(), &FinderWindow::programmerEntryRequested, this,
            [this] { Guard::run([this] { programmerLock(); }); });

    connect(sectionEntryWindow_.get(), &sections::SectionEntryWindow::sectionLockRequested, this,
            [this] { Guard::run([this] { sectionLock(); }); });

    // Closing the main window in any way ends the program.
    planWindow_->installEventFilter(this);

    // The other windows stay in front of the main window, which fills the
    // screen: a click on the plan must not bury the window it just filled.
    for (QWidget* w : windows()) {
        // Every window but the main one gets the main window as owner.
        if (w != planWindow_.get())
            ui::setWindowOwner(w, planWindow_.get());
    }
}

bool Shell::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the close event go on to the window as usual after the quit is
    // requested.
    if (watched == planWindow_.get() && event->type() == QEvent::Close) {
        QCoreApplication::quit();
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void Shell::showSectionOfPlan(const QString& section)
{
    // The section is loaded before the window is shown, so it appears already filled.
    reviewWindow_->loadSection(section);
    ui::showForm(reviewWindow_.get());
}

void Shell::sectionLock()
{
    // The entry window is unlocked only when the access lock reports success; otherwise it stays
    // as it was.
    if (sections::AccessLock::open(*accessCodeDialog_, sections::AccessLock::sectionTableCode,
                                   sectionEntryWindow_.get()))
        sectionEntryWindow_->unlock();
}

void Shell::programmerLock()
{
    // The same programmer code guards both this window and marker editing on the plan.
    if (sections::AccessLock::open(*accessCodeDialog_, sections::AccessLock::programmerCode, finderWindow_.get()))
        ui::showForm(programmerEntryWindow_.get());
}

void Shell::markerEditLock()
{
    if (sections::AccessLock::open(*accessCodeDialog_, sections::AccessLock::programmerCode, planWindow_.get()))
        planWindow_->startMarkerEditing();
}

void Shell::start()
{
    // Restored bounds of the main window, then maximised.
    planWindow_->move(260, 89);
    // Position and size are set before maximising, so the window has these bounds to return to
    // when it is restored.
    planWindow_->resize(ui::clientSizeOf(QSize(648, 488), ui::Frame::Sizeable));
    ui::placeForFirstShow(planWindow_.get());
    planWindow_->showMaximized();
    // The icon and what the hidden windows leave to be built wait until the
    // plan is on screen; a window shown before then builds its own at once,
    // and a start-up message sets the icon for itself.
    ui::AfterFirstPaint::run(planWindow_.get(), [this] {
        // Late contents start at index 0, the main window itself, and continue through the other
        // nine in creation order.
        MainIcon::install();
        completeLateContents(0);
    });
}

void Shell::completeLateContents(size_t next)
{
    const std::vector<QWidget*> all = windows();
    // With ten windows, calls 0 to 9 each complete one window and call 10 ends the chain.
    if (next >= all.size())
        return;
    // Each window is guarded on its own, so one failure leaves the later windows still to be
    // completed.
    Guard::run([&] { ui::LateContents::completeFor(all[next]); });
    // Queued, the next window waits for the next event-loop turn, leaving events to be handled
    // between windows; this stays valid because run keeps the shell until the loop ends.
    QMetaObject::invokeMethod(
        this, [this, next] { completeLateContents(next + 1); }, Qt::QueuedConnection);
}

int Shell::run()
{
    // The program then ends only through the main window's close or its quit request, never
    // because every window is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    // The title goes in the application's name, not its display name: Qt
    // would add a display name to every window caption.
    QCoreApplication::setApplicationName(applicationTitle(QCoreApplication::applicationFilePath()));
    QGuiApplication::setDesktopFileName(QStringLiteral("obwodnik"));
    // The shell lives in this frame through the event loop and is destroyed only after exec
    // returns.
    std::unique_ptr<Shell> shell;
    try {
        // The station is the folder the program starts in, taken once.
        shell = std::make_unique<Shell>(QDir::currentPath());
    } catch (const data::Failure& failure) {
        // A Failure during construction shows the last-resort box and exits with 1 before any
        // event loop runs; other exceptions are not caught here.
        Guard::reportFatal(failure);
        return 1;
    }
    shell->start();
    return QApplication::exec();
}

} // namespace app
