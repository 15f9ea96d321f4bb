// Plays the running application through a whole update for the relaunch journey: over the
// installed bundle, the local HTTPS server and the test signer's key given as arguments, it
// checks, downloads, installs and relaunches with the default relauncher, as the About page would,
// then quits as the application does when the new copy has taken over. A failure is printed and
// ends the process with 1.
//   arguments: <installed bundle> <proxy port> <authority PEM file> <signer key, hex>
#include "UpdateFlowModel.h"
#include "UpdateJourneyServices.h"
#include "UpdateRelaunching.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// On success the relaunch attempt's coroutine is still suspended when the process quits (a
// successful run never returns), so its frame is never freed; that is no leak to report.
extern "C" const char *__lsan_default_options()
{
    return "detect_leaks=0";
}

namespace {

void fail(const QString &what)
{
    std::fputs(qPrintable(what + u'\n'), stderr);
    QCoreApplication::exit(1);
}

// Takes the next step once the model has settled after the last one.
void advance(UpdateFlowModel &model)
{
    if (model.isBusy() || model.isRelaunching())
        return;
    switch (model.phase().kind) {
    case UpdatePhase::Kind::found:
        model.downloadAndInstall();
        break;
    case UpdatePhase::Kind::readyToInstall:
        model.confirmInstall();
        break;
    case UpdatePhase::Kind::installed:
        if (model.relaunchFailed())
            fail(QStringLiteral("relaunch failed"));
        else
            model.relaunch();
        break;
    case UpdatePhase::Kind::failed:
        fail(model.stage() + u": " + model.message());
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 5)
        return 2;
    QFile authority(QString::fromLocal8Bit(argv[3]));
    if (!authority.open(QIODevice::ReadOnly))
        return 2;
    const UpdateFlowServices services =
        updateJourneyServices(QString::fromLocal8Bit(argv[1]), quint16(QByteArray(argv[2]).toUInt()),
                              authority.readAll(), QByteArray::fromHex(argv[4]));
    UpdateFlowModel model(UpdateFlowModel::defaultRelauncher(services.bundle),
                          UpdateFlowModel::rollbackLogPath(services.locations), true, services);
    QObject::connect(
        &model, &UpdateFlowModel::busyChanged, &model, [&model] { advance(model); }, Qt::QueuedConnection);
    QObject::connect(
        &model, &UpdateFlowModel::relaunchStateChanged, &model, [&model] { advance(model); },
        Qt::QueuedConnection);
    model.checkForUpdates();
    return application.exec();
}
