/*
 * Starts an executable in a prepared environment and judges it by how its process ends. run()
 * makes a temporary home, builds the environment around it, spawns the child with its standard
 * streams on /dev/null and polls until it ends or the time limit passes. Nothing is returned for
 * exit status 0, a short text for anything else. The home must outlast the child, so it is removed
 * only when run() returns.
 */
#include "ExecutableCheckRun.h"

#include "DescriptorTreeRemoval.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// This process's environment with the loader told to bind everything at start, the offscreen
// platform, no display and no session bus, and every folder of the home inside `home`.
std::vector<std::string> checkRunEnvironment(const std::string &home)
{
    // Each name ends in "=", so comparing the prefix matches the whole name: "HOME=" does not
    // catch "HOMEPAGE=x". These entries are dropped before the new ones are added, since a second
    // entry of the same name could leave the old value in force. DISPLAY and WAYLAND_DISPLAY are
    // not added again, which leaves the child without a display.
    static const char *const replaced[] = {
        "LD_BIND_NOW=",     "QT_QPA_PLATFORM=",          "DISPLAY=",
        "WAYLAND_DISPLAY=", "DBUS_SESSION_BUS_ADDRESS=", "HOME=",
        "XDG_DATA_HOME=",   "XDG_CACHE_HOME=",           "XDG_CONFIG_HOME=",
        "XDG_RUNTIME_DIR="};
    std::vector<std::string> entries;
    for (char **entry = environ; entry && *entry; ++entry) {
        const bool replace = std::any_of(std::begin(replaced), std::end(replaced), [entry](const char *name) {
            return std::strncmp(*entry, name, std::strlen(name)) == 0;
        });
        if (!replace)
            entries.emplace_back(*entry);
    }
    entries.emplace_back("LD_BIND_NOW=1");
    entries.emplace_back("QT_QPA_PLATFORM=offscreen");
    // Set rather than left out, because D-Bus libraries look for a default session bus when the
    // variable is missing.
    entries.emplace_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    entries.emplace_back("HOME=" + home);
    entries.emplace_back("XDG_DATA_HOME=" + home + "/.local/share");
    entries.emplace_back("XDG_CACHE_HOME=" + home + "/.cache");
    entries.emplace_back("XDG_CONFIG_HOME=" + home + "/.config");
    entries.emplace_back("XDG_RUNTIME_DIR=" + home + "/runtime");
    return entries;
}

// A fresh private folder for one check run's home, with its runtime folder; empty when none could
// be made.
std::string checkRunHome()
{
    // mkdtemp writes the final name over the X characters in place, so the string holds the real
    // path afterwards.
    std::string folder = QFile::encodeName(QDir::tempPath()).toStdString() + "/mirelune-check-XXXXXX";
    if (!::mkdtemp(folder.data()) || ::mkdir((folder + "/runtime").c_str(), 0700) != 0)
        return {};
    return folder;
}

double checkRunNow()
{
    // The monotonic clock does not jump when the system time is set, so the deadline holds. 2 s
    // and 500,000,000 ns give 2500.0 ms.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// The child's end: its status, or nothing when it still ran after the time limit (it is killed).
std::optional<int> checkRunWait(pid_t child, int timeLimitMilliseconds)
{
    const double deadline = checkRunNow() + timeLimitMilliseconds;
    for (;;) {
        int status = 0;
        // WNOHANG returns 0 while the child still runs. Asking before looking at the deadline lets
        // a child that has just ended keep its real status.
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            return status;
        if (ended == -1 && errno != EINTR)
            return std::nullopt;
        if (checkRunNow() >= deadline) {
            ::kill(child, SIGKILL);
            // The killed child is still waited for, so that it leaves no zombie and has stopped
            // writing before its home is removed.
            while (::waitpid(child, &status, 0) == -1 && errno == EINTR) {
            }
            return std::nullopt;
        }
        // Ten milliseconds between polls, so a normal end is noticed with little delay and without
        // a busy loop.
        const timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace

namespace ExecutableCheckRun {

std::optional<QString> run(const QString &executablePath, int timeLimitMilliseconds)
{
    const QByteArray path = QFile::encodeName(executablePath);
    std::string flag = checkModeFlag;
    // Declared before the removal guard, which refers to it, so the path still exists when the
    // guard runs on return.
    const std::string home = checkRunHome();
    if (home.empty())
        return QStringLiteral("check run home not made: ") + QString::fromLocal8Bit(std::strerror(errno));
    // Whatever the run wrote in its home goes with it.
    const auto removal = qScopeGuard(
        [&home] { DescriptorTreeRemoval::remove(QFile::decodeName(QByteArray::fromStdString(home))); });
    // These strings own the memory that the pointer array refers to; the vector must stay
    // unchanged until the spawn is done.
    std::vector<std::string> environment = checkRunEnvironment(home);
    std::vector<char *> environmentPointers;
    for (std::string &entry : environment)
        environmentPointers.push_back(entry.data());
    // posix_spawn finds the end of the environment by this null pointer, as it does for the
    // arguments.
    environmentPointers.push_back(nullptr);
    std::string program = path.toStdString();
    char *arguments[] = {program.data(), flag.data(), nullptr};

    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return QStringLiteral("check run not started");
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        ::posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null",
                                           descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawn returns the error number itself instead of setting errno, so the text below is
    // made from `spawned`. The path is used as given, without a search in PATH.
    const int spawned = ::posix_spawn(&child, path.constData(), &actions, nullptr, arguments,
                                      environmentPointers.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return QStringLiteral("check run not started: ") + QString::fromLocal8Bit(std::strerror(spawned));

    const std::optional<int> status = checkRunWait(child, timeLimitMilliseconds);
    if (!status)
        return QStringLiteral("check run timed out");
    // A process ended by a signal has no exit status, so this case comes first. An exit with 3
    // falls through to the next check and gives "check run exit 3".
    if (WIFSIGNALED(*status))
        return QStringLiteral("check run ended by signal ") + QString::number(WTERMSIG(*status));
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
        return QStringLiteral("check run exit ") + QString::number(WIFEXITED(*status) ? WEXITSTATUS(*status) : -1);
    return std::nullopt;
}

} // namespace ExecutableCheckRun
