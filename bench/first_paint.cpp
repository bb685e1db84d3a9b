// The program's start, ended as soon as its main window has been painted
// once: what a profiler should look at (bench/startup_profile.sh).
//   first_paint         the program, in the station folder it is started in
//   first_paint bare    the bare window of bench/startup_ratio.sh
#include "app/Shell.h"
#include "bench/BareWindow.h"

#include <QEvent>
#include <QWidget>

#include <cstring>

namespace {

// Quits once the first paint of the named window is through: the quit is
// queued behind the paint that is under way.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(const char* window) : window_(window) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!quitting_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window()->objectName() == QLatin1String(window_)) {
            quitting_ = true;
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    const char* window_;
    bool quitting_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    QuitAfterFirstPaint quit(bare ? "bare" : "Plany");
    application.installEventFilter(&quit);
    if (!bare)
        return app::Shell::run();
    const auto window = bench::showBareWindow();
    window->setObjectName(QStringLiteral("bare"));
    return application.exec();
}
