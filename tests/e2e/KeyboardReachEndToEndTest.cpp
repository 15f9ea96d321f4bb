/*
 * Drives the main window by key presses and checks three behaviours: the application menu behind
 * F10, option groups that act as a single Tab stop, and confirmations whose cancel button leaves
 * the stored data alone. The fixture seeds the stores first, and its helpers then open pages and
 * run the scans that bring the controls on screen. The tests read the focus back from the window
 * after a key press, so the window has to be active before keys are sent. The tables of groups and
 * confirmations run in order, and several entries begin on the page or result the entry before
 * left behind.
 */
#include "SpaceAnalysisWindowFixture.h"

#include "AppNavigationState.h"
#include "AppSettings.h"
#include "FakeApplicationBuilder.h"
#include "FileIgnoreRuleRepository.h"
#include "FileKeyValueStore.h"
#include "IgnoreListStore.h"
#include "IgnoreRuleSamples.h"
#include "OperationHistoryPaths.h"
#include "QmlTestHarness.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeViewModel.h"
#include "UninstallerViewModel.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every file of the home with its bytes: the settings, the ignore rules, the history, the space
// records, the fixture's files and the Trash. The health figures that the overview samples while it
// is shown are left out.
QMap<QString, QByteArray> keyboardReachStoredFiles(const QString &home)
{
    // The folder lies beside the history file: a history at X/history.json would give
    // X/system-health/. The closing slash keeps the prefix from also matching a sibling whose name
    // merely starts the same way.
    const QString sampled = QFileInfo(OperationHistoryPaths::standard().historyFilePath).path() + u"/system-health/";
    QMap<QString, QByteArray> files;
    // Hidden is needed because Qt otherwise passes over dot files and does not enter dot folders.
    // Only files are listed, so an empty folder that comes or goes makes no difference between two
    // readings.
    QDirIterator walk(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // Files under .runtime at the top of the home are skipped as well, so a change there never
        // counts as a stored change.
        if (path.startsWith(sampled) || path.startsWith(home + u"/.runtime/"))
            continue;
        QFile file(path);
        // A file that cannot be opened still gets an entry. Two unreadable readings compare equal,
        // while a file that turns unreadable in between shows up as rewritten.
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return files;
}

// The paths that differ between two readings of the stored files.
QStringList keyboardReachChangedFiles(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    // Two passes are needed, since neither map need hold all the keys. With a=1, b=2 before and
    // b=3, c=4 after, the first pass gives "removed a" and "rewritten b", and the second gives
    // "added c".
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Presence is tested before the bytes: value() returns an empty array for a missing key,
        // so a deleted empty file would otherwise look unchanged.
        if (!after.contains(it.key()))
            changed.append(u"removed " + it.key());
        else if (after.value(it.key()) != it.value())
            changed.append(u"rewritten " + it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            changed.append(u"added " + it.key());
    }
    return changed;
}

// The main window over a home with something in every store the keyboard could touch: one rule of
// each ignore kind, an application in ~/Applications with a leftover, the cleanup places' files and
// files in Downloads. Keys are pressed on the window as a user presses them.
class KeyboardReachEndToEndTest : public SpaceAnalysisWindowFixture
{
protected:
    void SetUp() override
    {
        // All seeding is done before the base SetUp at the end, so whatever that starts already
        // finds the rules and files in place. A failed save ends SetUp here.
        IgnoreRuleDocument seeded;
        seeded.rules = IgnoreRuleSamples::allKindsNewestFirst();
        ASSERT_TRUE(FileIgnoreRuleRepository(FileIgnoreRuleRepository::defaultFilePath(m_home.locations()))
                        .save(seeded)
                        .result()
                        .has_value());
        // The display name given here is the one scanApplications() waits for, so the two have to
        // change together.
        FileTreeBuilder applications(m_home.locations().userApplicationsDirectory());
        FakeApplicationBuilder(applications, u"Fake Viewer.app"_qs)
            .standardInfo(u"org.fixture.fakeviewer"_qs, u"Fake Viewer"_qs)
            .executable(u"FakeViewer"_qs);
        // The Caches folder carries the bundle identifier given to the application above, which is
        // what ties this file to it as a leftover.
        FileTreeBuilder(m_home.locations().libraryDirectory())
            .fileOfSize(u"Caches/org.fixture.fakeviewer/cache.db"_qs, 40'000);
        FileTreeBuilder(m_home.locations().downloadsDirectory())
            .allocatedFile(u"安装/工具.dmg"_qs, 2 * 1024 * 1024);
        SpaceAnalysisWindowFixture::SetUp();
        // Qt Quick gives an item active focus only in the active window, so the first key has to
        // wait for the activation.
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    // Null while no control has the focus, so callers test it before using it as an item.
    QQuickItem *focused() const { return window()->activeFocusItem(); }
    // Empty for a null control and also for one without a text property, which lets the
    // comparisons run without a check of their own.
    static QString textOf(const QQuickItem *control) { return control ? control->property("text").toString() : QString(); }
    static std::string describe(const QQuickItem *control)
    {
        // Used in failure messages, so a missing focus gets a word of its own instead of a crash.
        // A control named okButton with the text Go reads: okButton "Go".
        if (!control)
            return "nothing";
        return QString(control->objectName() + u" \"" + textOf(control) + u'"').toStdString();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window(), key, modifiers); }
    static bool ringShown(QQuickItem *control)
    {
        // The ring is looked up inside the control by object name. A control without one counts as
        // not showing it, and isVisible() is also false when a parent of the ring is hidden.
        QQuickItem *ring = QmlTestHarness::findItem(control, u"focusRing"_qs);
        return ring && ring->isVisible();
    }
    QMap<QString, QByteArray> storedFiles() const { return keyboardReachStoredFiles(m_home.path()); }

    QObject *applicationMenu() const
    {
        // The menu is reached through the window's menuBar property and the title item inside that
        // bar. Null comes back if either is absent, which the caller asserts against.
        auto *bar = window()->property("menuBar").value<QQuickItem *>();
        QQuickItem *title = bar ? QmlTestHarness::findItem(bar, u"menuBarTitle"_qs) : nullptr;
        return title ? title->property("menu").value<QObject *>() : nullptr;
    }
    static QQuickWindow *shownWindow(const QString &title)
    {
        // Visibility is part of the match because a closed window can stay in Qt's list of
        // top-level windows. That lets the same call serve for waiting until a window opens and
        // until it has gone.
        for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
            if (candidate->title() == title && candidate->isVisible())
                return qobject_cast<QQuickWindow *>(candidate);
        }
        return nullptr;
    }

    UninstallerViewModel *uninstaller() const
    {
        // Read from the page each time and null until the page exists, which is why the first wait
        // in scanApplications() tests it.
        QQuickItem *page = item("uninstallerView");
        return page ? page->property("viewModel").value<UninstallerViewModel *>() : nullptr;
    }
    // Opens the uninstaller, scans ~/Applications and waits until the fixture application is
    // selected with its leftovers gathered.
    void scanApplications()
    {
        m_app->navigation()->request(AppSection::uninstaller);
        ASSERT_TRUE(waitForItem("startApplicationScanButton"));
        // The ignore list has to be operational before the scan is started, and that is awaited
        // apart from the button's appearance.
        ASSERT_TRUE(QTest::qWaitFor([&] { return uninstaller() && uninstaller()->ignoreList().isOperational(); }));
        click(item("startApplicationScanButton"));
        // The selection alone is not enough: residue and association gathering have phases of
        // their own, and all three conditions must hold in the same poll. The limit is 30 seconds,
        // as this covers the scan and both gatherings.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto selected = uninstaller()->selectedApplication();
                return selected && selected->name == u"Fake Viewer" &&
                       uninstaller()->residuePhase() == UninstallerViewModel::ResiduePhase::completed &&
                       uninstaller()->associationPhase() == UninstallerViewModel::AssociationPhase::completed;
            },
            30000));
    }
    // Opens the space-analysis page, scans Downloads and waits for the result.
    void scanDownloads()
    {
        openSpaceAnalysisPage();
        clickInView(commonScope(u"下载"_qs));
        // Waits until the click has registered as the one selected scope, so the scan does not
        // start with none chosen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scopes()->selectedScopes().size() == 1; }));
        scanChosenFolders();
    }
    void showSettingsSection()
    {
        m_app->navigation()->request(AppSection::settings);
        ASSERT_TRUE(waitForItem("settingsView"));
        // Later clicks aim at positions on screen, so the page has to stop moving before this
        // returns.
        ASSERT_TRUE(waitUntilSettled());
    }
    // Scrolls the settings section to `name` and clicks it where the next frame shows it.
    void clickInSettings(const char *name)
    {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(QmlTestHarness::scrollIntoView(item("settingsScroll"), target)) << name;
        ASSERT_TRUE(waitForFrame()) << name;
        // Scrolled a second time because the frame in between may lay the content out anew and
        // shift the target. The click follows at once, with no further wait in which it could
        // move.
        ASSERT_TRUE(QmlTestHarness::scrollIntoView(item("settingsScroll"), target)) << name;
        click(target);
    }
    // Presses Tab until the focus is inside `scope`; false when a round of the window never gets there.
    bool tabInto(QQuickItem *scope, int maxSteps = 400)
    {
        // No key is pressed when the focus is already inside. The focus on `scope` itself does not
        // count, since isAncestorOf() is false for the item itself. maxSteps bounds the walk in
        // case the focus never arrives.
        for (int step = 0; step < maxSteps && !(focused() && scope->isAncestorOf(focused())); ++step)
            press(Qt::Key_Tab);
        return focused() && scope->isAncestorOf(focused());
    }
};

} // namespace

