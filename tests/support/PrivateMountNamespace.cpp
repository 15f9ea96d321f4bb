/*
 * Runs a test a second time in a child process that has its own user and mount namespace, and
 * carries the result back. An environment variable tells the two runs apart: without it the child
 * is started and judged, with it the test body goes on and may mount things. The mount helpers
 * make their calls directly, so they count on being in the inner run.
 */
#include "PrivateMountNamespace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace PrivateMountNamespace {

namespace {

// Only its presence is looked at, not its value. The child inherits it, which keeps the second run
// from starting a third.
constexpr const char *insideVariable = "MIRELUNE_TEST_IN_MOUNT_NAMESPACE";
// Generous: the whole test runs again, under the sanitizers.
constexpr int secondRunMs = 240000;

// Finding the program is not enough, since the system may still refuse the namespaces, so a
// trivial command is run in them.
bool namespacesAvailable(const QString &unshare)
{
    QProcess probe;
    probe.start(unshare, {QStringLiteral("-rm"), QStringLiteral("true")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

// Records a skip for the current test (GTEST_SKIP returns, so it lives in a function of its own).
void skipTest(const char *reason)
{
    GTEST_SKIP() << reason;
}

} // namespace

bool enter()
{
    if (qEnvironmentVariableIsSet(insideVariable))
        return true;
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty() || !namespacesAvailable(unshare)) {
        skipTest("private mount namespaces are not available here");
        return false;
    }
    // There is a current test only while one runs, so enter() must be called from a test body. The
    // filter then names just that test, as in "--gtest_filter=Suite.Name".
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = u"--gtest_filter="_qs + QString::fromUtf8(test->test_suite_name()) + u'.' +
                           QString::fromUtf8(test->name());

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(insideVariable), QStringLiteral("1"));
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(unshare, {QStringLiteral("-rm"), QStringLiteral("--"),
                           QCoreApplication::applicationFilePath(), filter});
    const bool finished = second.waitForFinished(secondRunMs);
    const QString output = QString::fromLocal8Bit(second.readAll());
    if (!finished) {
        second.kill();
        second.waitForFinished();
    }
    EXPECT_TRUE(finished) << "the run in the namespace did not end";
    EXPECT_EQ(second.exitCode(), 0) << output.toStdString();
    // A run whose test was skipped also exits with 0 and would look like a pass here, so the skip
    // is read from its output.
    if (output.contains(u"[  SKIPPED ]"_qs) && output.contains(u"[  PASSED  ] 0 tests"_qs))
        skipTest("skipped inside the namespace");
    // False even after a good run: the body has already run in the child and must not run again
    // out here.
    return false;
}

bool mountFreshVolume(const QString &folder, qint64 bytes)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

bool bindMount(const QString &source, const QString &folder)
{
    QDir().mkpath(folder);
    // A bind mount needs no file system type. Without MS_REC, mounts below the source do not come
    // along.
    return ::mount(QFile::encodeName(source).constData(), QFile::encodeName(folder).constData(), nullptr,
                   MS_BIND, nullptr) == 0;
}

} // namespace PrivateMountNamespace
