/*
 * Shows the About page offscreen in one update phase after another and compares what it displays,
 * enables and launches with fixed expectations. Most tests place a phase straight into the model
 * through a probe, wait for the layout to come to rest, then read items by name or click them.
 * Where a request or a package on disk matters, the fixture is first told what to serve and the
 * model runs its real steps until it settles at the expected phase. Items inside the page are
 * looked up from the view, the install alert from the window's content, and the text sheets are
 * windows of their own. Pictures are saved along the way.
 */
#include "AccessibleTree.h"
#include "ControlAccessibleInterface.h"
#include "FrameCounter.h"
#include "ReturnKeyPress.h"
#include "TextAccessibility.h"
#include "InfoPlistFixture.h"
#include "QmlTestHarness.h"
#include "TestPictures.h"
#include "UpdateFlowFixture.h"
#include "UpdateFlowModelProbe.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

using Kind = UpdatePhase::Kind;

// The page's thirteen identifiers.
const QStringList pageIdentifiers{
    u"about.version"_qs,        u"about.channel"_qs,
    u"about.copyright"_qs,      u"about.license"_qs,
    u"about.changelog"_qs,      u"about.checkUpdates"_qs,
    u"about.updateStatus"_qs,   u"about.updateInstall"_qs,
    u"about.updateLater"_qs,    u"about.updateConfirmEntry"_qs,
    u"about.updateRelaunch"_qs, u"about.relaunchError"_qs,
    u"about.updateRetry"_qs,
};

// The About page over a fake installation (build 41 of the release channel, no prerelease
// channel) and its update flow model, offscreen.
class AboutViewScreen : public ::testing::Test
{
protected:
    // A fatal failure in load() makes GoogleTest skip the test body, so the tests may use view,
    // model and the window without checking them again. TearDown still runs.
    void SetUp() override { load(); }
    void TearDown() override
    {
        // Warnings collected over the whole test count, so a QML complaint fails even a test whose
        // own expectations all held.
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }

    void load()
    {
        // The model is made before the view because its pointer goes in as the page's "model"
        // property; the fixture keeps ownership.
        model = flow.makeModel();
        // Disabled controls read as disabled, as in the application.
        ControlAccessibleInterface::install();
        ReturnKeyPress::install();
        TextAccessibility::install();
        view = harness.create("import Mirelune.Update\nAboutView {}\n",
                              {{u"model"_qs, QVariant::fromValue(model.get())}}, QSize(560, 560));
        // Returns from load() before the window is touched when the QML did not load.
        ASSERT_NE(view, nullptr);
        // The About window's own colour, under the page.
        harness.window()->setColor(QColor(6, 9, 23));
    }