// F10 opens the application menu on its first item, its ring drawn; Up and Down move the ring, Escape
// closes the menu and gives the focus back with its ring, Return chooses: "关于 Mire Lune" opens About, where Tab reaches the update
// check, and "设置…" opens the settings window.
TEST_F(KeyboardReachEndToEndTest, F10OpensTheApplicationMenuTheArrowsMoveReturnChoosesAndEscapeGivesTheFocusBack)
{
    QObject *menu = applicationMenu();
    ASSERT_NE(menu, nullptr);
    QQuickItem *row = item("sectionRow-cleanup");
    ASSERT_NE(row, nullptr);
    // The Tab reason makes Qt Quick Controls treat this as keyboard focus and not as a click's,
    // which matters for the ring expected on this row after Escape.
    row->forceActiveFocus(Qt::TabFocusReason);

    press(Qt::Key_F10);
    // "opened" turns true only once the opening transition is over, and "visible" turns false only
    // once the closing one is. Waiting on these two keeps the next key from arriving in the middle
    // of a transition.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); })) << "F10 opened no menu";
    EXPECT_EQ(textOf(focused()), u"关于 Mire Lune") << describe(focused());
    EXPECT_TRUE(ringShown(focused())) << describe(focused());
    // Each pair is a key and the item it must land on. Two steps down and two up end on the first
    // item again, so both directions are covered without relying on wrapping at either end.
    for (const auto &[key, lands] : {std::pair{Qt::Key_Down, u"设置…"_qs}, std::pair{Qt::Key_Down, u"退出 Mire Lune"_qs},
                                     std::pair{Qt::Key_Up, u"设置…"_qs}, std::pair{Qt::Key_Up, u"关于 Mire Lune"_qs}}) {
        press(key);
        EXPECT_EQ(textOf(focused()), lands) << describe(focused());
        EXPECT_TRUE(ringShown(focused())) << describe(focused());
    }
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }));
    // The return of the focus is polled separately, as it need not come in the same moment the
    // menu disappears.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == row; })) << describe(focused());
    EXPECT_TRUE(ringShown(row));

    press(Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }));
    // A fresh opening must start on the first item again, because the Return that follows chooses
    // whatever holds the focus.
    ASSERT_EQ(textOf(focused()), u"关于 Mire Lune") << describe(focused());
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow(u"关于 Mire Lune"_qs) != nullptr; })) << "About did not open";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }));
    QQuickWindow *about = shownWindow(u"关于 Mire Lune"_qs);
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    QStringList aboutStops;
    // Gathers the text of each stop until one comes round again, or 20 steps at most. Stops A, B
    // and then A again leave A and B in the list. Keys go to the About window here, not through
    // press(), which sends them to the main window.
    for (int step = 0; step < 20 && !aboutStops.contains(textOf(about->activeFocusItem())); ++step) {
        aboutStops.append(textOf(about->activeFocusItem()));
        QTest::keyClick(about, Qt::Key_Tab);
    }
    EXPECT_TRUE(aboutStops.contains(u"检查更新…"_qs)) << aboutStops.join(u", ").toStdString();
    QTest::keyClick(about, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownWindow(u"关于 Mire Lune"_qs) == nullptr; }));
    // About had taken the activation, so the main window asks for it back before its focus is
    // read. The row must have kept the focus through all of this.
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    EXPECT_EQ(focused(), row) << describe(focused());

    press(Qt::Key_F10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    // The window pointer is tested first, since settingsWindow() may be null until the settings
    // are opened.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_app->settingsWindow() && m_app->settingsWindow()->isVisible(); }))
        << "设置… did not open the settings window";
}

