// Plays the running application that relaunches itself after an update: copied into a fixture
// bundle beside the copy to start, it runs the relaunch coordinator over the system host for the
// build given as its argument and quits as the application would. A failure is printed as its
// stored word and ends the process with 1. With "--quit-before-commit" as the second argument it
// instead waits for the ready line and quits without committing the attempt.
#include "SystemUpdateRelaunchHost.h"
#include "UpdateRelaunchCoordinator.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

// On success the attempt's coroutine is still suspended in its termination wait when the process
// quits (a successful run never returns), so its frame is never freed; that is no leak to report.
extern "C" const char *__lsan_default_options()
{
    return "detect_leaks=0";
}

namespace {

void fail(UpdateRelaunchFailure failure)
{
    std::fputs(qPrintable(storedForm(failure) + u'\n'), stdout);
    std::fflush(stdout);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

QCoro::Task<> quitOnceReady(SystemUpdateRelaunchHost *host, UpdateRelaunchRequest request)
{
    for (;;) {
        const auto child = host->ready(request);
        if (!child) {
            fail(child.error());
            co_return;
        }
        if (*child)
            break;
        co_await host->pause({});
    }
    host->requestTermination();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const qint64 build = QString::fromUtf8(argv[1]).toLongLong();
    if (argc == 3 && qstrcmp(argv[2], "--quit-before-commit") == 0) {
        SystemUpdateRelaunchHost host;
        const auto request = host.prepare(build);
        if (!request) {
            fail(request.error());
            return application.exec();
        }
        host.launch(*request, [](UpdateRelaunchHost::LaunchResult result) {
            if (!result)
                fail(result.error());
        });
        quitOnceReady(&host, *request);
        return application.exec();
    }
    UpdateRelaunchCoordinator coordinator(std::make_unique<SystemUpdateRelaunchHost>());
    QCoro::connect(coordinator.run(build, {}), &application, &fail);
    return application.exec();
}