    // Puts the model into a phase without running the steps that normally lead there, then returns
    // once the page has come to rest. Callers can read positions or click straight afterwards. A
    // timeout is recorded as a failure but does not stop the test.
    void show(const UpdatePhase &phase, bool relaunching = false, bool relaunchFailed = false)
    {
        UpdateFlowModelProbe::show(*model, phase, relaunching, relaunchFailed);
        // Nested layouts settle over more than one frame: wait until a frame moves nothing.
        const FrameCounter frames(harness.window());
        int seen = 0;
        // An impossible first position for the button, so the first frame does not count as
        // settled and at least two frames are compared.
        QPointF last(-1, -1);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // No new frame yet. An unchanged window draws nothing by itself, so each poll asks for
            // one; otherwise the wait could run out on a still page.
            if (frames.frames() == seen) {
                harness.window()->update();
                return false;
            }
            seen = frames.frames();
            const QQuickItem *check = item(u"about.checkUpdates"_qs);
            // The button's top right corner: at (400, 20) with width 100 it is (500, 20). Taking
            // the width in as well means a button that only grows still counts as moving.
            const QPointF now = check->mapToScene(QPointF(0, 0)) + QPointF(check->width(), 0);
            const bool settled = now == last;
            last = now;
            // Requests the frame that the next poll will compare with this one.
            harness.window()->update();
            return settled;
        }));
    }

    QQuickItem *item(const QString &name) const { return QmlTestHarness::findItem(view, name); }
    // Searches from the window's root instead of the page, which is where the install alert's
    // message and buttons are found. The result is null until such an item exists, so the tests
    // wait for it first.
    QQuickItem *overlayItem(const QString &name) const
    {
        return QmlTestHarness::findItem(harness.window()->contentItem(), name);
    }
    // An item that was never created and one that is hidden both count as not shown. isVisible()
    // also takes hidden parents into account.
    bool shows(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    // Looks only at the names in pageIdentifiers. Others, such as about.updateNotes or
    // about.relaunchProgress, never appear in the result and are checked separately.
    std::set<QString> shownIdentifiers() const
    {
        std::set<QString> shown;
        for (const QString &name : pageIdentifiers) {
            if (shows(name))
                shown.insert(name);
        }
        return shown;
    }
    // The sheets are windows and not items, so they are found by object name among the view's
    // children; null if there is none.
    QQuickWindow *sheet(const char *name) const
    {
        return view->findChild<QQuickWindow *>(QString::fromLatin1(name));
    }

    // Clicks the middle of an item in the main window. The assertions return from this helper
    // only: a missing or disabled target fails the test, but the caller's next line still runs.
    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isEnabled());
        QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Saves the window as a test picture. The phase should already be shown, as only the fade is
    // waited for here.
    void savePicture(const QString &name)
    {
        // Let the phase's fade-in finish first; offscreen, only frames move it on.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            harness.window()->update();
            // With no content loaded there is nothing to fade, so a null item ends the wait at
            // once.
            const auto *content = item(u"about.updateArea"_qs)->property("item").value<QQuickItem *>();
            return !content || content->opacity() == 1.0;
        }));
        const QImage image = harness.window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(testPicturePath(name))) << name.toStdString();
    }

    // The order of these members matters: they are destroyed from the bottom up, so the harness
    // goes before the model its page is bound to, and the model before the fixture that made it.
    UpdateFlowFixture flow;
    std::unique_ptr<UpdateFlowModel> model;
    QmlTestHarness harness;
    QObject *view = nullptr;
};

