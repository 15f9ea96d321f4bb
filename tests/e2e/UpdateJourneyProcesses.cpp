/*
 * Finds processes through /proc, runs the journey's driver to its end and holds one spawned
 * application for a test. The lookups compare the exe link with a full path, so callers pass a
 * canonical one, and the answer is a snapshot that tests poll. runJourneyDriver reports through
 * fatal assertions, which leave only that function, so its caller has to check for them. Start
 * spawns in its constructor; from then on m_pid and m_reaped decide whether the waits and end()
 * may still touch the process, as it can be reaped only once.
 */
#include "UpdateJourneyProcesses.h"

#include "UpdateJourneyFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace UpdateJourneyProcesses {

QString executableIn(const QString &bundle)
{
    return bundle + u"/Contents/MacOS/Mirelune";
}

QByteArray linkTarget(const QString &path)
{
    return QFile::encodeName(QFileInfo(path).symLinkTarget());
}

QList<pid_t> childrenOf(const QString &executable)
{
    QList<pid_t> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        QFile stat(u"/proc/" + entry + u"/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …"; the name may hold spaces and parentheses.
        const QByteArray text = stat.readAll();
        // Cut after the last ')', the state is field 0 and the parent field 1: "71 (a b) S 40 …"
        // leaves "S" and "40", a child when this process is 40.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // A process whose own parent has ended counts too once the kernel has handed it to this
        // one as subreaper. A zombie does not, as its exe link no longer resolves.
        if (fields.size() > 1 && fields.at(1).toInt() == ::getpid() &&
            QFileInfo(u"/proc/" + entry + u"/exe").symLinkTarget() == executable)
            found.append(pid);
    }
    return found;
}

pid_t childRunning(const QString &executable)
{
    return childrenOf(executable).value(0, 0);
}

QList<pid_t> processesWith(const QString &executable, const QByteArray &argument)
{
    QList<pid_t> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (number && QFileInfo(u"/proc/" + entry + u"/exe").symLinkTarget() == executable &&
            hasArgument(pid, argument))
            found.append(pid);
    }
    return found;
}

char stateOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray text = stat.readAll();
    // Without a ')' lastIndexOf gives -1 and `at` is 1, which the test below turns into '?'. A
    // process that ended but was not reaped still has its stat and reads 'Z'.
    const qsizetype at = text.lastIndexOf(')') + 2;
    return at > 1 && at < text.size() ? text.at(at) : '?';
}

bool hasArgument(pid_t pid, const QByteArray &argument)
{
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    // NUL separates the arguments, and whole ones are compared: "--a" is not found in "--a=1".
    return commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').contains(argument);
}

