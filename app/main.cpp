/*
 * Creates the QApplication that Shell::run needs and returns its exit code.
 */
#include "app/Shell.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return app::Shell::run();
}
