/*
 * Starts the real application executable in a temporary home and checks it as a process: exit
 * status, output, open descriptors and the session lock. Relaunches go through ScriptedParent,
 * which supplies the pipes and plays the old copy, while ordinary starts go through MireluneCopy.
 * The first tests cover the gate, which must refuse before it leaves any trace and hold the
 * application back until the grant has come and the parent has gone. The later ones cover the
 * single copy per session, for which copies meet through a lock file or a session bus.
 */
#include "PrivateSessionBus.h"
#include "ProcessTiming.h"
#include "ScriptedParent.h"
#include "TemporaryHome.h"
#include "UpdateRelaunchChild.h"
#include "UpdateRelaunchPrinters.h"
#include "UpdateRelaunchProtocol.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const QString launchToken = QStringLiteral("C56A4180-65AA-42EC-A945-5FD21DEC0538");
// The number the tested executable was built with. The gate compares the argument with its own
// bundle, so a fixed number would not do; the build after it serves as the wrong one.
const QString build = QStringLiteral(MIRELUNE_BUILD_NUMBER_TEXT);
const QString flag = QStringLiteral("--mirelune-update-relaunch");

// The application executable itself, started in a temporary home on the offscreen platform.
class MireluneLaunch : public testing::Test
{
protected:
    void SetUp() override
    {
        // A platform already chosen in the environment is kept, so the tests can also be run on
        // another one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QString sessionLock() const { return m_home.path() + u"/.runtime/Mirelune/instance.lock"; }

    static ScriptedParent::Launch launch(const QStringList &arguments)
    {
        ScriptedParent::Launch setup;
        setup.executable = QStringLiteral(MIRELUNE_EXECUTABLE);
        setup.arguments = arguments;
        return setup;
    }

    // The complete, acceptable group. Tests that use it can put a refusal down to something other
    // than the arguments.
    static QStringList relaunchArguments()
    {
        return {flag, QStringLiteral("2"), launchToken, u"{parent}"_qs, build};
    }

    // Hidden entries are included because the application's data and runtime folders begin with a
    // dot. Sorting makes two listings comparable, since the iterator promises no order.
    QStringList homeListing() const
    {
        QStringList entries;
        QDirIterator it(m_home.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(it.next());
        entries.sort();
        return entries;
    }

    // No session bus unless a test brings its own (the temporary home points it at nothing): the
    // copies started here decide by the lock file in the home's session folder, and reach nothing on
    // the desktop's bus.
    TemporaryHome m_home;
};

// Linux shows a pipe's descriptor link as "pipe:" followed by the inode in brackets, such as
// "pipe:[4711]", whereas a file or /dev/null shows its path.
bool isPipe(const QByteArray &target)
{
    return target.startsWith("pipe:");
}

} // namespace

TEST_F(MireluneLaunch, MalformedRelaunchArgumentsEndTheProcessAtOnceWith64)
{
    const QString other = QString::number(::getpid()); // an existing process that is not the parent
    const QString nextBuild = QString::number(build.toLongLong() + 1);
    // Each case breaks one rule. The flag must be followed by exactly four arguments and nothing
    // else, and the values must have their exact form: "02" is not protocol 2, though equal as a
    // number. 99999999999 lies beyond the 32-bit limit of 2147483647, and the twenty nines beyond
    // the 64-bit limit of 9223372036854775807.
    const struct
    {
        const char *name;
        QStringList arguments;
    } cases[] = {
        {"flag alone", {flag}},
        {"three arguments after the flag", {flag, u"2"_qs, launchToken, u"{parent}"_qs}},
        {"five arguments after the flag", {flag, u"2"_qs, launchToken, u"{parent}"_qs, build, u"x"_qs}},
        {"flag again after its group", {flag, u"2"_qs, launchToken, u"{parent}"_qs, build, flag}},
        {"flag again before its group", {flag, u"x"_qs, flag, u"2"_qs, launchToken, u"{parent}"_qs, build}},
        {"group not at the end", {flag, u"2"_qs, launchToken, u"{parent}"_qs, build, u"--verbose"_qs}},
        {"protocol 02", {flag, u"02"_qs, launchToken, u"{parent}"_qs, build}},
        {"protocol with a space", {flag, u"2 "_qs, launchToken, u"{parent}"_qs, build}},
        {"protocol 1", {flag, u"1"_qs, launchToken, u"{parent}"_qs, build}},
        {"token not a UUID", {flag, u"2"_qs, u"not-a-token"_qs, u"{parent}"_qs, build}},
        {"token in braces", {flag, u"2"_qs, u'{' + launchToken + u'}', u"{parent}"_qs, build}},
        {"token one digit short", {flag, u"2"_qs, launchToken.chopped(1), u"{parent}"_qs, build}},
        {"token with a non-hex digit", {flag, u"2"_qs, u'G' + launchToken.mid(1), u"{parent}"_qs, build}},
        {"parent 1", {flag, u"2"_qs, launchToken, u"1"_qs, build}},
        {"parent 0", {flag, u"2"_qs, launchToken, u"0"_qs, build}},
        {"parent negative", {flag, u"2"_qs, launchToken, u"-5"_qs, build}},
        {"parent not a number", {flag, u"2"_qs, launchToken, u"abc"_qs, build}},
        {"parent beyond 32 bits", {flag, u"2"_qs, launchToken, u"99999999999"_qs, build}},
        {"parent another process", {flag, u"2"_qs, launchToken, other, build}},
        {"build not a number", {flag, u"2"_qs, launchToken, u"{parent}"_qs, u"abc"_qs}},
        {"build with a fraction", {flag, u"2"_qs, launchToken, u"{parent}"_qs, build + u".5"}},
        {"build beyond 64 bits", {flag, u"2"_qs, launchToken, u"{parent}"_qs, u"99999999999999999999"_qs}},
        {"build of another bundle", {flag, u"2"_qs, launchToken, u"{parent}"_qs, nextBuild}},
    };
    // Taken once before the first start and compared after the last, so a file left by any of the
    // refused starts shows up.
    const QStringList before = homeListing();
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QElapsedTimer started;
        started.start();
        ScriptedParent parent(launch(testCase.arguments));
        ASSERT_GT(parent.childPid(), 0);
        // The parent is still running and has sent nothing, so an end this early can only come
        // from the arguments. Waiting for the parent's exit first would hide a process stuck in
        // the gate.
        EXPECT_TRUE(parent.childEnded(promptExit)) << "still running after " << started.elapsed() << " ms";
        EXPECT_TRUE(parent.unreadOutput().isEmpty());
        parent.exitParent();
        EXPECT_EQ(parent.childExitStatus(10s), 64);
    }
    EXPECT_EQ(homeListing(), before) << "a refused start creates nothing";
}

