#include "TemporaryHome.h"
#include "UpdateInstaller.h"
#include "UpdateJourneyFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray linkTarget(const QString &path)
{
    return QFile::encodeName(QFileInfo(path).symLinkTarget());
}

// The processes whose parent is this one and whose executable is `executable`.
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
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toInt() == ::getpid() &&
            QFileInfo(u"/proc/" + entry + u"/exe").symLinkTarget() == executable)
            found.append(pid);
    }
    return found;
}

// One such process; 0 when there is none.
pid_t childRunning(const QString &executable)
{
    return childrenOf(executable).value(0, 0);
}

qsizetype childrenRunning(const QString &executable)
{
    return childrenOf(executable).size();
}

char stateOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray text = stat.readAll();
    const qsizetype at = text.lastIndexOf(')') + 2;
    return at > 1 && at < text.size() ? text.at(at) : '?';
}

// Runs the journey's driver to its end over the published update: it installs, answers "稍后",
// relaunches from a later page and quits. `fault` is handed to the relaunched new build; the old
// build's watch gives it `watchDeadline` seconds to reach ready.
void runJourneyDriver(UpdateJourneyFixture &journey, const char *fault = nullptr,
                      std::optional<double> watchDeadline = {})
{
    const QString authority = journey.root() + u"/authority.pem";
    {
        QFile file(authority);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(journey.authority.certificatePem());
    }
    QProcess driver;
    driver.setStandardOutputFile(journey.root() + u"/driver.out");
    driver.setStandardErrorFile(journey.root() + u"/driver.err");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (fault)
        environment.insert(QStringLiteral("MIRELUNE_TEST_RELAUNCH_FAULT"), QString::fromLatin1(fault));
    driver.setProcessEnvironment(environment);
    QStringList arguments{journey.installedBundle(), QString::number(journey.server->port()), authority,
                          QString::fromLatin1(journey.signer.publicKeyRaw().toHex())};
    if (watchDeadline)
        arguments.append(QString::number(*watchDeadline));
    driver.start(QStringLiteral(MIRELUNE_UPDATE_JOURNEY_DRIVER), arguments);
    ASSERT_TRUE(driver.waitForFinished(300'000));
    QFile errors(journey.root() + u"/driver.err");
    errors.open(QIODevice::ReadOnly);
    ASSERT_EQ(driver.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(driver.exitCode(), 0) << errors.readAll().constData();
}

// The whole update with a real relaunch: a driver plays the running application over the installed
// copy and relaunches into the new build, then exits; the new copy passes its gate and runs on from
// the installed bundle. This process is a child subreaper, so the new copy becomes its child when
// the driver ends, and the test ends it by its process id.
TEST(UpdateRelaunchJourney, AfterLaterANewPageRelaunchesIntoOneNewCopyThatRemovesTheBackup)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    journey.publish();
    ASSERT_NO_FATAL_FAILURE(runJourneyDriver(journey));

    const QString executable =
        QFileInfo(journey.installedBundle() + u"/Contents/MacOS/Mirelune").canonicalFilePath();
    pid_t copy = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (copy = childRunning(executable)) != 0; }, 60'000));
    EXPECT_EQ(childrenRunning(executable), 1);
    const QString descriptors = QStringLiteral("/proc/%1/fd/").arg(copy);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return linkTarget(descriptors + u'0') == "/dev/null" &&
                   linkTarget(descriptors + u'1') == "/dev/null";
        },
        60'000))
        << linkTarget(descriptors + u'0').constData() << " " << linkTarget(descriptors + u'1').constData();
    EXPECT_NE(stateOf(copy), 'Z');
    EXPECT_NE(stateOf(copy), '?');

    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()),
              UpdateJourneyFixture::snapshot(journey.newBundle()));
    // The old bundle stayed until the new copy had sent its ready line and the driver had gone; the
    // new copy removes it once it runs.
    QFile output(journey.root() + u"/driver.out");
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_EQ(output.readAll(), QByteArrayLiteral("backup present at quit\n"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs}; }, 60'000))
        << journey.applicationsEntries().join(u' ').toStdString();
    EXPECT_TRUE(journey.attemptFolders().isEmpty()) << journey.attemptFolders().join(u' ').toStdString();
    EXPECT_EQ(journey.logLines(), QStringList{});

    ASSERT_EQ(::kill(copy, SIGKILL), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(copy, &status, 0), copy);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The processes whose executable is `executable` and whose arguments hold `argument`, whoever their