void runJourneyDriver(UpdateJourneyFixture &journey, const DriverOptions &options)
{
    const QString authority = journey.root() + u"/authority.pem";
    {
        // The block closes the file, and so flushes it, before the driver is started with its
        // path.
        QFile file(authority);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(journey.authority.certificatePem());
    }
    QProcess driver;
    driver.setStandardOutputFile(journey.root() + u"/driver.out");
    driver.setStandardErrorFile(journey.root() + u"/driver.err");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (options.fault)
        environment.insert(QStringLiteral("MIRELUNE_TEST_RELAUNCH_FAULT"), QString::fromLatin1(options.fault));
    if (options.startInstalledOnce)
        environment.insert(QStringLiteral("MIRELUNE_JOURNEY_START_INSTALLED_ONCE"), journey.root() + u"/second");
    QDir().mkpath(journey.root() + u"/second");
    if (options.releaseHeldStart > 0)
        environment.insert(QStringLiteral("MIRELUNE_JOURNEY_RELEASE_HELD"), QString::number(options.releaseHeldStart));
    driver.setProcessEnvironment(environment);
    QStringList arguments{journey.installedBundle(), QString::number(journey.server->port()), authority,
                          QString::fromLatin1(journey.signer.publicKeyRaw().toHex())};
    // The arguments are positional; this one comes last so that it can be left out. A deadline of
    // 5.0 is passed as "5".
    if (options.watchDeadline)
        arguments.append(QString::number(*options.watchDeadline));
    driver.start(QStringLiteral(MIRELUNE_UPDATE_JOURNEY_DRIVER), arguments);
    const bool finished = driver.waitForFinished(300'000);
    if (!finished) {
        driver.kill();
        driver.waitForFinished();
    }
    const auto output = [&journey](const char *name) {
        QFile file(journey.root() + u'/' + QLatin1StringView(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Gathered ahead of the assertions so that whichever fails can show it; a file that cannot be
    // opened adds nothing.
    const QByteArray said = "driver: " + output("driver.err") + "\nsecond start: " + output("second/second-start.err");
    ASSERT_TRUE(finished) << said.constData();
    ASSERT_EQ(driver.exitStatus(), QProcess::NormalExit) << said.constData();
    ASSERT_EQ(driver.exitCode(), 0) << said.constData();
}

Start::Start(const QString &executable, const QString &folder, const QMap<QByteArray, QByteArray> &environment,
             const QStringList &arguments)
{
    int pair[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        ADD_FAILURE() << "no socket pair";
        return;
    }
    // Only the test's end becomes non-blocking, which lets waitForFirstFrame drain it and return
    // to polling.
    m_socket = pair[0];
    ::fcntl(m_socket, F_SETFL, ::fcntl(m_socket, F_GETFL) | O_NONBLOCK);

    QMap<QByteArray, QByteArray> variables;
    for (char **entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        const qsizetype equals = text.indexOf('=');
        // Cut at the first '=', so "A=b=c" gives "A" and "b=c"; an entry without a name is
        // dropped.
        if (equals > 0)
            variables.insert(text.left(equals), text.mid(equals + 1));
    }
    variables.insert("QT_QPA_PLATFORM", "offscreen");
    variables.insert("MIRELUNE_FIRST_FRAME_FD", "3");
    // Inserted last, so the caller's value replaces an inherited one or either of the two above.
    variables.insert(environment);
    QList<QByteArray> environmentText;
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environmentText.append(it.key() + '=' + it.value());
    // These pointers reach into environmentText, which must stay unchanged until the spawn; argv
    // below depends on argumentText in the same way.
    std::vector<char *> envp;
    for (QByteArray &text : environmentText)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    QList<QByteArray> argumentText{QFile::encodeName(executable)};
    for (const QString &argument : arguments)
        argumentText.append(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &text : argumentText)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    // The object's address keeps the outputs of starts that are alive together apart.
    const QByteArray output = QFile::encodeName(folder + u"/start-" + QString::number(qint64(this)) + u".out");
    // The actions run in the child in this order: stdout is opened before stderr is made a copy of
    // it, and the copy onto 3 lacks the close-on-exec flag that the socket pair was created with.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, pair[1], 3);
    const int spawned = ::posix_spawn(&m_pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    // posix_spawn returns its error instead of setting errno. With -1 in m_pid the waits and end()
    // return at once.
    if (spawned != 0) {
        m_pid = -1;
        ADD_FAILURE() << "could not start " << executable.toStdString();
    }
}

Start::~Start()
{
    end();
    if (m_socket >= 0)
        ::close(m_socket);
}

bool Start::waitForFirstFrame()
{
    if (m_pid <= 0)
        return false;
    return QTest::qWaitFor(
        [this] {
            char chunk[256];
            // Stops on -1 when nothing is waiting and on 0 when the other end is closed. Chunks
            // are joined because a report may arrive in pieces.
            for (ssize_t count; (count = ::read(m_socket, chunk, sizeof chunk)) > 0;)
                m_received.append(chunk, qsizetype(count));
            // The process ending also stops the wait. Its status is kept for waitForEnd, since a
            // second waitpid could not fetch it, and the check after the wait tells the two
            // outcomes apart.
            return m_received.contains("first-frame") ||
                   (!m_reaped && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid && (m_reaped = true));
        },
        120'000) &&
           m_received.contains("first-frame");
}

std::optional<int> Start::waitForEnd()
{
    if (m_pid <= 0)
        return std::nullopt;
    if (m_reaped)
        return m_status;
    if (!QTest::qWaitFor([&] { return ::waitpid(m_pid, &m_status, WNOHANG) == m_pid; }, 120'000))
        return std::nullopt;
    m_reaped = true;
    return m_status;
}

void Start::end()
{
    // kill with -1 would signal every process this user may signal, and the number of a reaped
    // process may already belong to another.
    if (m_pid <= 0 || m_reaped)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_reaped = true;
}

} // namespace UpdateJourneyProcesses
