// Times the application's start to its main window's first frame, and to the first frame with its
// content complete (the overview's score and cards), against a Qt Quick hello-world and a window
// built over the same framework stack, and compares their resident memory at those frames.
// Each launch is a new process in a throwaway home with its own session bus; the three kinds
// alternate, round after round. See bench/README.md.
//
//   mirelune_startup_bench [--first-launch] [--warm-shader-cache] [rounds] [application]
//                                           measures (under an X server: xvfb-run -a ...)
//   mirelune_startup_bench --child <kind>   one of the two reference windows, started by the bench

#include "FileKeyValueStore.h"
#include "FirstFrameReport.h"
#include "UserDefaultsOnboardingCompletionStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int defaultRounds = 10;
// The descriptor on which a launched process reports its first frame.
constexpr int firstFrameDescriptor = 3;
constexpr int firstFrameTimeoutMs = 30000;

// The smallest Qt Quick program: a window with one line of text.
constexpr const char *helloWorldQml = R"(import QtQuick
Window {
    width: 640
    height: 480
    visible: true
    Text { anchors.centerIn: parent; text: "Hello, world" }
}
)";

// The framework stack of the main window without any of the application: QApplication, Qt Quick
// Controls in the Basic style, a window with a menu bar, a filled shape and text in the CJK font.
constexpr const char *sameStackQml = R"(import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
ApplicationWindow {
    width: 1180
    height: 760
    visible: true
    title: "Mire Lune"
    color: "#070916"
    menuBar: MenuBar {
        Menu {
            title: "Mire Lune"
            Action { text: "关于 Mire Lune" }
            Action { text: "设置…"; shortcut: "Ctrl+," }
            MenuSeparator {}
            Action { text: "退出 Mire Lune"; shortcut: "Ctrl+Q" }
        }
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x2: 1180; y2: 760
                GradientStop { position: 0; color: "#12142b" }
                GradientStop { position: 1; color: "#070916" }
            }
            PathSvg { path: "M 0 0 H 1180 V 760 H 0 Z" }
        }
    }
    Text { x: 32; y: 32; text: "空间清理"; color: "white"; font.pixelSize: 20; font.bold: true }
}
)";

// One reference window in this process, reporting its first frame like the application does.
int runChild(int argc, char *argv[], const QByteArray &kind)
{
    FirstFrameReport report = FirstFrameReport::fromEnvironment();
    const bool sameStack = kind == "same-stack";
    std::optional<QGuiApplication> guiApplication;
    std::optional<QApplication> widgetApplication;
    if (sameStack) {
        widgetApplication.emplace(argc, argv);
        QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 13));
        QQuickStyle::setStyle(QStringLiteral("Basic"));
    } else {
        guiApplication.emplace(argc, argv);
    }
    QQmlApplicationEngine engine;
    engine.loadData(sameStack ? sameStackQml : helloWorldQml);
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    report.watch(window);
    return QGuiApplication::exec();
}

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
}

std::string ownExecutable()
{
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), size_t(length)) : std::string();
}

// A descriptor above the ones a child is handed, close-on-exec.
int movedHigh(int descriptor)
{
    const int high = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 10);
    ::close(descriptor);
    return high;
}

// The environment of one launch: this process's, with the home, the XDG folders, the session bus
// and the first-frame descriptor replaced; with `shaderCache`, the graphics driver keeps its compiled
// shaders there instead of in the throwaway home.
std::vector<std::string> launchEnvironment(const QString &folder, const QString &busAddress,
                                           const QString &shaderCache)
{
    const std::string root = QFile::encodeName(folder).toStdString();
    const std::vector<std::pair<std::string, std::string>> replaced = {
        {"HOME", root + "/home"},
        {"XDG_DATA_HOME", root + "/home/.local/share"},
        {"XDG_CONFIG_HOME", root + "/home/.config"},
        {"XDG_CACHE_HOME", root + "/home/.cache"},
        {"XDG_STATE_HOME", root + "/home/.local/state"},
        {"XDG_RUNTIME_DIR", root + "/runtime"},
        {"DBUS_SESSION_BUS_ADDRESS", busAddress.toStdString()},
        {"MIRELUNE_FIRST_FRAME_FD", std::to_string(firstFrameDescriptor)},
        {"MESA_SHADER_CACHE_DIR", shaderCache.isEmpty() ? root + "/home/.cache/mesa_shader_cache" : shaderCache.toStdString()},
    };
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        if (std::none_of(replaced.begin(), replaced.end(), [&](const auto &pair) { return pair.first == name; }))
            environment.push_back(text);
    }
    for (const auto &[name, value] : replaced)
        environment.push_back(name + '=' + value);
    return environment;
}

