// What the health sampling loop costs: the real dashboard model over the live sampler, a file trend
// store in a temporary folder and the reminder engine with all four reminders on, sampled by one
// consumer at the automatic cadence with the application counted active (a pass every 5 s) for one
// minute, then left without a consumer for one minute. Processor time of this process is read from
// /proc/self/stat at each boundary; vmstat -n 5 13 runs beside the sampling minute as a yardstick and
// its processor time comes from wait4.
//
// With the argument `application` (run under Xvfb, as the start-up bench is) it measures the real
// application instead, drawn as the application draws on this machine: over a throwaway home, with
// the application counted active, a minute with the main window on the overview (whose dashboard page
// samples and redraws), a minute with the main window closed to the tray and the tray panel open, and
// a minute with both closed; for each, the processor time, the passes and the frames drawn.
// `application SECONDS` shortens each minute; `application reduce-motion` turns Reduce Motion on.
#include "AccessibilityPreferences.h"
#include "FileSystemHealthDocumentAccess.h"
#include "InMemorySystemHealthReminderPreferenceStore.h"
#include "InjectedApplicationActivation.h"
#include "MireluneApp.h"
#include "QuickBackendChoice.h"
#include "QuickPreparation.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemHealthIndicatorReader.h"
#include "SystemHealthSampler.h"
#include "TemporaryHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char **environ;

namespace {

// One measured "minute"; `application SECONDS` shortens it for a quick look while changing the screens.
int healthBenchMinuteMilliseconds = 60'000;

// User plus system processor time of this process, in seconds.
double healthBenchOwnProcessorSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which ends with the last ')': state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = double(fields.value(11).toLongLong() + fields.value(12).toLongLong());
    return ticks / double(sysconf(_SC_CLK_TCK));
}

void healthBenchRunFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

pid_t healthBenchStartVmstat()
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char program[] = "vmstat";
    char quiet[] = "-n";
    char delay[] = "5";
    char count[] = "13";
    char *arguments[] = {program, quiet, delay, count, nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "vmstat could not be started (%d); run scripts/setup\n", error);
        return -1;
    }
    return pid;
}

double healthBenchShare(double processorSeconds)
{
    return processorSeconds / (healthBenchMinuteMilliseconds / 1000.0) * 100;
}

// Counts the passes of `model` and their wall time.
struct HealthBenchPassCounter
{
    explicit HealthBenchPassCounter(SystemHealthDashboardViewModel &model)
    {
        QObject::connect(&model, &SystemHealthDashboardViewModel::isSamplingChanged, &model, [this, &model] {
            if (model.isSampling()) {
                timer.start();
            } else if (timer.isValid()) {
                ++passes;
                wallNanoseconds += timer.nsecsElapsed();
            }
        });
    }

    int passes = 0;
    qint64 wallNanoseconds = 0;
    QElapsedTimer timer;
};

// The frames a window swaps, counted on the thread that swaps them, and the frames of each pass: those
// from one pass's start to the next one's.
struct HealthBenchFrameCounter
{
    void watch(QQuickWindow *window)
    {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++frames; }, Qt::DirectConnection);
    }
    void follow(SystemHealthDashboardViewModel &model)
    {
        QObject::connect(&model, &SystemHealthDashboardViewModel::isSamplingChanged, &model, [this, &model] {
            if (!model.isSampling())
                return;
            const int now = frames.load();
            if (passStart >= 0)
                perPass.push_back(now - passStart);
            passStart = now;
        });
    }
    // Starts a new minute: the frames before it and a pass begun before it are not counted.
    void restart()
    {
        perPass.clear();
        passStart = -1;
        frames = 0;
    }
    int mostPerPass() const { return perPass.empty() ? 0 : *std::max_element(perPass.begin(), perPass.end()); }

    std::atomic<int> frames = 0;
    int passStart = -1;
    std::vector<int> perPass;
};

struct HealthBenchMinute
{
    const char *name;
    double aimShare;
    double processorSeconds = 0;
    int passes = 0;
    int frames = 0;
    int mostFramesPerPass = 0;
    std::vector<int> framesPerPass;
};

