#include "ProcessTiming.h"
#include "ScriptedParent.h"
#include "TemporaryHome.h"
#include "UpdateRelaunchChild.h"
#include "UpdateRelaunchPrinters.h"
#include "UpdateRelaunchProtocol.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const QString launchToken = QStringLiteral("C56A4180-65AA-42EC-A945-5FD21DEC0538");
const QString build = QStringLiteral(MIRELUNE_BUILD_NUMBER_TEXT);
const QString flag = QStringLiteral("--mirelune-update-relaunch");

// The application executable itself, started in a temporary home on the offscreen platform.
class MireluneLaunch : public testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    static ScriptedParent::Launch launch(const QStringList &arguments)
    {
        ScriptedParent::Launch setup;
        setup.executable = QStringLiteral(MIRELUNE_EXECUTABLE);
        setup.arguments = arguments;
        return setup;
    }

    static QStringList relaunchArguments()
    {
        return {flag, QStringLiteral("2"), launchToken, u"{parent}"_qs, build};
    }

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

    TemporaryHome m_home;
};

bool isPipe(const QByteArray &target)
{
    return target.startsWith("pipe:");
}

} // namespace

TEST_F(MireluneLaunch, MalformedRelaunchArgumentsEndTheProcessAtOnceWith64)
{
    const QString other = QString::number(::getpid()); // an existing process that is not the parent
    const QString nextBuild = QString::number(build.toLongLong() + 1);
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
    const QStringList before = homeListing();
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        QElapsedTimer started;
        started.start();
        ScriptedParent parent(launch(testCase.arguments));
        ASSERT_GT(parent.childPid(), 0);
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
    EXPECT_LE(line.size(), UpdateRelaunchProtocol::maximumLineBytes);
    const auto child = UpdateRelaunchChild::fromJson(QByteArrayView(line).chopped(1));
    ASSERT_TRUE(child);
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
    const QStringList argumentLists[] = {
        {},
        {u"--mirelune-update-relaunch=2"_qs, u"2"_qs, launchToken, u"{parent}"_qs, build},
        {u"--MIRELUNE-UPDATE-RELAUNCH"_qs, u"garbage"_qs},
    };
    std::vector<std::unique_ptr<ScriptedParent>> launches;
    for (const QStringList &arguments : argumentLists)
        launches.push_back(std::make_unique<ScriptedParent>(launch(arguments)));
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
