/*
 * Drives SystemUpdateRelaunchHost with real processes, from choosing a bundle to the child's end.
 * Some tests go through UpdateRelaunchCoordinator and look only at the failure it reports; others
 * call the host step by step: prepare, launch, ready, commit, cancel. The last two run a separate
 * parent program, because a handover is complete only when the running copy really quits. Children
 * take their behaviour and the place for their result from environment variables, so these are set
 * before each start. The process's own child table is a further witness: it shows whether anything
 * was started and whether it was reaped.
 */
#include "InfoPlistFixture.h"
#include "ProcessExecutable.h"
#include "ProcessTiming.h"
#include "SystemUpdateRelaunchHost.h"
#include "UpdateRelaunchCoordinator.h"
#include "UpdateRelaunchPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/wait.h>

namespace {

const QString identifier = QStringLiteral("app.mirelune.relaunch-test");
// Grows with the slowdown factor: 12000 ms at a factor of 1, 20000 ms at 5.
constexpr int processTimeoutMs = 10000 + 2000 * processSlowdown;

QString bundleExecutableKey()
{
    return QStringLiteral("CFBundleExecutable");
}

// The types count as much as the values: the version is text and the protocol a number. A case
// below turns the protocol into the text "2" and expects a refusal.
QVariantMap standardInfo(const QString &executable)
{
    return {{bundleExecutableKey(), executable},
            {QStringLiteral("CFBundleVersion"), QStringLiteral("42")},
            {QStringLiteral("MireluneRelaunchProtocol"), 2},
            {QStringLiteral("CFBundleIdentifier"), identifier}};
}

// True only when there is no child at all, neither running nor ended and unreaped: waitpid would
// return 0 for a running one and its id for an ended one. In that last case the call also reaps
// it, so this is not a pure query.
bool noChildProcess()
{
    errno = 0;
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// The kernel's state letter of a process ('Z' for one that has ended and waits to be reaped).
char processState(pid_t pid)
{
    QFile stat(u"/proc/" + QString::number(pid) + u"/stat");
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The state follows the program name, which stands in parentheses and may itself contain
    // spaces and parentheses. For "7 (a) b) S 1" only the last ')' leads to the S two characters
    // on; the first would give 'b'.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || close + 2 >= text.size() ? char(0) : text.at(close + 2);
}

// A relaunch over real processes: the test process is the running copy, and the copy it starts is a
// scripted child or the relaunch probe, inside bundles each test writes for itself.
class RelaunchHostLive : public testing::Test
{
protected:
    // The variables belong to the whole test process and pass to every child, so one left behind
    // would steer the children of the next test.
    void TearDown() override
    {
        qunsetenv("MIRELUNE_TEST_CHILD_MODE");
        qunsetenv("MIRELUNE_TEST_PROBE_RESULT");
    }

    // A bundle whose Contents/MacOS holds a copy of each executable under its name; the first one is
    // the bundle's executable.
    QString makeBundle(const QList<std::pair<QString, QString>> &executables)
    {
        const QString bundle =
            QDir(m_directory.path()).canonicalPath() + u"/Relaunch" + QString::number(++m_bundles) + u".app";
        EXPECT_TRUE(QDir().mkpath(bundle + u"/Contents/MacOS"));
        for (const auto &[name, source] : executables) {
            const QString copy = bundle + u"/Contents/MacOS/" + name;
            EXPECT_TRUE(QFile::copy(source, copy));
            EXPECT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        // Only the first name goes into CFBundleExecutable. Later entries, such as Parent, lie
        // beside it and are started by path.
        writeInfo(bundle, InfoPlistFixture::values(standardInfo(executables.front().first)));
        return bundle;
    }

    QString scriptedBundle()
    {
        return makeBundle({{u"Child"_qs, QStringLiteral(MIRELUNE_RELAUNCH_SCRIPTED_CHILD)}});
    }
    QString probeBundle() { return makeBundle({{u"Probe"_qs, QStringLiteral(MIRELUNE_RELAUNCH_PROBE)}}); }

    // Returns nothing because the ASSERT macros leave a function with a bare return. They end only
    // this function, so a caller goes on after a failure here. Truncating keeps the tail of a
    // longer earlier file from surviving behind shorter bytes.
    static void writeInfo(const QString &bundle, const QByteArray &bytes)
    {
        QFile info(bundle + u"/Contents/Info.plist");
        ASSERT_TRUE(info.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(info.write(bytes), bytes.size());
    }

    // Call this before starting the probe, which gets the path from the environment. The file
    // itself is not created, so its absence later shows that no probe wrote a result, and the
    // counter keeps an earlier result from being taken for a new one.
    QString probeResultFile()
    {
        const QString path = m_directory.path() + u"/probe-result-" + QString::number(++m_results);
        qputenv("MIRELUNE_TEST_PROBE_RESULT", QFile::encodeName(path));
        return path;
    }

    // The probe's exit status as it wrote it, once it has.
    static std::optional<int> probeResult(const QString &path)
    {
        // The closing line feed marks a complete result. Without that check a read in the middle
        // of writing could take "6" for the status when "64" was on its way. Stays empty if the
        // time runs out.
        std::optional<int> status;
        (void)QTest::qWaitFor(
            [&] {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    return false;
                const QByteArray text = file.readAll();
                if (text.endsWith('\n'))
                    status = text.trimmed().toInt();
                return status.has_value();
            },
            processTimeoutMs);
        return status;
    }

    static UpdateRelaunchFailure runAttempt(UpdateRelaunchCoordinator &coordinator)
    {
        // Shared with the callback, so the slot still exists if an attempt ends after this
        // function has given up waiting.
        auto result = std::make_shared<std::optional<UpdateRelaunchFailure>>();
        QCoro::connect(coordinator.run(42, {}), &coordinator,
                       [result](UpdateRelaunchFailure failure) { *result = failure; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, processTimeoutMs));
        // The fallback is a value that none of the callers expects, so an attempt that never
        // finished cannot pass for the right failure.
        return result->value_or(UpdateRelaunchFailure::busy);
    }

    // Turns the callback into a return value. The callback runs during launch(), which is what
    // allows it to write to a local variable; a refused launch gives -1.
    static pid_t launched(SystemUpdateRelaunchHost &host, const UpdateRelaunchRequest &request)
    {
        pid_t pid = -1;
        host.launch(request, [&pid](UpdateRelaunchHost::LaunchResult result) { pid = result.value_or(-1); });
        return pid;
    }

    static std::expected<std::optional<UpdateRelaunchChild>, UpdateRelaunchFailure>
    awaitReady(SystemUpdateRelaunchHost &host, const UpdateRelaunchRequest &request)
    {
        // Three outcomes are kept apart: an error, success with no child yet, and success with a
        // child. It starts as the second, which is also what a timeout returns, so callers test
        // both levels with "line && *line".
        std::expected<std::optional<UpdateRelaunchChild>, UpdateRelaunchFailure> line;
        (void)QTest::qWaitFor(
            [&] {
                line = host.ready(request);
                return !line || line->has_value();
            },
            processTimeoutMs);
        return line;
    }

    QTemporaryDir m_directory;
    int m_bundles = 0;
    int m_results = 0;
};

} // namespace

TEST_F(RelaunchHostLive, ATargetThatCannotBeRelaunchedStartsNoProcess)
{
    using F = UpdateRelaunchFailure;
    // Each case starts from a good Info.plist and changes one key, so a refusal can be put down to
    // that key alone.
    const auto changed = [](void (*change)(QVariantMap &)) {
        QVariantMap info = standardInfo(u"Child"_qs);
        change(info);
        return InfoPlistFixture::values(info);
    };
    // A file that parses but describes an unsuitable target gives unsupportedTarget; one that
    // cannot be read as a property list gives evidenceIO. The executable has to be a plain file
    // name, so ".", ".." and "a/b" are turned down as well as an empty one.
    const struct
    {
        const char *name;
        QByteArray info;
        F expected;
    } cases[] = {
        {"build 41 for 42", changed([](QVariantMap &i) { i[u"CFBundleVersion"_qs] = u"41"_qs; }),
         F::unsupportedTarget},
        {"build 42a", changed([](QVariantMap &i) { i[u"CFBundleVersion"_qs] = u"42a"_qs; }),
         F::unsupportedTarget},
        {"protocol missing", changed([](QVariantMap &i) { i.remove(u"MireluneRelaunchProtocol"_qs); }),
         F::unsupportedTarget},
        {"protocol 1", changed([](QVariantMap &i) { i[u"MireluneRelaunchProtocol"_qs] = 1; }),
         F::unsupportedTarget},
        {"protocol \"2\"", changed([](QVariantMap &i) { i[u"MireluneRelaunchProtocol"_qs] = u"2"_qs; }),
         F::unsupportedTarget},
        {"another identifier", changed([](QVariantMap &i) { i[u"CFBundleIdentifier"_qs] = u"app.other"_qs; }),
         F::unsupportedTarget},
        {"no identifier", changed([](QVariantMap &i) { i.remove(u"CFBundleIdentifier"_qs); }),
         F::unsupportedTarget},
        {"executable ..", changed([](QVariantMap &i) { i[u"CFBundleExecutable"_qs] = u".."_qs; }),
         F::unsupportedTarget},
        {"executable .", changed([](QVariantMap &i) { i[u"CFBundleExecutable"_qs] = u"."_qs; }),
         F::unsupportedTarget},
        {"executable a/b", changed([](QVariantMap &i) { i[u"CFBundleExecutable"_qs] = u"a/b"_qs; }),
         F::unsupportedTarget},
        {"executable empty", changed([](QVariantMap &i) { i[u"CFBundleExecutable"_qs] = QString(); }),
         F::unsupportedTarget},
        {"no executable", changed([](QVariantMap &i) { i.remove(u"CFBundleExecutable"_qs); }),
         F::unsupportedTarget},
        {"not a dictionary",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
         "version=\"1.0\"><array><string>x</string></array></plist>\n",
         F::unsupportedTarget},
        {"not a property list", "{ this is no property list", F::evidenceIO},
        {"empty file", QByteArray(), F::evidenceIO},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString bundle = scriptedBundle();
        // The host is created while the good Info.plist is in place and the file is replaced
        // afterwards, as an update changes the bundle on disk under a running copy.
        UpdateRelaunchCoordinator coordinator(
            std::make_unique<SystemUpdateRelaunchHost>(ApplicationBundle::atPath(bundle)));
        writeInfo(bundle, c.info);
        EXPECT_EQ(runAttempt(coordinator), c.expected);
        // Holds only if the attempt failed before starting anything, as even a child that had
        // already ended would still show here unreaped.
        EXPECT_TRUE(noChildProcess());
    }

    const QString bundle = scriptedBundle();
    UpdateRelaunchCoordinator coordinator(
        std::make_unique<SystemUpdateRelaunchHost>(ApplicationBundle::atPath(bundle)));
    // A missing file counts as evidenceIO, like one that cannot be parsed.
    ASSERT_TRUE(QFile::remove(bundle + u"/Contents/Info.plist"));
    EXPECT_EQ(runAttempt(coordinator), UpdateRelaunchFailure::evidenceIO);
    EXPECT_TRUE(noChildProcess());
}

TEST_F(RelaunchHostLive, AChildThatMisbehavesFailsTheAttemptAsItsFaultSays)
{
    using F = UpdateRelaunchFailure;
    // A window that a case must run out is short; one that the child's own end closes is long, so that
    // a child slow to end on a busy machine still ends inside it.
    constexpr double runsOut = 0.5;
    constexpr double endedByTheChild = 20.0;
    // The timeouts are in seconds. Only "silent" is meant to use up the preparation window. The
    // short termination window comes into play for "valid" and "split", which get past preparation
    // and then wait for a quit that does not happen.
    const struct
    {
        const char *mode;
        F expected;
        double preparationTimeout;
        double terminationTimeout;
    } cases[] = {
        {"silent", F::preparationTimedOut, 1.0, runsOut},
        {"exit", F::childExited, endedByTheChild, runsOut},
        {"token", F::invalidChild, endedByTheChild, runsOut},
        {"build", F::invalidChild, endedByTheChild, runsOut},
        {"path", F::invalidChild, endedByTheChild, runsOut},
        {"pid", F::invalidChild, endedByTheChild, runsOut},
        {"long", F::invalidChild, endedByTheChild, runsOut},
        {"twolines", F::evidenceIO, endedByTheChild, runsOut},
        // Whether the end is seen before or after the commit, the attempt ends the same way.
        {"lineThenExit", F::childExited, endedByTheChild, endedByTheChild},
        {"lineThenExec", F::childExited, endedByTheChild, endedByTheChild},
        // An accepted line leads to the terminate request, which this test process does not follow.
        {"valid", F::terminationBlocked, endedByTheChild, runsOut},
        {"split", F::terminationBlocked, endedByTheChild, runsOut},
    };
    const QString bundle = scriptedBundle();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        qputenv("MIRELUNE_TEST_CHILD_MODE", c.mode);
        UpdateRelaunchCoordinator coordinator(
            std::make_unique<SystemUpdateRelaunchHost>(ApplicationBundle::atPath(bundle)),
            c.preparationTimeout, c.terminationTimeout);
        EXPECT_EQ(runAttempt(coordinator), c.expected);
        // A failed attempt must also leave the coordinator idle, whatever the failure was.
        EXPECT_FALSE(coordinator.isRunning());
    }
}

TEST_F(RelaunchHostLive, AcceptsALineOfExactly512BytesFromTheLaunchedProcessOnce)
{
    qputenv("MIRELUNE_TEST_CHILD_MODE", "exact");
    const QString bundle = scriptedBundle();
    SystemUpdateRelaunchHost host(ApplicationBundle::atPath(bundle));
    // prepare() opens an attempt that lasts until cancel(): a second prepare() meanwhile is busy,
    // and commit() is refused while no child has reported.
    const auto request = host.prepare(42);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->ticket.bundlePath, bundle);
    EXPECT_EQ(request->ticket.parentPID, ::getpid());
    EXPECT_EQ(host.prepare(42), std::unexpected(UpdateRelaunchFailure::busy));
    EXPECT_EQ(host.commit(*request), std::unexpected(UpdateRelaunchFailure::invalidChild));

    const pid_t pid = launched(host, *request);
    ASSERT_GT(pid, 0);
    // A request starts one process at most; a second launch for the same request fails instead of
    // adding a child.
    EXPECT_EQ(launched(host, *request), -1);
    const auto line = awaitReady(host, *request);
    ASSERT_TRUE(line && *line);
    const UpdateRelaunchChild child = **line;
    EXPECT_EQ(child, (UpdateRelaunchChild{request->ticket.token, qint32(pid), bundle, 42}));
    // Asking again repeats the accepted child, although its line has already been taken from the
    // pipe.
    EXPECT_EQ(host.ready(*request), line);
    EXPECT_TRUE(host.isLive(child));
    EXPECT_TRUE(host.commit(*request));

    // Cancelling twice is allowed. Afterwards the request is dead: the child no longer counts as
    // live, and both ready() and commit() refuse it.
    host.cancel(*request);
    host.cancel(*request);
    EXPECT_FALSE(host.isLive(child));
    EXPECT_EQ(host.ready(*request), std::unexpected(UpdateRelaunchFailure::invalidChild));
    EXPECT_EQ(host.commit(*request), std::unexpected(UpdateRelaunchFailure::invalidChild));
    // Its pipes closed, the waiting child ends by itself; the next attempt reaps it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return processState(pid) == 'Z'; }, processTimeoutMs));
    // Succeeds because cancel() ended the earlier attempt, and collects its dead child on the way.
    // The waitpid below therefore has to fail with ECHILD; had the child been left unreaped, it
    // would return the process id.
    EXPECT_TRUE(host.prepare(42));
    errno = 0;
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(RelaunchHostLive, AChildIsLiveOnlyWhileItRunsTheExecutableItWasStartedFrom)
{
    // The two modes defeat two simple tests of life: after the exit the process id still exists as
    // a zombie, and after the exec it is running but belongs to another program.
    for (const char *mode : {"lineThenExit", "lineThenExec"}) {
        SCOPED_TRACE(mode);
        qputenv("MIRELUNE_TEST_CHILD_MODE", mode);
        const QString bundle = scriptedBundle();
        SystemUpdateRelaunchHost host(ApplicationBundle::atPath(bundle));
        const auto request = host.prepare(42);
        ASSERT_TRUE(request);
        const pid_t pid = launched(host, *request);
        ASSERT_GT(pid, 0);
        const QByteArray executable = QFile::encodeName(bundle + u"/Contents/MacOS/Child");
        // An ended child that nobody has reaped still answers kill(pid, 0).
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The change must have happened before ready() is asked, otherwise isLive() might
                // still see the original program. The path is checked for presence first, since an
                // absent one would also compare unequal.
                return processState(pid) == 'Z' ||
                       (ProcessExecutable::pathOf(pid) && ProcessExecutable::pathOf(pid) != executable);
            },
            processTimeoutMs));
        // The line is still delivered although its writer has ended or become another program,
        // because the pipe keeps what was written. The verdict is left to isLive().
        const auto line = awaitReady(host, *request);
        ASSERT_TRUE(line && *line);
        EXPECT_FALSE(host.isLive(**line));
        host.cancel(*request);
    }
}