// Builds the expected set for a phase: the five identifiers that every phase shows, plus the given
// ones. with({"about.updateStatus"}) therefore has six entries. about.channel is left out because
// this installation has no prerelease channel.
std::set<QString> with(std::initializer_list<const char *> names)
{
    std::set<QString> set{u"about.version"_qs, u"about.copyright"_qs, u"about.license"_qs,
                          u"about.changelog"_qs, u"about.checkUpdates"_qs};
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

// Walks one page through all the phases in turn, so each row also checks that nothing is left over
// from the row before.
TEST_F(AboutViewScreen, EachPhaseShowsItsOwnTextsControlsAndIdentifiers)
{
    const struct
    {
        const char *picture;
        UpdatePhase phase;
        bool relaunching;
        bool relaunchFailed;
        // The exact set of shown identifiers; one too many fails just like one missing.
        std::set<QString> identifiers;
        // Left empty where the status text is not compared, as for checking and installing, which
        // show a status all the same.
        QString status;
    } cases[] = {
        {"idle", UpdatePhase::idle(), false, false, with({}), {}},
        {"checking", UpdatePhase::checking(), false, false, with({"about.updateStatus"}), {}},
        {"upToDate", UpdatePhase::upToDate(), false, false, with({"about.updateStatus"}),
         u"已是最新版本。"_qs},
        {"found", UpdatePhase::found(u"2.1.0"_qs, 42, u"修复与改进\n<b>更快的扫描</b>"_qs), false, false,
         with({"about.updateStatus", "about.updateInstall", "about.updateLater"}),
         u"发现新版本 2.1.0（构建 42）"_qs},
        {"found-without-notes", UpdatePhase::found(u"2.1.0"_qs, 42, {}), false, false,
         with({"about.updateStatus", "about.updateInstall", "about.updateLater"}),
         u"发现新版本 2.1.0（构建 42）"_qs},
        {"downloading", UpdatePhase::downloading(1048576, 5242880), false, false,
         with({"about.updateStatus"}), u"正在下载更新…"_qs},
        {"readyToInstall",
         UpdatePhase::readyToInstall(u"2.1.0"_qs, 42),
         false,
         false,
         with({"about.updateConfirmEntry"}),
         {}},
        {"installing", UpdatePhase::installing(), false, false, with({"about.updateStatus"}), {}},
        {"installed", UpdatePhase::installed(u"2.1.0"_qs), false, false,
         with({"about.updateStatus", "about.updateRelaunch"}), u"更新已安装（2.1.0）。"_qs},
        {"installed-relaunching", UpdatePhase::installed(u"2.1.0"_qs), true, false,
         with({"about.updateStatus", "about.updateRelaunch"}), u"更新已安装（2.1.0）。"_qs},
        {"installed-relaunch-failed", UpdatePhase::installed(u"2.1.0"_qs), false, true,
         with({"about.updateStatus", "about.updateRelaunch", "about.relaunchError"}),
         u"更新已安装（2.1.0）。"_qs},
        {"failed", UpdatePhase::failed(u"下载"_qs, u"下载的更新包大小与清单不符（%1）。"_qs), false, false,
         with({"about.updateStatus", "about.updateRetry"}),
         u"下载失败：下载的更新包大小与清单不符（%1）。"_qs},
        {"residueNotice",
         UpdatePhase::residueNotice(2, {u"Mirelune.app.backup-1"_qs, u"Mirelune.app.backup-2"_qs}), false,
         false, with({"about.updateStatus"}), u"检测到 2 个未完成更新的备份，已保留未删除。"_qs},
    };
    AccessibleTree::activate();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        show(c.phase, c.relaunching, c.relaunchFailed);
        EXPECT_EQ(shownIdentifiers(), c.identifiers);
        if (!c.status.isEmpty()) {
            // In the failed row the message contains %1, which must come through unreplaced after
            // the "下载失败：" in front of it.
            EXPECT_EQ(item(u"about.updateStatus"_qs)->property("text").toString(), c.status);
        }
        // A check may start from these four kinds; in the other six the button stays visible but
        // disabled.
        const bool checkable = c.phase.kind == Kind::idle || c.phase.kind == Kind::upToDate ||
                               c.phase.kind == Kind::failed || c.phase.kind == Kind::residueNotice;
        EXPECT_EQ(item(u"about.checkUpdates"_qs)->isEnabled(), checkable);
        // Both rows without a relaunch error expect the same identifiers, so only these two checks
        // tell a running relaunch from a waiting one: the button stays but is disabled, and the
        // progress item appears.
        if (c.phase.kind == Kind::installed) {
            EXPECT_EQ(item(u"about.updateRelaunch"_qs)->isEnabled(), !c.relaunching);
            EXPECT_EQ(shows(u"about.relaunchProgress"_qs), c.relaunching);
        }
        // Covers the whole window's content, not only the items named in the table.
        const QStringList problems = AccessibleTree::problems(harness.window()->contentItem());
        EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
        savePicture(u"about-"_qs + QString::fromLatin1(c.picture) + u".png"_qs);
    }
    // Empty notes hide the notes item altogether, while notes holding markup and %1 must reach it
    // character for character.
    show(UpdatePhase::found(u"2.1.0"_qs, 42, {}));
    EXPECT_FALSE(shows(u"about.updateNotes"_qs));
    show(UpdatePhase::found(u"2.1.0"_qs, 42, u"<b>%1</b>"_qs));
    EXPECT_EQ(item(u"about.updateNotes"_qs)->property("text").toString(), u"<b>%1</b>"_qs);
    show(UpdatePhase::residueNotice(2, {u"a"_qs, u"b"_qs}));
    // The backup names are joined with "、" in the order given.
    EXPECT_EQ(item(u"about.residueBackups"_qs)->property("text").toString(),
              u"如需恢复旧版本，请将备份目录改名为 Mirelune.app（详见恢复说明）：a、b"_qs);
}

