#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

class UpdateJourneyFixture;

// The processes of an update journey as a test sees them from outside: the driver that plays the
// running application, the copies of the application it leaves behind, and starts of the installed
// application as the desktop makes them. Test thread only.
namespace UpdateJourneyProcesses {

// The application's executable in a bundle.
QString executableIn(const QString &bundle);

// What /proc says a descriptor or an executable link points to.
QByteArray linkTarget(const QString &path);

// The processes whose parent is this one and whose executable is `executable`.
QList<pid_t> childrenOf(const QString &executable);
// One such process; 0 when there is none.
pid_t childRunning(const QString &executable);

// The processes whose executable is `executable` and whose arguments hold `argument`, whoever their
// parent.
QList<pid_t> processesWith(const QString &executable, const QByteArray &argument);

// The process's state letter from /proc ('?' when it is gone).
char stateOf(pid_t pid);

// Whether the process's arguments hold `argument`.
bool hasArgument(pid_t pid, const QByteArray &argument);

struct DriverOptions
{
    // Handed to the relaunched new build ("abort", "stall").
    const char *fault = nullptr;
    // How long the old build's watch gives the new build to reach ready.
    std::optional<double> watchDeadline;
    // Once the update is installed, the driver starts the installed application once more, which
    // must hand its request over to the driver (the running copy) and end.
    bool startInstalledOnce = false;
    // Once the update is installed, this start, stopped before its main, is let go on; it must hand
    // its request over to the driver before the journey goes on.
    pid_t releaseHeldStart = 0;
};

// Runs the journey's driver to its end over the published update: it installs, answers "稍后",
// relaunches from a later page and quits.
void runJourneyDriver(UpdateJourneyFixture &journey, const DriverOptions &options = {});

// One start of an application executable as the desktop makes it: the test's environment with the
// offscreen platform and `environment` added, output to files in `folder`, and a socket on
// descriptor 3 on which the application reports its first frame. Ended and reaped when destroyed.
class Start
{
public:
    Start(const QString &executable, const QString &folder, const QMap<QByteArray, QByteArray> &environment = {},
          const QStringList &arguments = {});
    ~Start();
    Start(const Start &) = delete;
    Start &operator=(const Start &) = delete;

    pid_t pid() const { return m_pid; }
    // Waits for the report of the first frame; false when the process ended first or two minutes
    // passed.
    bool waitForFirstFrame();
    // Waits for the process to end; its wait status (also when a wait for the first frame saw it
    // end), nothing when two minutes passed.
    std::optional<int> waitForEnd();
    void end();

private:
    pid_t m_pid = -1;
    int m_socket = -1;
    QByteArray m_received;
    bool m_reaped = false;
    int m_status = 0;
};

} // namespace UpdateJourneyProcesses
