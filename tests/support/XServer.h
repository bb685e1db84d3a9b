#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace testing_support {

// An Xvfb of 1280 x 1024 for as long as the object lives, never resetting
// when its last client leaves (a reset turns the next client away). Display
// numbers are drawn from a wide range, so two tests rarely want the same one.
// `dir` holds the file through which the server tells its number.
class XServer {
public:
    explicit XServer(const QString& dir);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const QString& display() const { return display_; }
    // The environment of a program on this server.
    QProcessEnvironment environment() const;
    // Runs an X tool on this server to its end; its standard output.
    QString tool(const QString& program, const QStringList& args) const;

    // Polls `condition` every 100 ms until it holds or `ms` pass.
    static bool waitFor(const std::function<bool()>& condition, int ms);

    static constexpr int startMs = 60000; // a loaded, shared machine

private:
    void tryDisplay(int number);
    bool readNumber();

    QString numberFile_;
    QProcess server_;
    QString display_;
};

} // namespace testing_support
