#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

#include <memory>

namespace bench {

// The yardstick of the start-up benchmarks: the least a Qt 6 Widgets
// program with a menu bar does to show a maximised window.
inline std::unique_ptr<QMainWindow> showBareWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Bare window"));
    QMenu* menu = window->menuBar()->addMenu(QStringLiteral("Menu"));
    menu->addAction(QStringLiteral("Quit"), qApp, &QApplication::quit);
    window->showMaximized();
    return window;
}

} // namespace bench