// Each option group is one Tab stop, entered on its checked choice; the arrows move the choice and
// what its owner holds (and the stored setting where one is bound), and Tab leaves the group.
TEST_F(KeyboardReachEndToEndTest, EachOptionGroupIsOneTabStopWhoseChoiceTheArrowsMove)
{
    // Reads the file afresh on each call, so it reports what is on disk and not what the running
    // settings object holds. A missing file or key gives an empty string. Going through a variant
    // turns a stored number 4 into "4", the same form QString::number() gives for the held value.
    const auto storedConcurrency = [] {
        QFile defaults(FileKeyValueStore::defaultFilePath());
        const QJsonObject stored = defaults.open(QIODevice::ReadOnly)
                                       ? QJsonDocument::fromJson(defaults.readAll()).object()
                                       : QJsonObject();
        return stored.value(AppSettings::measurementConcurrencyKey).toVariant().toString();
    };
    // One row of the table: how to bring the group up, the sidebar row where the Tab round starts
    // and ends, and how to read the owner's value as text. An empty `stored` means there is no
    // file to compare.
    struct Group
    {
        const char *name;
        std::function<void()> open;
        const char *sidebarRow;
        std::function<QString()> held;
        // Where the choice is written to disk, when it is a setting.
        std::function<QString()> stored;
    };
    // The order matters. The segment picker needs the finished Downloads scan, the sort key picker
    // is reached from that same result, and the sort direction picker opens nothing because it
    // relies on the segment chosen just before it.
    const Group groups[]{
        {"pageSwitch", [&] { m_app->navigation()->request(AppSection::cleanup); }, "sectionRow-cleanup",
         [&] { return m_app->navigation()->spaceCleanupPageId(); }, {}},
        {"measurementConcurrencyPicker", [&] { showSettingsSection(); }, "sectionRow-settings",
         [&] { return QString::number(m_app->settings()->measurementConcurrency()); }, storedConcurrency},
        {"sortPicker", [&] { scanApplications(); }, "sectionRow-uninstaller",
         [&] { return item("uninstallerView")->property("sortOption").toString(); }, {}},
        {"segmentPicker", [&] { scanDownloads(); }, "sectionRow-cleanup",
         [&] { return shownItem("segmentPicker")->property("currentValue").toString(); }, {}},
        {"sortKeyPicker",
         [&] {
             clickInView(shownItem("segmentPicker_2"));
             ASSERT_TRUE(QTest::qWaitFor([&] { return shownItem("sortKeyPicker") != nullptr; }));
         },
         "sectionRow-cleanup", [&] { return results()->sortKeyId(); }, {}},
        {"sortDirectionPicker", [] {}, "sectionRow-cleanup",
         [&] { return results()->sortAscending() ? u"ascending"_qs : u"descending"_qs; }, {}},
    };
    for (const Group &group : groups) {
        SCOPED_TRACE(group.name);
        // A failed ASSERT inside the lambda or a helper returns only from that function. This
        // wrapper turns it into the end of the test, so the checks below never run on a page that
        // did not open.
        ASSERT_NO_FATAL_FAILURE(group.open());
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownItem(group.name) != nullptr; }));
        QQuickItem *picker = shownItem(group.name);
        ASSERT_TRUE(waitUntilSettled());

        // One round of Tab from the sidebar: the group is one stop, on its checked choice.
        QQuickItem *start = item(group.sidebarRow);
        start->forceActiveFocus(Qt::TabFocusReason);
        QList<QQuickItem *> stopsInGroup;
        // The limit keeps a focus trap from looping for ever; the assertion after the loop tells a
        // full round from a walk that ran out.
        for (int step = 0; step < 400; ++step) {
            press(Qt::Key_Tab);
            if (focused() == start)
                break;
            if (focused() && picker->isAncestorOf(focused()))
                stopsInGroup.append(focused());
        }
        ASSERT_EQ(focused(), start) << "Tab never came round";
        QStringList stopNames;
        for (QQuickItem *stop : stopsInGroup)
            stopNames.append(stop->objectName());
        // Were each choice a Tab stop of its own, a group of three would give three entries here.
        // The names are printed to show which ones took the focus.
        ASSERT_EQ(stopsInGroup.size(), 1) << stopNames.join(u", ").toStdString();
        QQuickItem *entered = stopsInGroup.first();
        EXPECT_TRUE(entered->property("checked").toBool()) << describe(entered);

        // The round ended back on the sidebar row, so the group is entered a second time and must
        // land on the same choice.
        ASSERT_TRUE(tabInto(picker));
        ASSERT_EQ(focused(), entered);
        // The checks below swing between two values: Right gives `after`, Left brings back
        // `before`, Down gives `after` again and Up restores `before`. Each group therefore ends
        // as it began, and the later entries and the stored setting start unchanged.
        const QString before = group.held();
        press(Qt::Key_Right);
        QQuickItem *moved = focused();
        // The focus has to move and still stay inside the group, so a group needs at least two
        // choices to pass.
        ASSERT_TRUE(moved && picker->isAncestorOf(moved) && moved != entered) << describe(moved);
        EXPECT_TRUE(QTest::qWaitFor([&] { return moved->property("checked").toBool(); })) << describe(moved);
        EXPECT_TRUE(ringShown(moved)) << describe(moved);
        EXPECT_TRUE(QTest::qWaitFor([&] { return group.held() != before; })) << before.toStdString();
        const QString after = group.held();
        if (group.stored) {
            // Read without a wait: once the owner reports the new value, the file must already
            // hold it.
            EXPECT_EQ(group.stored(), after);
        }
        press(Qt::Key_Left);
        EXPECT_EQ(focused(), entered) << describe(focused());
        EXPECT_TRUE(QTest::qWaitFor([&] { return group.held() == before; })) << group.held().toStdString();
        press(Qt::Key_Down);
        EXPECT_EQ(focused(), moved) << describe(focused());
        EXPECT_TRUE(QTest::qWaitFor([&] { return group.held() == after; })) << group.held().toStdString();
        press(Qt::Key_Up);
        EXPECT_TRUE(QTest::qWaitFor([&] { return group.held() == before; })) << group.held().toStdString();
        if (group.stored) {
            EXPECT_EQ(group.stored(), before);
        }

        press(Qt::Key_Tab);
        EXPECT_FALSE(focused() && picker->isAncestorOf(focused())) << "Tab stayed in the group on " << describe(focused());
        // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier. Coming back from the far
        // side must also enter on the checked choice, which is `entered` again after the last Up.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), entered) << describe(focused());
    }
}