std::vector<char *> pointersTo(std::vector<std::string> &texts)
{
    std::vector<char *> pointers;
    for (std::string &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A session bus daemon of one launch, listening in the launch's folder and activating no service,
// so that nothing the launch does reaches the desktop's bus or starts a service there.
class BenchSessionBus
{
public:
    explicit BenchSessionBus(const QString &folder)
    {
        const QString config = folder + u"/bus.conf";
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:path=" +
                   QFile::encodeName(folder) +
                   "/bus</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        // Its notes (such as the file limit it may not raise) are not the bench's.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> arguments = {"dbus-daemon", "--config-file=" + config.toStdString(), "--nofork",
                                              "--print-address=1"};
        std::vector<char *> argv = pointersTo(arguments);
        const int failed = ::posix_spawnp(&m_pid, "dbus-daemon", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        if (failed != 0) {
            m_pid = -1;
            ::close(output[0]);
            return;
        }
        std::string line;
        char character = 0;
        pollfd ready{output[0], POLLIN, 0};
        while (::poll(&ready, 1, 10000) > 0 && ::read(output[0], &character, 1) == 1 && character != '\n')
            line.push_back(character);
        ::close(output[0]);
        m_address = QString::fromStdString(line);
    }

    ~BenchSessionBus()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    BenchSessionBus(const BenchSessionBus &) = delete;
    BenchSessionBus &operator=(const BenchSessionBus &) = delete;

    const QString &address() const { return m_address; }

private:
    pid_t m_pid = -1;
    QString m_address;
};

struct LaunchFigures
{
    double firstFrameMs = 0;
    // User and system time of all the process's threads up to the first frame.
    double processorMs = 0;
    double residentMib = 0;
    // The first frame with the main window's content complete (the overview's score and cards for
    // the application; a reference window is complete at its first frame), and the same figures then.
    double completeFrameMs = 0;
    double completeProcessorMs = 0;
    double completeResidentMib = 0;
};

// User and system time of a running process, all threads, from /proc/<pid>/stat; 0 when unknown.
double processorMsOf(pid_t pid)
{
    QFile stat(u"/proc/%1/stat"_qs.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray contents = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold blanks; utime and
    // stime are the 14th and 15th fields of the line.
    const QList<QByteArray> fields = contents.mid(contents.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

// Starts `arguments` in a new throwaway home with its own session bus, waits for its first-frame
// line, ends it. Nothing when it did not report a frame in time.
std::optional<LaunchFigures> launchOnce(const std::vector<std::string> &arguments, const QString &shaderCache,
                                        bool firstLaunch)
{
    QTemporaryDir folder(QDir::tempPath() + u"/mirelune-startup-XXXXXX");
    const QString root = folder.path();
    for (const char *sub : {"home/.local/share", "home/.local/state", "home/.config", "home/.cache", "runtime"})
        QDir().mkpath(root + u'/' + QLatin1StringView(sub));
    QFile::setPermissions(root + u"/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A returning user has finished the first-run guide once; only a first launch shows it over the window.
    if (!firstLaunch) {
        QDir().mkpath(root + u"/home/.config/Mirelune");
        UserDefaultsOnboardingCompletionStore(
            std::make_shared<FileKeyValueStore>(root + u"/home/.config/Mirelune/defaults.json"))
            .markCompleted();
    }
    BenchSessionBus bus(root);
    if (bus.address().isEmpty()) {
        std::fprintf(stderr, "no private session bus (is dbus-daemon installed?)\n");
        return std::nullopt;
    }

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return std::nullopt;
    const int ours = movedHigh(pair[0]);
    const int theirs = movedHigh(pair[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, firstFrameDescriptor);
    // What the launch prints is kept in its folder and shown only when it reports no frame.
    const QByteArray output = QFile::encodeName(root + u"/output.txt");
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<std::string> argumentTexts = arguments;
    std::vector<char *> argv = pointersTo(argumentTexts);
    std::vector<std::string> environmentTexts = launchEnvironment(root, bus.address(), shaderCache);
    std::vector<char *> envp = pointersTo(environmentTexts);

    pid_t child = -1;
    const double started = monotonicMs();
    const int failed = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(theirs);
    if (failed != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(failed));
        ::close(ours);
        return std::nullopt;
    }

    // A line, or nothing when the launch closed the socket first or took too long.
    const auto readLine = [&]() -> std::string {
        std::string line;
        pollfd ready{ours, POLLIN, 0};
        for (char character = 0; line.empty() || line.back() != '\n';) {
            const int remaining = firstFrameTimeoutMs - int(monotonicMs() - started);
            if (remaining <= 0 || ::poll(&ready, 1, remaining) <= 0 || ::read(ours, &character, 1) != 1)
                return {};
            line.push_back(character);
        }
        return line;
    };
    const std::string line = readLine();
    const double arrived = monotonicMs();
    const double processor = processorMsOf(child);
    // A second line names the complete frame; the socket's end says the first frame was complete.
    const std::string completeLine = line.empty() ? std::string() : readLine();
    const double completed = monotonicMs();
    const double completeProcessor = processorMsOf(child);
    ::close(ours);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    const std::string prefix = FirstFrameReport::linePrefix;
    if (line.rfind(prefix, 0) != 0) {
        std::fprintf(stderr, "%s reported no first frame within %d ms; it printed:\n", argv[0], firstFrameTimeoutMs);
        QFile printed(root + u"/output.txt");
        if (printed.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s\n", printed.readAll().constData());
        return std::nullopt;
    }
    const double residentMib = std::atof(line.c_str() + prefix.size()) / 1024.0;
    LaunchFigures figures{arrived - started, processor, residentMib, arrived - started, processor, residentMib};
    const std::string completePrefix = FirstFrameReport::completeLinePrefix;
    if (completeLine.rfind(completePrefix, 0) == 0) {
        figures.completeFrameMs = completed - started;
        figures.completeProcessorMs = completeProcessor;
        figures.completeResidentMib = std::atof(completeLine.c_str() + completePrefix.size()) / 1024.0;
    } else if (completed - started >= firstFrameTimeoutMs) {
        std::fprintf(stderr, "%s reported no complete frame within %d ms\n", argv[0], firstFrameTimeoutMs);
        return std::nullopt;
    }
    return figures;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

struct Contender
{
    const char *name;
    std::vector<std::string> arguments;
    std::vector<double> frames;
    std::vector<double> processors;
    std::vector<double> residents;
    std::vector<double> completeFrames;
    std::vector<double> completeResidents;
};

// The aims, as ratios of the application's medians to the same-stack window's.
constexpr double firstFrameAim = 1.15;
constexpr double completeFrameAim = 1.5;
constexpr double residentAim = 1.2;

double loadAverage()
{
    double load = 0;
    ::getloadavg(&load, 1);
    return load;
}

int measure(int rounds, const std::string &application, bool warmShaderCache, bool firstLaunch)
{
    const std::string self = ownExecutable();
    std::vector<Contender> contenders = {
        {"application", {application}, {}, {}, {}, {}, {}},
        {"hello-world", {self, "--child", "hello"}, {}, {}, {}, {}, {}},
        {"same stack", {self, "--child", "same-stack"}, {}, {}, {}, {}, {}},
    };
    // Each kind keeps its own driver cache, so that none finds the shaders of another.
    std::vector<std::unique_ptr<QTemporaryDir>> shaderCaches;
    for (size_t index = 0; index < contenders.size() && warmShaderCache; ++index)
        shaderCaches.push_back(std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/mirelune-shaders-XXXXXX"));
    const auto shaderCacheOf = [&](size_t index) { return warmShaderCache ? shaderCaches[index]->path() : QString(); };

    std::printf("application: %s (%s)\ngraphics driver's shader cache: %s\nload average before: %.1f\n",
                application.c_str(), firstLaunch ? "first launch, with the first-run guide" : "returning user",
                warmShaderCache ? "kept from launch to launch" : "new at each launch", loadAverage());
    std::printf("aims, application / same stack: first frame <= %.2f, complete frame <= %.2f, resident <= %.2f\n",
                firstFrameAim, completeFrameAim, residentAim);
    // One untimed round warms the disk cache and the font cache (and the shader caches when kept).
    for (size_t index = 0; index < contenders.size(); ++index) {
        if (!launchOnce(contenders[index].arguments, shaderCacheOf(index), firstLaunch))
            return 1;
    }
    std::printf("first frame in ms (processor ms, resident MiB at it) / complete frame in ms\n%-6s", "round");
    for (const Contender &contender : contenders)
        std::printf("  %-32s", contender.name);
    std::printf("\n");
    for (int round = 1; round <= rounds; ++round) {
        std::printf("%-6d", round);
        for (size_t index = 0; index < contenders.size(); ++index) {
            Contender &contender = contenders[index];
            const std::optional<LaunchFigures> figures = launchOnce(contender.arguments, shaderCacheOf(index), firstLaunch);
            if (!figures)
                return 1;
            contender.frames.push_back(figures->firstFrameMs);
            contender.processors.push_back(figures->processorMs);
            contender.residents.push_back(figures->residentMib);
            contender.completeFrames.push_back(figures->completeFrameMs);
            contender.completeResidents.push_back(figures->completeResidentMib);
            std::printf("  %5.0f (%5.0f, %5.1f) / %5.0f     ", figures->firstFrameMs, figures->processorMs,
                        figures->residentMib, figures->completeFrameMs);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::printf("load average after: %.1f\n\nmedians of %d launches:\n", loadAverage(), rounds);
    for (const Contender &contender : contenders) {
        const auto [lowest, highest] = std::minmax_element(contender.frames.begin(), contender.frames.end());
        const auto [completeLowest, completeHighest] =
            std::minmax_element(contender.completeFrames.begin(), contender.completeFrames.end());
        std::printf("  %-12s first frame %5.0f ms (%.0f to %.0f), processor %5.0f ms, resident %6.1f MiB;"
                    " complete frame %5.0f ms (%.0f to %.0f), resident %6.1f MiB\n",
                    contender.name, median(contender.frames), *lowest, *highest, median(contender.processors),
                    median(contender.residents), median(contender.completeFrames), *completeLowest,
                    *completeHighest, median(contender.completeResidents));
    }
    const Contender &app = contenders[0];
    for (size_t other = 1; other < contenders.size(); ++other) {
        std::printf("application / %-11s first frame %.2f, processor %.2f, resident %.2f; complete frame %.2f,"
                    " resident at it %.2f\n",
                    contenders[other].name, median(app.frames) / median(contenders[other].frames),
                    median(app.processors) / median(contenders[other].processors),
                    median(app.residents) / median(contenders[other].residents),
                    median(app.completeFrames) / median(contenders[other].completeFrames),
                    median(app.completeResidents) / median(contenders[other].completeResidents));
    }
    const Contender &sameStack = contenders[2];
    const auto verdict = [](double ratio, double aim) { return ratio <= aim ? "met" : "not met"; };
    const double firstRatio = median(app.frames) / median(sameStack.frames);
    const double completeRatio = median(app.completeFrames) / median(sameStack.completeFrames);
    const double residentRatio = std::max(median(app.residents) / median(sameStack.residents),
                                          median(app.completeResidents) / median(sameStack.completeResidents));
    std::printf("aims against the same-stack window: first frame %.2f (aim %.2f, %s), complete frame %.2f (aim %.2f,"
                " %s), resident %.2f at the worse of both moments (aim %.2f, %s)\n",
                firstRatio, firstFrameAim, verdict(firstRatio, firstFrameAim), completeRatio, completeFrameAim,
                verdict(completeRatio, completeFrameAim), residentRatio, residentAim,
                verdict(residentRatio, residentAim));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, QByteArray(argv[2]));
    int next = 1;
    const bool firstLaunch = next < argc && std::strcmp(argv[next], "--first-launch") == 0;
    next += firstLaunch ? 1 : 0;
    const bool warmShaderCache = next < argc && std::strcmp(argv[next], "--warm-shader-cache") == 0;
    next += warmShaderCache ? 1 : 0;
    const int rounds = next < argc ? std::atoi(argv[next++]) : defaultRounds;
    const std::string application = next < argc ? argv[next++] : MIRELUNE_EXECUTABLE;
    if (rounds < 1 || next < argc) {
        std::fprintf(stderr, "usage: %s [--first-launch] [--warm-shader-cache] [rounds] [application]\n", argv[0]);
        return 2;
    }
    return measure(rounds, application, warmShaderCache, firstLaunch);
}