// parent.
QList<pid_t> processesWith(const QString &executable, const QByteArray &argument)
{
    QList<pid_t> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number || QFileInfo(u"/proc/" + entry + u"/exe").symLinkTarget() != executable)
            continue;
        QFile commandLine(u"/proc/" + entry + u"/cmdline");
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').contains(argument))
            found.append(pid);
    }
    return found;
}

// A new build that passes the check run and the handshake, then fails: it aborts at once, or it
// never reaches ready. The old build's watch, left behind by the driver as it quits, puts the old
// build back at the installed path and starts it there, with the switch that makes its About page
// say so; the journal is resolved and no backup is left.
TEST(UpdateRelaunchJourney, ANewBuildThatFailsAfterTheHandshakeIsRolledBackByTheOldBuildsWatch)
{
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const char *fault : {"abort", "stall"}) {
        SCOPED_TRACE(fault);
        const TemporaryHome home;
        UpdateJourneyFixture journey;
        journey.publish();
        const QMap<QString, QString> oldBundle = UpdateJourneyFixture::snapshot(journey.installedBundle());
        ASSERT_NO_FATAL_FAILURE(runJourneyDriver(journey, fault, 5.0));

        const QString executable =
            QFileInfo(journey.installedBundle() + u"/Contents/MacOS/Mirelune").canonicalFilePath();
        QList<pid_t> restored;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Reaped as they end: the aborted new copy, the watch.
                while (::waitpid(-1, nullptr, WNOHANG) > 0) {
                }
                restored = processesWith(executable, QByteArrayLiteral("--mirelune-update-restored"));
                return !restored.isEmpty() &&
                       journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs};
            },
            120'000))
            << journey.applicationsEntries().join(u' ').toStdString();
        EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), oldBundle);
        const QStringList lines = journey.logLines();
        EXPECT_TRUE(lines.filter(QStringLiteral("category=relaunch-watch-restored")).size() == 1)
            << lines.join(u'\n').toStdString();
        for (const pid_t pid : restored) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The watch ended before it undid anything: the new build at the installed path, never marked
// ready, the old one under the backup name with its journal. A start of the backup takes the
// installed path back and starts over from there.
TEST(UpdateRelaunchJourney, AStartOfTheBackupAfterAnUnwatchedFailureTakesTheInstalledPathBack)
{
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    const QMap<QString, QString> oldBundle = UpdateJourneyFixture::snapshot(journey.installedBundle());
    const QString backup =
        journey.root() + u"/Applications/Mirelune.app.backup-7C1D2E3F-4A5B-4C6D-8E7F-9A0B1C2D3E4F";
    UpdateInstaller::writeJournal(backup,
                                  {QStringLiteral("7C1D2E3F-4A5B-4C6D-8E7F-9A0B1C2D3E4F"),
                                   journey.installedBundle(), QStringLiteral("release"), journey.newVersion,
                                   journey.newBuild, QStringLiteral("2026-12-14T20:30:05Z"),
                                   QStringLiteral("VOLUME-A"), QStringLiteral("VOLUME-A")});
    ASSERT_FALSE(UpdateInstaller::moveWithoutReplacing(journey.newBundle(), backup).has_value());
    ASSERT_FALSE(UpdateInstaller::exchangeItems(backup, journey.installedBundle()).has_value());

    QProcess start;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    start.setProcessEnvironment(environment);
    start.setStandardOutputFile(QProcess::nullDevice());
    start.setStandardErrorFile(journey.root() + u"/start.err");
    start.start(backup + u"/Contents/MacOS/Mirelune", {});
    ASSERT_TRUE(start.waitForStarted());
    const QString executable =
        QFileInfo(journey.installedBundle() + u"/Contents/MacOS/Mirelune").canonicalFilePath();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs} &&
                   QFileInfo(QStringLiteral("/proc/%1/exe").arg(start.processId())).symLinkTarget() ==
                       executable;
        },
        60'000))
        << journey.applicationsEntries().join(u' ').toStdString();
    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), oldBundle);
    EXPECT_EQ(journey.logLines().filter(QStringLiteral("category=backup-start-restored")).size(), 1)
        << journey.logLines().join(u'\n').toStdString();
    start.kill();
    start.waitForFinished();
}