// In every confirmation, "取消" reached with the keyboard and pressed with Return closes it and
// leaves everything stored as it was: settings, ignore rules, history, space records, the fixture's
// files and the Trash.
TEST_F(KeyboardReachEndToEndTest, ReturnOnTheFocusedCancelClosesEveryConfirmationAndChangesNothing)
{
    // A space record for the settings section to clear.
    ASSERT_NO_FATAL_FAILURE(scanDownloads());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->spaceChangeHistory()->snapshotCount() == 1; }));

    struct Confirmation
    {
        const char *name;
        std::function<void()> open;
    };
    // The entries build on each other. The ignore scope uses the results of the first scan, the
    // export first closes the review list that entry left open, and the two clear buttons after
    // the ignore list's rely on the settings section still being shown.
    const Confirmation confirmations[]{
        {"cleanup move to the Trash",
         [&] {
             scanToResults();
             tickFirstResultRow("moveToTrashButton");
             reveal(item("moveToTrashButton"));
             click(item("moveToTrashButton"));
         }},
        {"cleanup ignore scope",
         [&] {
             m_app->navigation()->request(AppSection::cleanup);
             ASSERT_TRUE(waitForItem("resultRow0"));
             reveal(itemIn("resultRow0", "resultReview"));
             click(itemIn("resultRow0", "resultReview"));
             ASSERT_TRUE(waitForItem("candidateList"));
             ASSERT_TRUE(waitUntilPopupSettled(item("candidateList")));
             // The arrows in the list highlight a candidate, which the ignore menu acts on.
             ASSERT_TRUE(tabInto(item("candidateList"), 12));
             press(Qt::Key_Down);
             ASSERT_TRUE(QTest::qWaitFor([&] { return item("ignoreMenuButton")->isEnabled(); }));
             click(item("ignoreMenuButton"));
             ASSERT_TRUE(waitForItem("ignorePathItem"));
             ASSERT_TRUE(waitUntilPopupSettled(item("ignorePathItem")));
             click(item("ignorePathItem"));
         }},
        {"plan export save panel",
         [&] {
             press(Qt::Key_Escape);
             ASSERT_TRUE(waitUntilHidden("candidateList"));
             QQuickItem *exportButton = item("exportPlanButton");
             // Export is available only with something ticked. The tick made in the first entry is
             // still there, because cancelling the move did not take it away.
             ASSERT_TRUE(QTest::qWaitFor([&] { return exportButton->isEnabled(); }));
             reveal(exportButton);
             click(exportButton);
         }},
        {"uninstall", [&] {
             scanApplications();
             reveal(item("uninstallButton"));
             click(item("uninstallButton"));
         }},
        {"clear the ignore list", [&] {
             showSettingsSection();
             clickInSettings("clearAllIgnoreRulesButton");
         }},
        {"clear the space records", [&] { clickInSettings("spaceChangeClearButton"); }},
        {"clear the trends", [&] { clickInSettings("clearTrendsButton"); }},
        {"clear the history", [&] {
             click(item("operationHistoryEntry"));
             ASSERT_TRUE(waitForItem("clearHistoryButton"));
             click(item("clearHistoryButton"));
         }},
    };
    for (const Confirmation &confirmation : confirmations) {
        SCOPED_TRACE(confirmation.name);
        ASSERT_NO_FATAL_FAILURE(confirmation.open());
        // The confirmation's "取消", on a popup over the window.
        QPointer<QQuickItem> cancel;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // Searches level by level and drops hidden items together with their children. The
            // button type is checked because a label inside the button can carry the same text,
            // and popupHolding() rules out a button that sits on the page itself.
            QList<QQuickItem *> pending{window()->contentItem()};
            while (!pending.isEmpty() && !cancel) {
                QQuickItem *next = pending.takeFirst();
                if (!next->isVisible())
                    continue;
                if (next->inherits("QQuickAbstractButton") && textOf(next) == u"取消" && popupHolding(next))
                    cancel = next;
                pending.append(next->childItems());
            }
            return cancel != nullptr;
        })) << "no 取消 came up";
        ASSERT_TRUE(waitUntilPopupSettled(cancel));
        // Presses nothing if the confirmation opened with the focus already on the button.
        for (int step = 0; step < 12 && focused() != cancel; ++step)
            press(Qt::Key_Tab);
        ASSERT_EQ(focused(), cancel) << "Tab never reached 取消; the focus is on " << describe(focused());
        ASSERT_TRUE(waitUntilSettled());
        // Taken after the confirmation is up and settled, so anything written on the way there is
        // left out and only the effect of Return is compared.
        const QMap<QString, QByteArray> before = storedFiles();

        // A confirmation may be built for its opening and go with its closing.
        const auto closed = [&] {
            // Asks for another frame on each poll, since a closing transition advances with the
            // frames drawn.
            window()->update();
            return !cancel || !cancel->isVisible();
        };
        press(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor(closed)) << "Return on 取消 left the confirmation open";
        waitUntilSettled();
        // Compared as one text, so a failure prints each changed path and what happened to it.
        EXPECT_EQ(keyboardReachChangedFiles(before, storedFiles()).join(u'\n').toStdString(), "");
        // Reached only after the check above has failed. The leftover popup is closed so that the
        // next entry does not fail on account of this one.
        if (!closed()) {
            press(Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor(closed));
        }
    }
}