TEST_F(RelaunchHostLive, AnAbandonedAttemptsChildEndsWith64)
{
    // Committing alone does not let the child through: cancelled before or after it, the attempt
    // leaves the probe without a grant, and it ends with 64.
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "committed" : "not committed");
        const QString result = probeResultFile();
        const QString bundle = probeBundle();
        SystemUpdateRelaunchHost host(ApplicationBundle::atPath(bundle));
        const auto request = host.prepare(42);
        ASSERT_TRUE(request);
        ASSERT_GT(launched(host, *request), 0);
        const auto line = awaitReady(host, *request);
        ASSERT_TRUE(line && *line);
        if (committed) {
            ASSERT_TRUE(host.commit(*request));
        }
        host.cancel(*request);
        EXPECT_EQ(probeResult(result), 64);
    }
}

TEST_F(RelaunchHostLive, TheRunningCopyHandsOverOnlyWhenItQuitsAfterCommitting)
{
    // Committing and then quitting gives the probe 0. Quitting first gives it 64, though the
    // parent exits with 0 both times. With build 41 the target is refused before a probe starts,
    // so there must be no result file.
    const struct
    {
        QStringList arguments;
        int parentExit;
        QByteArray parentOutput;
        std::optional<int> probeStatus;
    } cases[] = {
        // The probe goes on with /dev/null on its standard input and output once the parent has gone.
        {{u"42"_qs}, 0, {}, 0},
        {{u"42"_qs, u"--quit-before-commit"_qs}, 0, {}, 64},
        {{u"41"_qs}, 1, "unsupportedTarget\n", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QString result = probeResultFile();
        // Probe comes first and so is the executable the bundle names, the one to be relaunched;
        // Parent runs from the same bundle as the old copy.
        const QString bundle = makeBundle({{u"Probe"_qs, QStringLiteral(MIRELUNE_RELAUNCH_PROBE)},
                                           {u"Parent"_qs, QStringLiteral(MIRELUNE_RELAUNCH_PARENT)}});
        QProcess parent;
        parent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        parent.start(bundle + u"/Contents/MacOS/Parent", c.arguments);
        // Waits for the parent alone. The probe outlives it, which is why its result is then
        // polled for rather than read once.
        ASSERT_TRUE(parent.waitForFinished(processTimeoutMs));
        EXPECT_EQ(parent.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(parent.exitCode(), c.parentExit);
        EXPECT_EQ(parent.readAllStandardOutput(), c.parentOutput);
        if (c.probeStatus)
            EXPECT_EQ(probeResult(result), c.probeStatus);
        else
            EXPECT_FALSE(QFile::exists(result));
    }
}

TEST_F(RelaunchHostLive, AGrantThatCannotBeWrittenIsLoggedAndTheRunningCopyStillQuits)
{
    qputenv("MIRELUNE_TEST_CHILD_MODE", "lineThenCloseInput");
    const QString bundle = makeBundle({{u"Child"_qs, QStringLiteral(MIRELUNE_RELAUNCH_SCRIPTED_CHILD)},
                                       {u"Parent"_qs, QStringLiteral(MIRELUNE_RELAUNCH_PARENT)}});
    QProcess parent;
    // Standard error is not forwarded here, unlike in the test above, because the message is
    // looked for in it. The child has closed its input, so the grant has no reader, yet the parent
    // must still exit normally with 0.
    parent.start(bundle + u"/Contents/MacOS/Parent", {u"42"_qs});
    ASSERT_TRUE(parent.waitForFinished(processTimeoutMs));
    EXPECT_EQ(parent.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(parent.exitCode(), 0);
    EXPECT_EQ(parent.readAllStandardOutput(), QByteArray());
    EXPECT_TRUE(parent.readAllStandardError().contains(
        "Mire Lune relaunch exit grant failed; child remains barred."));
}