// The bar's range ends at the expected size, or at 1 when that size is 0. The first row gives
// 1048576 / 5242880 = 0.2; the second gives 0 / 1 = 0 and avoids dividing zero by zero.
TEST_F(AboutViewScreen, ProgressBarRunsToTheExpectedSizeOrToOne)
{
    const struct
    {
        qint64 received;
        qint64 expected;
        double total;
        double position;
        // The text shows the raw numbers, so an expected size of 0 reads as 0 here even though the
        // bar runs to 1.
        QString bytes;
    } cases[] = {
        {1048576, 5242880, 5242880, 0.2, u"1048576 / 5242880 字节"_qs},
        {0, 0, 1, 0, u"0 / 0 字节"_qs},
        {1, 1, 1, 1, u"1 / 1 字节"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        show(UpdatePhase::downloading(c.received, c.expected));
        const QQuickItem *bar = item(u"about.updateProgress"_qs);
        ASSERT_NE(bar, nullptr);
        EXPECT_DOUBLE_EQ(bar->property("to").toDouble(), c.total);
        EXPECT_DOUBLE_EQ(bar->property("position").toDouble(), c.position);
        EXPECT_EQ(item(u"about.updateBytes"_qs)->property("text").toString(), c.bytes);
    }
}

// Clicks the check button in all ten phases. The first four must send a request; the remaining six
// must leave the model as it was.
TEST_F(AboutViewScreen, CheckButtonStartsACheckOnlyWhereTheTableAllowsIt)
{
    const UpdatePhase phases[] = {
        UpdatePhase::idle(),
        UpdatePhase::upToDate(),
        UpdatePhase::failed(u"检查"_qs, u"无法连接更新服务器。"_qs),
        UpdatePhase::residueNotice(1, {u"Mirelune.app.backup"_qs}),
        UpdatePhase::checking(),
        UpdatePhase::found(u"2.1.0"_qs, 42, {}),
        UpdatePhase::downloading(10, 20),
        UpdatePhase::readyToInstall(u"2.1.0"_qs, 42),
        UpdatePhase::installing(),
        UpdatePhase::installed(u"2.1.0"_qs),
    };
    // Counts the checks started so far. The transport's request list grows over the whole test, so
    // the two are compared as running totals.
    qsizetype checks = 0;
    qsizetype attempts = 0;
    for (const UpdatePhase &phase : phases) {
        SCOPED_TRACE(storedForm(phase.kind).toStdString());
        // Also undoes the previous round, which left the model at failed if its check ran.
        show(phase);
        QQuickItem *button = item(u"about.checkUpdates"_qs);
        // Alternate sides of the button, so that two quick clicks never read as a double click.
        const qreal side = attempts++ % 2 == 0 ? 0.3 : 0.7;
        // The position is worked out here instead of using click(), which refuses a disabled
        // button, and disabled buttons must be clicked too. On a button 100 wide the clicks land
        // at 30 and 70 in turn.
        const QPointF centre = button->mapToScene(QPointF(button->width() * side, button->height() / 2));
        // The answer has to be in place before the click, since the request may be answered
        // immediately.
        flow.serveStatus(404);
        // Read before the click, because the click itself can change the phase and with it the
        // button.
        const bool enabled = button->isEnabled();
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, centre.toPoint());
        if (enabled) {
            ++checks;
            // The scripted answer may come at once, so the check is seen by its request.
            EXPECT_TRUE(QTest::qWaitFor([&] { return flow.transport->requests().size() == checks; }));
            // The request is awaited first because one row already starts at failed and could meet
            // this condition before its own check had run.
            ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::failed));
            EXPECT_EQ(item(u"about.updateStatus"_qs)->property("text").toString(),
                      u"检查失败："_qs + model->phase().message);
        } else {
            // Compares the whole phase with its details, not just its kind.
            EXPECT_EQ(model->phase(), phase);
        }
    }
    EXPECT_EQ(checks, 4);
    // Together with the count above this shows that the disabled clicks sent nothing.
    EXPECT_EQ(flow.transport->requests().size(), 4);
}

// Covers the buttons that leave found, installed and failed.
TEST_F(AboutViewScreen, LaterButtonsReturnToIdleAndRetryChecksAgain)
{
    show(UpdatePhase::found(u"2.1.0"_qs, 42, {}));
    click(item(u"about.updateLater"_qs));
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
    EXPECT_TRUE(item(u"about.checkUpdates"_qs)->isEnabled());

    // Starts with a failed relaunch, so putting it off must clear that flag as well as return to
    // idle.
    show(UpdatePhase::installed(u"2.1.0"_qs), false, true);
    click(item(u"about.updateRelaunchLater"_qs));
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
    EXPECT_FALSE(model->relaunchFailed());

    // The failed step was the install, yet retry starts over with a check: the model ends at
    // found, using the manifest served just before the click.
    show(UpdatePhase::failed(u"安装"_qs, u"x"_qs));
    flow.serveManifest();
    click(item(u"about.updateRetry"_qs));
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::found));
    EXPECT_EQ(item(u"about.updateStatus"_qs)->property("text").toString(), u"发现新版本 2.1.0（构建 42）"_qs);
}