TEST_F(MireluneLaunch, StandardStreamsThatAreNotPipesAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir files;
    const struct
    {
        const char *name;
        ScriptedParent::Stream input;
        ScriptedParent::Stream output;
    } cases[] = {
        {"input from a file", ScriptedParent::Stream::emptyFile, ScriptedParent::Stream::pipe},
        {"output to a file", ScriptedParent::Stream::pipe, ScriptedParent::Stream::emptyFile},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The arguments are valid, which leaves the one stream that is not a pipe as the reason
        // for the refusal.
        ScriptedParent::Launch setup = launch(relaunchArguments());
        setup.input = testCase.input;
        setup.output = testCase.output;
        setup.fileFolder = files.path();
        ScriptedParent parent(setup);
        EXPECT_TRUE(parent.childEnded(promptExit));
        EXPECT_TRUE(parent.unreadOutput().isEmpty());
        parent.exitParent();
        EXPECT_EQ(parent.childExitStatus(10s), 64);
    }
}

TEST_F(MireluneLaunch, RelaunchedProcessSaysReadyWaitsForTheGrantAndStartsOnlyAfterTheParentHasGone)
{
    ScriptedParent parent(launch(relaunchArguments()));
    ASSERT_GT(parent.childPid(), 0);

    const QByteArray line = parent.readLine(10s);
    ASSERT_TRUE(line.endsWith('\n')) << line.toStdString();
    // The limit includes the line feed, which is cut off only for parsing below.
    EXPECT_LE(line.size(), UpdateRelaunchProtocol::maximumLineBytes);
    const auto child = UpdateRelaunchChild::fromJson(QByteArrayView(line).chopped(1));
    ASSERT_TRUE(child);
    // From Contents/MacOS inside the bundle, three steps up remove the file name, MacOS and
    // Contents, leaving the bundle folder. cleanPath does this on the text, because a path that
    // steps up through a regular file does not resolve on disk; the canonical form then resolves
    // links, as the child's report is expected to.
    const QString bundle =
        QFileInfo(QDir::cleanPath(QStringLiteral(MIRELUNE_EXECUTABLE) + u"/../../..")).canonicalFilePath();
    EXPECT_EQ(*child, (UpdateRelaunchChild{launchToken, qint32(parent.childPid()), bundle, build.toLongLong()}));

    // Without the grant it stays in the gate, still attached to the pipes.
    EXPECT_FALSE(parent.childEnded(300ms));
    EXPECT_TRUE(isPipe(parent.descriptorTarget(STDIN_FILENO)));
    EXPECT_TRUE(isPipe(parent.descriptorTarget(STDOUT_FILENO)));

    // With the grant it still waits while the parent runs.
    ASSERT_TRUE(parent.write(UpdateRelaunchProtocol::grant(launchToken)));
    EXPECT_FALSE(parent.childEnded(300ms));
    EXPECT_TRUE(isPipe(parent.descriptorTarget(STDOUT_FILENO)));

    // The exited parent is left unreaped: it still answers kill(pid, 0), yet it has gone.
    parent.exitParent();
    EXPECT_TRUE(parent.childDetached(10s)) << "standard input and output point at /dev/null";
    EXPECT_EQ(::kill(parent.parentPid(), 0), 0);
    EXPECT_FALSE(parent.childEnded(1s)) << "the application runs after the gate";
}

