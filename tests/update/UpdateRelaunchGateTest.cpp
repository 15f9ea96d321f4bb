/*
 * Runs the relaunch gate in real child processes and judges it from outside: by the line the child
 * prints, the moment it ends and its exit status. Each bundle is written by hand around a copy of
 * the probe, and a ScriptedParent plays the old copy, which reads the ready line, sends or
 * withholds the grant, and exits. The deadline reaches the probe through the environment, so it
 * has to be set before a child starts. Status 0 means the process was let through, 64 that it was
 * refused. The last test calls isCheckRun directly and starts no process.
 */
#include "ProcessTiming.h"
#include "ScriptedParent.h"
#include "TemporaryHome.h"
#include "UpdateRelaunchChild.h"
#include "UpdateRelaunchGate.h"
#include "UpdateRelaunchPrinters.h"
#include "UpdateRelaunchProtocol.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

const QString gateToken = QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA");
// In seconds. The same value goes to the probe and into the time limits below, so the two stay in
// step when processSlowdown stretches them.
constexpr double deadline = 1.0 * processSlowdown;

// The relaunch gate run by a stand-in for main() with a deadline of a second or so, inside bundles that
// each test writes for itself.
class RelaunchGateProbe : public testing::Test
{
protected:
    void SetUp() override { qputenv("MIRELUNE_TEST_GATE_DEADLINE", QByteArray::number(deadline)); }
    void TearDown() override { qunsetenv("MIRELUNE_TEST_GATE_DEADLINE"); }

    // A bundle holding a copy of the probe; `entries` are the Info.plist keys after CFBundleExecutable.
    QString makeBundle(const QString &entries)
    {
        // The canonical path matters because the child reports its bundle path and the test
        // compares it as text; a symbolic link in the temporary path would make the two differ.
        // The counter gives every call a folder of its own (Probe1.app, Probe2.app), which
        // QFile::copy needs, since it does not overwrite.
        const QString bundle =
            QDir(m_directory.path()).canonicalPath() + u"/Probe" + QString::number(++m_bundles) + u".app";
        EXPECT_TRUE(QDir().mkpath(bundle + u"/Contents/MacOS"));
        QFile info(bundle + u"/Contents/Info.plist");
        EXPECT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>CFBundleExecutable</key><string>Probe</string>%1</dict></plist>\n")
                       .arg(entries)
                       .toUtf8());
        const QString executable = bundle + u"/Contents/MacOS/Probe";
        EXPECT_TRUE(QFile::copy(QStringLiteral(MIRELUNE_RELAUNCH_PROBE), executable));
        EXPECT_TRUE(QFile::setPermissions(executable, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        return bundle;
    }

    // Callers pass the whole value element, so a case can pick the wrong type as well as the wrong
    // value. An empty argument leaves out the key too, which is how the "missing" cases are made.
    static QString entries(const QString &protocol, const QString &version)
    {
        return (protocol.isEmpty() ? QString() : u"<key>MireluneRelaunchProtocol</key>" + protocol) +
               (version.isEmpty() ? QString() : u"<key>CFBundleVersion</key>" + version);
    }

    // Builds the one well-formed argument list: flag, protocol, token, parent, build. Only the
    // build can be varied; it defaults to the 42 that the accepted bundles carry.
    static ScriptedParent::Launch launch(const QString &bundle, const QString &build = QStringLiteral("42"))
    {
        ScriptedParent::Launch setup;
        setup.executable = bundle + u"/Contents/MacOS/Probe";
        setup.arguments = {QStringLiteral("--mirelune-update-relaunch"), QStringLiteral("2"), gateToken,
                           QStringLiteral("{parent}"), build};
        return setup;
    }

    TemporaryHome m_home;
    QTemporaryDir m_directory;
    int m_bundles = 0;
};

} // namespace