// The first half goes through a real check and download, because only that leaves an attempt
// folder whose removal can be observed. The second half needs only the phase and sets it directly.
TEST_F(AboutViewScreen, InstallConfirmationAsksWithItsMessageAndCancelDiscardsThePackage)
{
    flow.serveManifest();
    flow.servePackage();
    model->checkForUpdates();
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::found));
    click(item(u"about.updateInstall"_qs));
    ASSERT_TRUE(UpdateFlowFixture::settlesAt(*model, Kind::readyToInstall));
    ASSERT_EQ(flow.attemptFolders().size(), 1);

    // Escape answers "取消" and the package goes.
    click(item(u"about.updateConfirmEntry"_qs));
    // The alert's items may not exist right after the click, so each poll tests for null before
    // asking about visibility.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return overlayItem(u"about.installConfirmMessage"_qs) &&
               overlayItem(u"about.installConfirmMessage"_qs)->isVisible();
    }));
    EXPECT_EQ(
        overlayItem(u"about.installConfirmMessage"_qs)->property("text").toString(),
        u"即将把当前 Mire Lune 替换为新版本 2.1.0（构建 42）。替换在本机完成；如失败会自动恢复当前版本。"_qs);
    EXPECT_TRUE(view->property("showsInstallConfirm").toBool());
    savePicture(u"about-install-confirmation.png"_qs);
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    // The phase must be idle as soon as Escape is handled, while the folder's removal below may
    // take longer and is waited for.
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
    EXPECT_FALSE(view->property("showsInstallConfirm").toBool());
    EXPECT_TRUE(item(u"about.checkUpdates"_qs)->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow.attemptFolders().isEmpty(); }));

    // A phase that moves on while the alert is open leaves it without its message; "取消" closes it.
    show(UpdatePhase::readyToInstall(u"2.1.0"_qs, 42));
    click(item(u"about.updateConfirmEntry"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return overlayItem(u"about.installCancel"_qs) && overlayItem(u"about.installCancel"_qs)->isVisible();
    }));
    show(UpdatePhase::failed(u"下载"_qs, u"x"_qs));
    // The alert itself is still open here; only its message is hidden and emptied, since there is
    // no longer a version to name.
    EXPECT_FALSE(overlayItem(u"about.installConfirmMessage"_qs)->isVisible());
    EXPECT_EQ(overlayItem(u"about.installConfirmMessage"_qs)->property("text").toString(), QString());
    // Being visible is not enough for the click: the button must first be fully opaque.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return overlayItem(u"about.installCancel"_qs)->property("opacity").toDouble() == 1.0; }));
    click(overlayItem(u"about.installCancel"_qs));
    EXPECT_FALSE(view->property("showsInstallConfirm").toBool());
    // Cancelling here gives up the failed phase too, so the page ends at idle and not back at the
    // failure.
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
}

} // namespace