TEST_F(MireluneLaunch, WithoutTheFlagItStartsNormallyWhateverItsArguments)
{
    // Neither the form with "=2" nor the upper-case spelling is the flag, so both must start the
    // application like an empty list does.
    const QStringList argumentLists[] = {
        {},
        {u"--mirelune-update-relaunch=2"_qs, u"2"_qs, launchToken, u"{parent}"_qs, build},
        {u"--MIRELUNE-UPDATE-RELAUNCH"_qs, u"garbage"_qs},
    };
    // Each in a session of its own: within one session a later copy would hand over and end.
    std::vector<std::unique_ptr<ScriptedParent>> launches;
    for (const QStringList &arguments : argumentLists) {
        const QString session = m_home.path() + u"/.runtime-" + QString::number(launches.size());
        QDir().mkpath(session);
        // A session folder others may read is refused by Qt, and the copies would meet elsewhere.
        QFile::setPermissions(session, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Set just before each start, because a child takes the environment as it is at that
        // moment. The folders are numbered by the launches so far: .runtime-0, .runtime-1,
        // .runtime-2.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(session));
        launches.push_back(std::make_unique<ScriptedParent>(launch(arguments)));
    }
    // One full second is spent on the first copy only; the others have been running through it as
    // well, so a look without waiting is enough for them.
    ASSERT_FALSE(launches.front()->childEnded(1s));
    for (const auto &parent : launches) {
        SCOPED_TRACE(parent->childPid());
        EXPECT_FALSE(parent->childEnded(0ms));
        // The gate has not looked at the descriptors, let alone made them non-blocking.
        for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
            EXPECT_TRUE(isPipe(parent->descriptorTarget(fd)));
            const auto flags = parent->descriptorFlags(fd);
            ASSERT_TRUE(flags);
            EXPECT_FALSE(*flags & O_NONBLOCK);
        }
    }
}

namespace {

// Whether a copy holds the session's lock now (taking it for a moment when nobody does).
bool isSessionLockHeld(const QString &path)
{
    // Opened without O_CREAT, so asking does not create the file: before the first copy has made
    // it, the answer is simply no.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // flock belongs to the open file, so this fresh descriptor competes even with a lock held
    // elsewhere. Only EWOULDBLOCK means that somebody holds it; other errors count as not held. If
    // the lock was obtained, the close gives it back.
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}

// One copy of the application started the way a user starts it, with its log of window requests
// on; ended when the object goes.
class MireluneCopy
{
public:
    explicit MireluneCopy(const QProcessEnvironment &environment)
    {
        QProcessEnvironment logging = environment;
        // The message that a window was shown on request is logged at info level, and a test below
        // waits for it on standard error.
        logging.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("mirelune.app.info=true"));
        m_process.setProcessEnvironment(logging);
        m_process.start(QStringLiteral(MIRELUNE_EXECUTABLE), {});
        EXPECT_TRUE(m_process.waitForStarted());
    }
    // Keeps a copy from outliving its test, even when an assertion leaves the test early.
    ~MireluneCopy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QProcess &process() { return m_process; }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Everything written to standard error so far.
    QString errors()
    {
        // Reading empties the process's buffer, so each piece is kept. A repeated search then sees
        // the whole output and not just what came since the last call.
        m_errors += QString::fromLocal8Bit(m_process.readAllStandardError());
        return m_errors;
    }
    // The process gets no chance to tidy up, which is what makes this stand for a crash. Waiting
    // for its end means the kernel has released its locks by the time this returns.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    QString m_errors;
};

const QString shownOnRequest = QStringLiteral("Main window shown at a later launch's request.");

} // namespace