// Waits until the shown window has drawn nothing for a second (at most ten), so the frames of its
// opening are not counted as a pass's.
void healthBenchSettle(HealthBenchFrameCounter &frames)
{
    QElapsedTimer waited;
    waited.start();
    int before = frames.frames.load();
    while (waited.elapsed() < 10'000) {
        healthBenchRunFor(1'000);
        const int now = frames.frames.load();
        if (now == before)
            return;
        before = now;
    }
}

void healthBenchMeasure(HealthBenchMinute &minute, HealthBenchPassCounter &passes, HealthBenchFrameCounter &frames)
{
    healthBenchSettle(frames);
    const int passesBefore = passes.passes;
    frames.restart();
    const double start = healthBenchOwnProcessorSeconds();
    healthBenchRunFor(healthBenchMinuteMilliseconds);
    minute.processorSeconds = healthBenchOwnProcessorSeconds() - start;
    minute.passes = passes.passes - passesBefore;
    minute.frames = frames.frames.load();
    minute.mostFramesPerPass = frames.mostPerPass();
    minute.framesPerPass = frames.perPass;
}

// The real application: a minute with the main window on the overview, a minute with the main window
// closed to the tray and the tray panel open, and a minute with both closed.
int healthBenchApplication(int argc, char *argv[], bool reduceMotion)
{
    QApplication application(argc, argv);
    QuickPreparation::prepare();
    const TemporaryHome home;
    // Drawn the way the application draws on this machine.
    const bool software = QuickBackendChoice::apply() == QuickBackendChoice::Backend::software;
    AccessibilityPreferences::instance()->setReduceMotion(reduceMotion);
    MireluneApp::PlatformServices services;
    services.activation = std::make_shared<InjectedApplicationActivation>(true);
    MireluneApp app(services);
    SystemHealthDashboardViewModel *model = app.healthDashboard();
    HealthBenchPassCounter counter(*model);
    HealthBenchFrameCounter frames;
    frames.follow(*model);
    app.start();
    QQuickWindow *window = app.mainWindow();
    if (!window) {
        std::fprintf(stderr, "the main window did not open\n");
        return 1;
    }
    frames.watch(window);
    std::printf("Qt Quick backend: %s; Reduce Motion %s\n", software ? "software (OpenGL is a software rasterizer)" : "default",
                reduceMotion ? "on" : "off");
    std::printf("aims: overview shown at most 1 %% of one core, tray panel open at most 1 %%, closed to the tray"
                " at most 0.1 %%; at most 2 frames per pass\n");
    // The minute starts once the page has registered, so the window's start-up is not counted.
    QElapsedTimer waited;
    waited.start();
    while (model->consumers().isEmpty() && waited.elapsed() < 30'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (model->consumers().isEmpty()) {
        std::fprintf(stderr, "the overview's page did not register\n");
        return 1;
    }
    HealthBenchMinute minutes[] = {{"overview shown", 1.0}, {"tray panel open", 1.0}, {"closed to the tray", 0.1}};
    healthBenchMeasure(minutes[0], counter, frames);

    // A desktop without a tray would end the application with its last window; the tray stands in here.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    window->close();
    app.openWindow(QStringLiteral("menuBarPanel"));
    QQuickWindow *panel = app.menuBarPanel();
    if (!panel || !panel->isVisible()) {
        std::fprintf(stderr, "the tray panel did not open\n");
        return 1;
    }
    frames.watch(panel);
    healthBenchRunFor(2'000);
    healthBenchMeasure(minutes[1], counter, frames);
    const bool panelStayedOpen = panel->isVisible();

    panel->close();
    healthBenchRunFor(2'000);
    const qsizetype consumersClosed = model->consumers().size();
    QByteArray consumerKinds;
    for (const SystemHealthSamplingConsumer &consumer : model->consumers())
        consumerKinds += consumer.kind == SystemHealthSamplingConsumer::Kind::dashboard ? " (dashboard)" : " (tray panel)";
    healthBenchMeasure(minutes[2], counter, frames);

    if (!panelStayedOpen)
        std::printf("note: the tray panel closed itself during its minute (it closes when it loses focus)\n");
    std::printf("consumers once both are closed: %lld%s\n", qlonglong(consumersClosed), consumerKinds.constData());
    for (const HealthBenchMinute &minute : minutes) {
        const double share = healthBenchShare(minute.processorSeconds);
        std::printf("%-19s processor %.3f s, %.3f %% of one core (aim at most %.1f %%: %s); %d passes, %d frames,"
                    " at most %d per pass\n",
                    minute.name, minute.processorSeconds, share, minute.aimShare,
                    share <= minute.aimShare ? "met" : "not met", minute.passes, minute.frames,
                    minute.mostFramesPerPass);
        std::printf("%-19s frames of each pass:", "");
        for (const int count : minute.framesPerPass)
            std::printf(" %d", count);
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && QByteArrayView(argv[1]) == "application") {
        bool reduceMotion = false;
        for (int index = 2; index < argc; ++index) {
            if (QByteArrayView(argv[index]) == "reduce-motion")
                reduceMotion = true;
            else if (std::atoi(argv[index]) > 0)
                healthBenchMinuteMilliseconds = std::atoi(argv[index]) * 1000;
        }
        return healthBenchApplication(argc, argv, reduceMotion);
    }
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    auto indicators = std::make_shared<SystemHealthIndicatorReader>();
    SystemHealthDashboardViewModel model(
        std::make_shared<SystemHealthSampler>(indicators),
        std::make_shared<SystemHealthTrendStore>(
            std::make_shared<FileSystemHealthDocumentAccess>(home.filePath(QStringLiteral("system-health")))),
        std::make_shared<SystemHealthReminderEngine>(
            std::make_shared<InMemorySystemHealthReminderPreferenceStore>(SystemHealthReminderPreferences(
                {SystemHealthReminderKind::diskPressure, SystemHealthReminderKind::sustainedCPU,
                 SystemHealthReminderKind::memoryPressure, SystemHealthReminderKind::battery}))),
        std::make_shared<InjectedApplicationActivation>(true),
        [indicators] { return indicators->lastLowPowerMode(); });

    HealthBenchPassCounter counter(model);

    const SystemHealthSamplingConsumer consumer = SystemHealthSamplingConsumer::dashboard();
    const double start = healthBenchOwnProcessorSeconds();
    const pid_t vmstat = healthBenchStartVmstat();
    QCoro::Task<> activation = model.activate(consumer, QStringLiteral("true-automatic"), true, 5);
    healthBenchRunFor(healthBenchMinuteMilliseconds);
    model.deactivate(consumer);
    const double sampled = healthBenchOwnProcessorSeconds();
    double vmstatSeconds = -1;
    if (vmstat > 0) {
        int status = 0;
        rusage usage{};
        if (wait4(vmstat, &status, 0, &usage) == vmstat)
            vmstatSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    const double idleStart = healthBenchOwnProcessorSeconds();
    healthBenchRunFor(healthBenchMinuteMilliseconds);
    const double idle = healthBenchOwnProcessorSeconds() - idleStart;
    const double sampling = sampled - start;

    const int passes = counter.passes;
    std::printf("passes in the sampling minute: %d\n", passes);
    if (passes > 0)
        std::printf(
            "time per pass: %.2f ms wall, %.2f ms processor (the minute's processor time less the idle "
            "minute's, per pass)\n",
            double(counter.wallNanoseconds) / passes / 1e6, (sampling - idle) / passes * 1000);
    std::printf("processor time: sampling minute %.3f s, idle minute %.3f s\n", sampling, idle);
    std::printf("sampling adds %.3f %% of one core (target at most 0.5 %%)\n",
                healthBenchShare(sampling) - healthBenchShare(idle));
    if (vmstatSeconds >= 0)
        std::printf("vmstat -n 5 13 beside it: %.3f s, %.3f %% of one core\n", vmstatSeconds,
                    healthBenchShare(vmstatSeconds));
    return 0;
}