namespace {

// Replaces the fake installation's Info.plist with version 2.0.0, build 41, plus the extra
// entries, which win over a default with the same key. The file is flushed and closed on return,
// so a model made afterwards reads the complete file.
void writeInfo(const UpdateFlowFixture &flow, const QMap<QString, QString> &extra)
{
    QMap<QString, QString> info{{u"CFBundleIdentifier"_qs, u"app.mirelune.Mirelune"_qs},
                                {u"CFBundleExecutable"_qs, u"Mirelune"_qs},
                                {u"CFBundleShortVersionString"_qs, u"2.0.0"_qs},
                                {u"CFBundleVersion"_qs, u"41"_qs},
                                {u"NSHumanReadableCopyright"_qs, u"© 2026 Mire Lune <团队>"_qs}};
    info.insert(extra);
    QFile plist(flow.installer.currentBundle() + u"/Contents/Info.plist");
    ASSERT_TRUE(plist.open(QIODevice::WriteOnly | QIODevice::Truncate));
    plist.write(InfoPlistFixture::strings(info, false));
}

// Does not use the AboutViewScreen fixture, whose SetUp makes the model before a test body could
// write the Info.plist. Each row builds its own installation, model and page in that order
// instead.
TEST(AboutViewHeader, ShowsTheBuildAndAChannelLineOnlyWhenTheBuildHasOne)
{
    const struct
    {
        const char *name;
        QMap<QString, QString> extra;
        QString channel;
    } cases[] = {
        {"a release build", {}, {}},
        {"a prerelease build", {{u"MirelunePrereleaseChannel"_qs, u"beta"_qs}}, u"通道 beta"_qs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateFlowFixture flow;
        writeInfo(flow, c.extra);
        const std::unique_ptr<UpdateFlowModel> model = flow.makeModel();
        QmlTestHarness harness;
        QObject *view = harness.create("import Mirelune.Update\nAboutView {}\n",
                                       {{u"model"_qs, QVariant::fromValue(model.get())}}, QSize(560, 420));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(QmlTestHarness::findItem(view, u"about.version"_qs)->property("text").toString(),
                  u"版本 2.0.0（构建 41）"_qs);
        EXPECT_EQ(QmlTestHarness::findItem(view, u"about.copyright"_qs)->property("text").toString(),
                  u"© 2026 Mire Lune <团队>"_qs);
        const QQuickItem *channel = QmlTestHarness::findItem(view, u"about.channel"_qs);
        // A missing channel item and one with empty text both count as no channel line.
        EXPECT_EQ(channel ? channel->property("text").toString() : QString(), c.channel);
        EXPECT_NE(QmlTestHarness::findItem(view, u"about.icon"_qs), nullptr);
        // There is no TearDown here, so warnings are checked for each row's own harness.
        EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    }
}

// Opens each sheet from its button, compares title and text, then closes it and checks that the
// page's flag follows.
TEST_F(AboutViewScreen, SheetsShowTheBundledTextsAndCloseOnEscapeOrTheirButton)
{
    // Markup and %1 in the text show whether the sheet passes a file's content on unchanged.
    const QString licence = u"Mire Lune 许可证\n\n<b>%1</b> 按原样提供。\n"_qs;
    {
        // The page is already loaded when this file is written, so the licence must be read later
        // than that. The block closes the file, and so flushes it, before a sheet opens.
        QFile file(flow.installer.currentBundle() + u"/Contents/Resources/LICENSE.txt"_qs);
        ASSERT_TRUE(QDir().mkpath(flow.installer.currentBundle() + u"/Contents/Resources"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(licence.toUtf8());
    }
    const struct
    {
        const char *button;
        const char *sheet;
        const char *flag;
        QString title;
        QString text;
        // The changelog is opened twice, once for each way of closing, which also shows that a
        // closed sheet can open again.
        bool closeWithEscape;
    } cases[] = {
        {"about.license", "about.licenseSheet", "showsLicense", u"许可证"_qs, licence, true},
        {"about.changelog", "about.changelogSheet", "showsChangelog", u"更新日志"_qs,
         u"随包文件缺失：CHANGELOG.txt"_qs, true},
        {"about.changelog", "about.changelogSheet", "showsChangelog", u"更新日志"_qs,
         u"随包文件缺失：CHANGELOG.txt"_qs, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sheet);
        QQuickWindow *window = sheet(c.sheet);
        ASSERT_NE(window, nullptr);
        // Holds on the repeated changelog row as well, because each round waits for its sheet to
        // disappear.
        EXPECT_FALSE(window->isVisible());
        click(item(QString::fromLatin1(c.button)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(view->property(c.flag).toBool());
        EXPECT_GE(window->width(), 520);
        EXPECT_GE(window->height(), 420);
        EXPECT_EQ(QmlTestHarness::findItem(window->contentItem(), u"bundledTextTitle"_qs)
                      ->property("text")
                      .toString(),
                  c.title);
        EXPECT_EQ(
            QmlTestHarness::findItem(window->contentItem(), u"bundledText"_qs)->property("text").toString(),
            c.text);
        const QImage image = window->grabWindow();
        EXPECT_TRUE(
            image.save(testPicturePath(u"about-sheet-"_qs + QString::fromLatin1(c.flag) + u".png"_qs)));
        // The sheet is made the active window before it is sent the Escape key or the click.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        if (c.closeWithEscape) {
            QTest::keyClick(window, Qt::Key_Escape);
        } else {
            // click() always aims at the main window, so the sheet's own button is clicked through
            // the sheet's window.
            QQuickItem *close = QmlTestHarness::findItem(window->contentItem(), u"bundledTextClose"_qs);
            QTest::mouseClick(window, Qt::LeftButton, {},
                              close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
        EXPECT_FALSE(view->property(c.flag).toBool());
        // Hands activation back to the main window, so the next round starts from the same state.
        harness.window()->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(harness.window()));
    }
}

} // namespace