TEST_F(MireluneLaunch, ALaterLaunchHandsItsRequestToTheRunningCopyAndEndsAtOnce)
{
    // Both files hold data from an earlier run. They are compared byte for byte later, so even a
    // rewrite with the same content in another layout would be noticed.
    const QString history = m_home.path() + u"/.local/share/Mirelune/operation-history.json";
    const QString rules = m_home.path() + u"/.local/share/Mire Lune/ignore-rules.json";
    const QByteArray historyBytes =
        R"({"entries": [], "legacyMigrationVersion": 1, "migrationNotes": ["kept by the first copy"], "schemaVersion": 1})";
    const QByteArray rulesBytes =
        R"({"rules": [{"createdAt": 86401.5, "displayName": "x.log", "id": "0F8E2C1A-1111-4222-8333-944455556666",
            "kind": {"path": "/h/x.log", "type": "fixedPath"}, "originalPath": "/h/x.log", "schemaVersion": 1}],
            "schemaVersion": 1})";
    for (const auto &[path, bytes] : {std::pair(history, historyBytes), std::pair(rules, rulesBytes)}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const auto contentsOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The two rounds take the two ways by which copies find each other: the lock file when there
    // is no bus, the registered service name when there is one. The data files are written once
    // and must come through both rounds unchanged.
    for (const bool withBus : {false, true}) {
        SCOPED_TRACE(withBus ? "on a session bus" : "without a session bus");
        // Declared before the copies so that it is destroyed after them; the bus stays up for as
        // long as either copy runs.
        std::optional<PrivateSessionBus> bus;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (withBus) {
            bus.emplace();
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        }
        MireluneCopy first(environment);
        // The first copy must have claimed the session before the second starts, or either of them
        // could become the running one. What shows the claim differs: the service name on the bus,
        // the held lock without it.
        if (withBus) {
            QDBusConnection watcher = bus->connect(QStringLiteral("watcher"));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return watcher.interface()
                        ->isServiceRegistered(QStringLiteral("app.mirelune.Mirelune"))
                        .value();
                },
                30000 * processSlowdown));
        } else {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return isSessionLockHeld(sessionLock()); }, 30000 * processSlowdown));
        }

        MireluneCopy later(environment);
        ASSERT_TRUE(later.process().waitForFinished(int(promptExit.count())))
            << "the later launch keeps running";
        EXPECT_EQ(later.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(later.process().exitCode(), 0) << later.errors().toStdString();
        // Polled, because the first copy may log the request only after the later one has ended.
        // The search works across polls since errors() gathers the output.
        EXPECT_TRUE(QTest::qWaitFor([&] { return first.errors().contains(shownOnRequest); }, 10000))
            << first.errors().toStdString();
        EXPECT_TRUE(first.running());
        // Nothing the later launch could have cached or written over.
        EXPECT_EQ(contentsOf(history), historyBytes);
        EXPECT_EQ(contentsOf(rules), rulesBytes);
    }
}

TEST_F(MireluneLaunch, ACopyThatCrashedLeavesNothingThatBlocksTheNextStart)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    {
        MireluneCopy crashed(environment);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return isSessionLockHeld(sessionLock()); }, 30000 * processSlowdown));
        crashed.kill();
    }
    // The file stays behind but the lock does not: it went with the process that held it. The next
    // start must therefore go by the lock and not by the file's presence.
    EXPECT_TRUE(QFile::exists(sessionLock()));
    MireluneCopy next(environment);
    EXPECT_TRUE(QTest::qWaitFor([&] { return isSessionLockHeld(sessionLock()); }, 30000 * processSlowdown));
    EXPECT_TRUE(next.running()) << next.errors().toStdString();
}

TEST_F(MireluneLaunch, TheRelaunchedCopyTakesTheSessionOnceTheOldCopyHasGone)
{
    // The old copy holds the session until it exits, as the running application does.
    QDir().mkpath(QFileInfo(sessionLock()).path());
    ScriptedParent::Launch setup = launch(relaunchArguments());
    // The parent holds the lock the way a running application would, so the new copy can take the
    // session only after the parent has exited.
    setup.heldLockFile = sessionLock();
    ScriptedParent parent(setup);
    ASSERT_GT(parent.childPid(), 0);
    ASSERT_TRUE(parent.readLine(10s).endsWith('\n'));
    ASSERT_TRUE(parent.write(UpdateRelaunchProtocol::grant(launchToken)));
    // Even with the grant given, the session still belongs to the old copy while it runs.
    EXPECT_TRUE(isSessionLockHeld(sessionLock()));
    parent.exitParent();
    EXPECT_TRUE(parent.childDetached(10s));

    // The new copy runs and now holds the session: a later launch hands over to it and ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return isSessionLockHeld(sessionLock()); }, 30000 * processSlowdown));
    // Had the new copy found the session still taken, it would have handed over and ended like any
    // later launch; staying alive shows that it became the running one.
    EXPECT_FALSE(parent.childEnded(1s));
    MireluneCopy later(QProcessEnvironment::systemEnvironment());
    ASSERT_TRUE(later.process().waitForFinished(int(promptExit.count())));
    EXPECT_EQ(later.process().exitCode(), 0) << later.errors().toStdString();
    // Handing over ends the later launch only; the relaunched copy must go on running.
    EXPECT_FALSE(parent.childEnded(0ms));
}
