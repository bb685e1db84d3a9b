// The bare window that bench/startup_ratio.sh starts beside the program.
#include "bench/BareWindow.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const auto window = bench::showBareWindow();
    return application.exec();
}
