// Measures the time from process start to the main window's first frame, with the same composition
// root and windows as the application. Prints one line in milliseconds and exits.
#include "MireluneApp.h"

#include <QApplication>
#include <QFont>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Mirelune_StylePlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_Cleanup_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_AppModelPlugin)
Q_IMPORT_QML_PLUGIN(Mirelune_AppPlugin)

namespace {

// Milliseconds since this process was started by the kernel (start time from /proc/self/stat).
double millisecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string contents((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which is in parentheses and may contain blanks.
    std::istringstream fields(contents.substr(contents.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 22) {
            startTicks = std::stoull(field);
            break;
        }
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
    return nowMs - double(startTicks) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char *argv[])
{
    const double atMain = millisecondsSinceProcessStart();
    QApplication application(argc, argv);
    const double atApplication = millisecondsSinceProcessStart();
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 13));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    MireluneApp app;
    double atWindow = 0;
    QObject::connect(&app, &MireluneApp::mainWindowCreated, &app, [&](QQuickWindow *window) {
        atWindow = millisecondsSinceProcessStart();
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
            std::printf("first frame after %.0f ms (main %.0f, application object %.0f, window built %.0f)\n",
                        millisecondsSinceProcessStart(), atMain, atApplication, atWindow);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }, Qt::SingleShotConnection);
    });
    app.start();
    return QApplication::exec();
}