// A new build that aborts on every start, its watch gone: its first start (the one the relaunch made)
// is counted and dies; its second start undoes the update itself and starts the old build from the
// installed path with the switch that makes its About page say so.
TEST(UpdateRelaunchJourney, ANewBuildThatAbortsOnEveryStartIsUndoneByItsOwnSecondStart)
{
    const TemporaryHome home;
    UpdateJourneyFixture journey;
    const QMap<QString, QString> oldBundle = UpdateJourneyFixture::snapshot(journey.installedBundle());
    const QMap<QString, QString> newBundle = UpdateJourneyFixture::snapshot(journey.newBundle());
    const QString backup =
        journey.root() + u"/Applications/Mirelune.app.backup-2B3C4D5E-6F70-4182-93A4-B5C6D7E8F901";
    UpdateInstaller::writeJournal(backup,
                                  {QStringLiteral("2B3C4D5E-6F70-4182-93A4-B5C6D7E8F901"),
                                   journey.installedBundle(), QStringLiteral("release"), journey.newVersion,
                                   journey.newBuild, QStringLiteral("2026-12-16T09:30:05Z"),
                                   QStringLiteral("VOLUME-A"), QStringLiteral("VOLUME-A")});
    ASSERT_FALSE(UpdateInstaller::moveWithoutReplacing(journey.newBundle(), backup).has_value());
    ASSERT_FALSE(UpdateInstaller::exchangeItems(backup, journey.installedBundle()).has_value());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("MIRELUNE_TEST_START_FAULT"), u"abort:" + QString::number(journey.newBuild));
    const QString executable = journey.installedBundle() + u"/Contents/MacOS/Mirelune";
    {
        QProcess first;
        first.setProcessEnvironment(environment);
        first.setStandardOutputFile(QProcess::nullDevice());
        first.setStandardErrorFile(QProcess::nullDevice());
        first.start(executable, {});
        ASSERT_TRUE(first.waitForFinished(120'000));
        EXPECT_EQ(first.exitStatus(), QProcess::CrashExit);
    }
    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), newBundle);
    EXPECT_TRUE(QFileInfo::exists(backup));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setStandardOutputFile(QProcess::nullDevice());
    second.setStandardErrorFile(journey.root() + u"/second.err");
    second.start(executable, {});
    ASSERT_TRUE(second.waitForStarted());
    const QString installedExecutable = QFileInfo(executable).canonicalFilePath();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(second.processId()));
            return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs} &&
                   commandLine.open(QIODevice::ReadOnly) &&
                   commandLine.readAll().split('\0').contains("--mirelune-update-restored") &&
                   QFileInfo(QStringLiteral("/proc/%1/exe").arg(second.processId())).symLinkTarget() ==
                       installedExecutable;
        },
        120'000))
        << journey.applicationsEntries().join(u' ').toStdString();
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()), oldBundle);
    EXPECT_EQ(journey.logLines().filter(QStringLiteral("category=boot-count-restored")).size(), 1)
        << journey.logLines().join(u'\n').toStdString();
    second.kill();
    second.waitForFinished();
}

} // namespace