TEST_F(RelaunchGateProbe, GoesOnOnlyWithTheExactGrantAndTheParentGone)
{
    const QByteArray grant = UpdateRelaunchProtocol::grant(gateToken);
    QByteArray differing = grant;
    differing[10] = 'F';
    // With parentExits false the parent is still there when the child's end is awaited, so that
    // end must come from the gate itself. With prompt false nothing has settled the matter, and
    // the child may end only when the deadline runs out.
    const struct
    {
        const char *name;
        std::function<void(ScriptedParent &)> script;
        bool parentExits;
        int status;
        // The refusal comes at once rather than at the deadline.
        bool prompt;
    } cases[] = {
        {"whole grant", [&](ScriptedParent &p) { p.write(grant); }, true, 0, true},
        {"grant byte by byte",
         [&](ScriptedParent &p) {
             // The pauses make it likely that the gate sees the grant in many short reads, which
             // it has to put together before it judges.
             for (char byte : grant) {
                 p.write(QByteArrayView(&byte, 1));
                 std::this_thread::sleep_for(2ms);
             }
         },
         true, 0, true},
        {"grant with a trailing byte", [&](ScriptedParent &p) { p.write(QByteArray(grant + 'x')); }, true, 64,
         true},
        {"grant in lower case", [&](ScriptedParent &p) { p.write(grant.toLower()); }, true, 64, true},
        {"grant with one differing byte", [&](ScriptedParent &p) { p.write(differing); }, true, 64, true},
        {"grant without its line feed, then another line feed",
         [&](ScriptedParent &p) { p.write(QByteArray(grant.chopped(1) + "\r\n")); }, true, 64, true},
        {"parent closes the pipe", [&](ScriptedParent &p) { p.closeInput(); }, false, 64, true},
        {"no grant", [&](ScriptedParent &) {}, false, 64, false},
        {"grant while the parent never exits", [&](ScriptedParent &p) { p.write(grant); }, false, 64, false},
        {"parent exits without a grant", [&](ScriptedParent &) {}, true, 64, false},
    };
    // One bundle serves all the cases, as only the parent's behaviour differs between them.
    const QString bundle =
        makeBundle(entries(QStringLiteral("<integer>2</integer>"), QStringLiteral("<string>42</string>")));
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ScriptedParent parent(launch(bundle));
        ASSERT_GT(parent.childPid(), 0);
        const QByteArray line = parent.readLine(10s);
        ASSERT_TRUE(line.endsWith('\n')) << line.toStdString();
        // Started after the ready line has arrived, so the time the process takes to start is not
        // counted as waiting.
        QElapsedTimer sinceReady;
        sinceReady.start();

        testCase.script(parent);
        if (testCase.parentExits)
            parent.exitParent();
        ASSERT_TRUE(parent.childEnded(10s));
        const double waited = double(sinceReady.elapsed()) / 1000;
        // With a deadline of 1 s both limits are 0.8 s; with 5 s a prompt end must come before 4 s
        // and a timed-out one after 4.8 s. The 0.2 s leaves room for a deadline that began to run
        // before the line was read here.
        if (testCase.prompt)
            EXPECT_LT(waited, deadline * 0.8);
        else
            EXPECT_GT(waited, deadline - 0.2);
        // Cases that kept their parent must end it before the child's status is read; for the
        // others this is a second call.
        parent.exitParent();
        EXPECT_EQ(parent.childExitStatus(10s), testCase.status);
    }
}

TEST_F(RelaunchGateProbe, ChecksItsOwnBundleBeforeSayingReady)
{
    // The protocol has to be an integer element equal to 2. The version has to be a string
    // element, and it is compared with the build argument as a number, so "+42" matches "42" on
    // either side while "42a" matches nothing.
    const struct
    {
        const char *name;
        QString protocol;
        QString version;
        QString buildArgument;
        bool accepted;
    } cases[] = {
        {"protocol 2, version 42", u"<integer>2</integer>"_qs, u"<string>42</string>"_qs, u"42"_qs, true},
        {"signed build argument", u"<integer>2</integer>"_qs, u"<string>42</string>"_qs, u"+42"_qs, true},
        {"signed version", u"<integer>2</integer>"_qs, u"<string>+42</string>"_qs, u"42"_qs, true},
        {"protocol 1", u"<integer>1</integer>"_qs, u"<string>42</string>"_qs, u"42"_qs, false},
        {"protocol missing", QString(), u"<string>42</string>"_qs, u"42"_qs, false},
        {"protocol as text", u"<string>2</string>"_qs, u"<string>42</string>"_qs, u"42"_qs, false},
        {"version 42a", u"<integer>2</integer>"_qs, u"<string>42a</string>"_qs, u"42"_qs, false},
        {"version missing", u"<integer>2</integer>"_qs, QString(), u"42"_qs, false},
        {"version as a number", u"<integer>2</integer>"_qs, u"<integer>42</integer>"_qs, u"42"_qs, false},
        {"another build", u"<integer>2</integer>"_qs, u"<string>41</string>"_qs, u"42"_qs, false},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const QString bundle = makeBundle(entries(testCase.protocol, testCase.version));
        ScriptedParent parent(launch(bundle, testCase.buildArgument));
        const QByteArray line = parent.readLine(10s);
        if (testCase.accepted) {
            ASSERT_TRUE(line.endsWith('\n'));
            const auto child = UpdateRelaunchChild::fromJson(QByteArrayView(line).chopped(1));
            ASSERT_TRUE(child);
            // The child must name itself: its own process id and the folder it runs from, not
            // merely values repeated from its arguments.
            EXPECT_EQ(*child, (UpdateRelaunchChild{gateToken, qint32(parent.childPid()), bundle, 42}));
            parent.write(UpdateRelaunchProtocol::grant(gateToken));
        } else {
            EXPECT_TRUE(line.isEmpty()) << "a refused process says nothing: " << line.toStdString();
        }
        // An accepted child goes on only with both the grant, written above, and the parent gone.
        // A refused one has nothing left to wait for.
        parent.exitParent();
        EXPECT_EQ(parent.childExitStatus(10s), testCase.accepted ? 0 : 64);
    }
}

// The list includes the program name, so only a list of exactly two entries, the second matching
// in case as well, counts as a check run.
TEST(RelaunchGateCheckMode, AnswersOnlyTheHiddenSwitchAlone)
{
    const std::string flag = "--mirelune-update-check";
    const struct
    {
        const char *name;
        std::vector<std::string> arguments;
        bool checkRun;
    } cases[] = {
        {"the switch alone", {"Mirelune", flag}, true},
        {"a normal start", {"Mirelune"}, false},
        {"another argument after it", {"Mirelune", flag, "x"}, false},
        {"another argument before it", {"Mirelune", "x", flag}, false},
        {"the relaunch flag", {"Mirelune", std::string(UpdateRelaunchProtocol::flag)}, false},
        {"a different case", {"Mirelune", "--Mirelune-update-check"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpdateRelaunchGate::isCheckRun(c.arguments), c.checkRun);
    }
}
