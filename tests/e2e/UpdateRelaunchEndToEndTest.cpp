#include "TemporaryHome.h"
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
    driver.setProcessEnvironment(environment);
    driver.start(QStringLiteral(MIRELUNE_UPDATE_JOURNEY_DRIVER),
                 {journey.installedBundle(), QString::number(journey.server->port()), authority,
                  QString::fromLatin1(journey.signer.publicKeyRaw().toHex())});
    ASSERT_TRUE(driver.waitForFinished(300'000));
    QFile errors(journey.root() + u"/driver.err");
    errors.open(QIODevice::ReadOnly);
    ASSERT_EQ(driver.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(driver.exitCode(), 0) << errors.readAll().constData();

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.applicationsEntries() == QStringList{u"Mirelune.app"_qs}; }, 60'000))
        << journey.applicationsEntries().join(u' ').toStdString();
    EXPECT_TRUE(journey.attemptFolders().isEmpty()) << journey.attemptFolders().join(u' ').toStdString();
    EXPECT_EQ(journey.logLines(), QStringList{});

    ASSERT_EQ(::kill(copy, SIGKILL), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(copy, &status, 0), copy);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

} // namespace
