#include "UninstallerWindowFixture.h"

#include "AccessibleTree.h"
#include "AppNavigationState.h"
#include "FakeApplicationBuilder.h"
#include "QmlTestHarness.h"
#include "ScreenReaderExpectation.h"
#include "UninstallerViewModel.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using UninstallerReaderRole = QAccessible::Role;

const QString readerViewerIdentifier = QStringLiteral("org.fixture.fakeviewer");

std::string uninstallerStops(const QStringList &labels)
{
    return labels.join(u", ").toStdString();
}

// The uninstaller's screens over three applications, "Atlas Maps" first in name order, and "Fake
// Viewer" with three leftovers and one background item; read as a screen reader reads them and
// walked with the keyboard.
class UninstallerAccessibilityEndToEndTest : public UninstallerWindowFixture
{
protected:
    void SetUp() override
    {
        UninstallerWindowFixture::SetUp();
        // As a screen reader's arrival does, once the application runs: what it builds from then on
        // is read as it comes.
        AccessibleTree::activate();
        FileTreeBuilder applications(m_home.locations().userApplicationsDirectory());
        FakeApplicationBuilder(applications, u"Atlas Maps.app"_qs).standardInfo(u"org.fixture.atlas"_qs, u"Atlas Maps"_qs);
        FakeApplicationBuilder(applications, u"Jotter.app"_qs)
            .info({{u"CFBundleIdentifier"_qs, u"org.fixture.jotter"_qs}, {u"CFBundleName"_qs, u"Jotter"_qs}});
        FakeApplicationBuilder(applications, u"Fake Viewer.app"_qs)
            .standardInfo(readerViewerIdentifier, u"Fake Viewer"_qs)
            .executable(u"FakeViewer"_qs);
        FileTreeBuilder places(m_home.locations().libraryDirectory());
        places.fileOfSize(u"Caches/"_qs + readerViewerIdentifier + u"/cache.db", 40'000)
            .fileOfSize(u"Logs/"_qs + readerViewerIdentifier + u"/run.log", 20'000)
            .fileOfSize(u"Application Support/"_qs + readerViewerIdentifier + u"/store.json", 10'000)
            .file(u"LaunchAgents/"_qs + readerViewerIdentifier + u".plist",
                  QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                             "<key>Label</key><string>") +
                      readerViewerIdentifier.toUtf8() +
                      QByteArray("</string><key>Program</key><string>/usr/bin/true</string></dict></plist>\n"));
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    void expectScreen(const char *state, std::initializer_list<ScreenReaderExpectation> expectations)
    {
        expectReadableScreen(window(), state, expectations);
    }
    // Every text in `texts` can be read somewhere in the window's accessibility tree.
    void expectReadable(const char *state, const QStringList &texts) const
    {
        const QStringList read = AccessibleTree::interfaceTreeTexts(window()->contentItem());
        for (const QString &text : texts) {
            EXPECT_TRUE(std::ranges::any_of(read, [&](const QString &one) { return one.contains(text); }))
                << state << ": " << text.toStdString() << " is not in the tree";
        }
    }
    AccessibleNode nodeNamed(const QString &name, UninstallerReaderRole role) const
    {
        const QList<AccessibleNode> nodes = AccessibleTree::collect(window()->contentItem());
        const AccessibleNode *node = AccessibleTree::find(nodes, name, role);
        return node ? *node : AccessibleNode{};
    }
    QQuickItem *rowOf(const char *rowName, const QString &kindName) const
    {
        QList<QQuickItem *> pending{window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *next = pending.takeFirst();
            const QVariantMap shown = next->property(qstrcmp(rowName, "residueRow") == 0 ? "residue" : "item").toMap();
            if (next->objectName() == QLatin1String(rowName) && shown.value(u"kindName"_qs) == kindName)
                return next;
            pending.append(next->childItems());
        }
        return nullptr;
    }
    // Selects `name` with a click on its row and waits for its detail.
    void chooseApplication(const QString &name)
    {
        const QByteArray row = (u"applicationRow_" + name).toUtf8();
        ASSERT_TRUE(waitForItem(row.constData()));
        click(item(row.constData()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return gathered(name); }, 30000));
    }

    QQuickItem *focused() const { return window()->activeFocusItem(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window(), key, modifiers); }
    // The focused control by its name, after the row of the detail pane it belongs to.
    static QString labelOf(const QQuickItem *control)
    {
        if (!control)
            return QStringLiteral("(nothing)");
        for (const QQuickItem *row = control; row; row = row->parentItem()) {
            if (row->objectName() == u"residueRow" || row->objectName() == u"associationRow") {
                const QVariantMap shown = row->property(row->objectName() == u"residueRow" ? "residue" : "item").toMap();
                return row->objectName() + u':' + shown.value(u"kindName"_qs).toString() + u'/' + control->objectName();
            }
            if (row->objectName() == u"footprintScope")
                return row->objectName() + u'/' + control->objectName();
        }
        return control->objectName();
    }
    // The kinds of the leftover rows, top to bottom.
    QStringList leftoverKinds() const
    {
        QList<QQuickItem *> rows;
        for (QQuickItem *row : item("residueSection")->childItems()) {
            if (row->objectName() == u"residueRow")
                rows.append(row);
        }
        std::ranges::sort(rows, {}, [](const QQuickItem *row) { return row->y(); });
        QStringList kinds;
        for (const QQuickItem *row : rows)
            kinds.append(row->property("residue").toMap().value(u"kindName"_qs).toString());
        return kinds;
    }
    // Gives `control` the keyboard focus, as Tab does, and presses Return.
    void returnOn(QQuickItem *control)
    {
        ASSERT_NE(control, nullptr);
        reveal(control);
        control->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Return);
    }
    QString applicationOnShow() const
    {
        return item("applicationName") ? item("applicationName")->property("text").toString() : QString();
    }
};

TEST_F(UninstallerAccessibilityEndToEndTest, EveryStateReadsWithRolesStatesHeadingsAndNamedDialogs)
{
    m_app->navigation()->request(AppSection::uninstaller);
    ASSERT_TRUE(waitForItem("startApplicationScanButton"));
    expectScreen("introduction", {{u"开始扫描"_qs, UninstallerReaderRole::PushButton, -1, -1, 0},
                                  {u"扫描已安装应用"_qs, UninstallerReaderRole::Heading},
                                  {u"查看扫描与卸载流程"_qs, UninstallerReaderRole::PushButton}});

    scanAndSelect(u"Atlas Maps"_qs, {});
    chooseApplication(u"Fake Viewer"_qs);
    expectScreen(
        "browser with a selected application",
        {{u"已安装应用"_qs, UninstallerReaderRole::List},
         {u"已安装应用"_qs, UninstallerReaderRole::Heading},
         {u"Fake Viewer，1.2.3"_qs, UninstallerReaderRole::ListItem},
         {u"Atlas Maps，1.2.3"_qs, UninstallerReaderRole::ListItem},
         {u"Jotter，版本未知"_qs, UninstallerReaderRole::ListItem},
         {u"排序"_qs, UninstallerReaderRole::Grouping, -1, -1, -1, u"调整应用列表的排序方式"_qs},
         {u"名称"_qs, UninstallerReaderRole::RadioButton, 1},
         {u"占用空间"_qs, UninstallerReaderRole::RadioButton, 0},
         {u"最近修改"_qs, UninstallerReaderRole::RadioButton, 0},
         {u"搜索名称或 Bundle ID"_qs, UninstallerReaderRole::EditableText},
         {u"重新扫描"_qs, UninstallerReaderRole::PushButton},
         {u"Fake Viewer"_qs, UninstallerReaderRole::Heading},
         {u"占用全景"_qs, UninstallerReaderRole::Heading},
         {u"精确关联的残留"_qs, UninstallerReaderRole::Heading},
         {u"登录项与后台关联"_qs, UninstallerReaderRole::Heading},
         {u"查看应用本体证据"_qs, UninstallerReaderRole::PushButton, -1, -1, 0,
          u"只读查看；不会选择、忽略、卸载或移动任何项目"_qs},
         {u"导出应用卸载计划"_qs, UninstallerReaderRole::PushButton, -1, -1, 0}});
    // The rows are list items that can be selected and focused; only the chosen one is selected.
    for (const auto &[name, selected] : {std::pair{u"Fake Viewer，1.2.3"_qs, true},
                                         std::pair{u"Atlas Maps，1.2.3"_qs, false}}) {
        const AccessibleNode row = nodeNamed(name, UninstallerReaderRole::ListItem);
        EXPECT_TRUE(row.state.selectable) << name.toStdString();
        EXPECT_TRUE(row.state.focusable) << name.toStdString();
        EXPECT_EQ(bool(row.state.selected), selected) << name.toStdString();
    }
    savePicture(u"uninstaller-reader-1-browser.png"_qs);

    // "依据与限制" says whether it is open, and what it opens onto can be read.
    const AccessibleNode closedScope = nodeNamed(u"依据与限制"_qs, UninstallerReaderRole::PushButton);
    EXPECT_TRUE(closedScope.state.expandable);
    EXPECT_TRUE(closedScope.state.collapsed);
    QQuickItem *scopeToggle = itemIn("footprintScope", "disclosureToggle");
    reveal(scopeToggle);
    click(scopeToggle);
    const AccessibleNode openScope = nodeNamed(u"依据与限制"_qs, UninstallerReaderRole::PushButton);
    EXPECT_TRUE(openScope.state.expanded);
    EXPECT_FALSE(openScope.state.collapsed);
    expectScreen("the footprint's scope opened", {});
    expectReadable("the footprint's scope opened",
                   {u"本版本声明的扫描范围：本轮应用发现范围"_qs,
                    u"各项目容量沿既有分配大小口径；跨目录逐文件硬链接不在本版去重能力内"_qs});

    // The evidence of a leftover is a dialog named by its title, with every section read.
    QQuickItem *cacheEvidence = QmlTestHarness::findItem(rowOf("residueRow", u"缓存"_qs), u"residueEvidenceButton"_qs);
    ASSERT_NE(cacheEvidence, nullptr);
    reveal(cacheEvidence);
    click(cacheEvidence);
    ASSERT_TRUE(waitForItem("evidenceCloseButton"));
    ASSERT_TRUE(waitUntilPopupSettled(item("evidenceCloseButton")));
    const QString subtitle = item("applicationDetail")->property("presentedEvidence").toMap().value(u"subtitle"_qs).toString();
    expectScreen("evidence sheet",
                 {{u"扫描证据"_qs, UninstallerReaderRole::Dialog, -1, -1, -1, subtitle},
                  {u"扫描证据"_qs, UninstallerReaderRole::Heading},
                  {u"项目身份"_qs, UninstallerReaderRole::Heading},
                  {u"规则依据"_qs, UninstallerReaderRole::Heading},
                  {u"影响与恢复"_qs, UninstallerReaderRole::Heading},
                  {u"扫描覆盖"_qs, UninstallerReaderRole::Heading},
                  {u"关闭证据详情"_qs, UninstallerReaderRole::PushButton},
                  {u"仅忽略这个残留候选"_qs, UninstallerReaderRole::PushButton, -1, -1, 0,
                   u"同时精确匹配 Bundle Identifier、残留类别和完整路径"_qs},
                  {u"扫描证据不构成删除授权或安全保证"_qs, UninstallerReaderRole::StaticText}});
    expectReadable("evidence sheet", {subtitle, library(u"Caches/"_qs + readerViewerIdentifier)});
    savePicture(u"uninstaller-reader-2-evidence.png"_qs);
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilHidden("evidenceCloseButton"));

    tickLeftover(library(u"Caches/"_qs + readerViewerIdentifier));
    tickLeftover(library(u"Logs/"_qs + readerViewerIdentifier));
    confirmUninstall();
    const QString completionTitle = item("uninstallCompletionTitle")->property("text").toString();
    expectScreen("completion",
                 {{completionTitle, UninstallerReaderRole::Heading},
                  {u"卸载后复查"_qs, UninstallerReaderRole::Heading},
                  {u"复查已扫描范围"_qs, UninstallerReaderRole::PushButton, -1, -1, 0,
                   u"以原卸载身份只读核对；不会自动勾选或执行任何操作"_qs},
                  {u"重新扫描应用"_qs, UninstallerReaderRole::PushButton}});
    savePicture(u"uninstaller-reader-3-completion.png"_qs);

    // The recheck lists what is still there, every path readable.
    reveal(item("recheckRun"));
    click(item("recheckRun"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model()->postUninstallRecheck().has_value(); }, 30000));
    ASSERT_TRUE(waitForItem("recheckResult"));
    expectScreen("recheck", {{u"仍发现用户级残留 1 项"_qs, UninstallerReaderRole::StaticText},
                             {u"仍发现只读关联 1 项"_qs, UninstallerReaderRole::StaticText}});
    QStringList lines;
    for (QList<QQuickItem *> pending{item("recheckResult")}; !pending.isEmpty();) {
        QQuickItem *next = pending.takeFirst();
        if (next->objectName() == u"recheckEntryLine")
            lines.append(next->property("text").toString());
        pending.append(next->childItems());
    }
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(library(u"Application Support/"_qs + readerViewerIdentifier))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(library(u"LaunchAgents/"_qs + readerViewerIdentifier))) << lines[1].toStdString();
    expectReadable("recheck", lines);
    // Where the page stands after the recheck grew it depends on the moments it passed through: the
    // picture shows the result brought into view.
    reveal(item("recheckResult"));
    savePicture(u"uninstaller-reader-4-recheck.png"_qs);
}

TEST_F(UninstallerAccessibilityEndToEndTest, TabFollowsReadingOrderReturnActsAndTheFocusComesBackFromTheEvidence)
{
    m_app->navigation()->request(AppSection::uninstaller);
    ASSERT_TRUE(waitForItem("startApplicationScanButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model() && model()->ignoreList().isOperational(); }, 10000));

    // On the introduction, Return opens the focused disclosure and starts no scan; on the start
    // button it starts the scan.
    returnOn(itemIn("uninstallStepsDisclosure", "disclosureHeader"));
    ASSERT_TRUE(waitForItem("uninstallStep5"));
    EXPECT_EQ(sectionKey(), u"introduction");
    returnOn(item("startApplicationScanButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionKey() == u"browser"; }, 30000)) << sectionKey().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gathered(u"Atlas Maps"_qs); }, 30000));
    // The start button gave way to the scan and its results: the keyboard stays on the page, not
    // thrown back to the sidebar.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() && item("detailLoader")->isAncestorOf(focused()) && focused()->activeFocusOnTab(); }))
        << "after the scan started from the keyboard the focus is on " << labelOf(focused()).toStdString();

    // The arrows move the focus along the list without choosing; Return chooses the focused row,
    // whose detail then shows.
    item("sortOption_name")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(labelOf(focused()).toStdString(), "applicationRow_Atlas Maps");
    press(Qt::Key_Down);
    EXPECT_EQ(labelOf(focused()).toStdString(), "applicationRow_Fake Viewer");
    EXPECT_EQ(applicationOnShow(), u"Atlas Maps");
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gathered(u"Fake Viewer"_qs); }, 30000));
    EXPECT_EQ(applicationOnShow(), u"Fake Viewer");
    EXPECT_EQ(labelOf(focused()).toStdString(), "applicationRow_Fake Viewer") << "the row keeps the focus";
    // Coming back into the list, the focus lands on the selected row, not on the one focused last.
    press(Qt::Key_Up);
    EXPECT_EQ(labelOf(focused()).toStdString(), "applicationRow_Atlas Maps");
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(labelOf(focused()).toStdString(), "sortOption_name");
    press(Qt::Key_Tab);
    EXPECT_EQ(labelOf(focused()).toStdString(), "applicationRow_Fake Viewer");

    // Tab walks the sidebar, the list pane and the detail in reading order, entering the list at
    // the selected row.
    // Tab walks the sidebar, the ignore-list banner, the list pane and the detail in reading order;
    // it enters the list at the selected row and goes on row by row.
    QStringList expected{u"sectionRow-overview"_qs,
                         u"sectionRow-cleanup"_qs,
                         u"sectionRow-uninstaller"_qs,
                         u"sectionRow-settings"_qs,
                         u"operationHistoryEntry"_qs,
                         u"manageIgnoreListButton"_qs,
                         u"applicationSearchField"_qs,
                         u"sortOption_name"_qs, // the order's one stop, on the order shown
                         u"applicationRow_Fake Viewer"_qs,
                         u"applicationRow_Jotter"_qs,
                         u"rescanApplicationsButton"_qs,
                         u"applicationIgnoreButton"_qs,
                         u"bundleEvidenceButton"_qs,
                         u"footprintScope/disclosureToggle"_qs};
    const QStringList kinds = leftoverKinds();
    ASSERT_EQ(kinds.size(), 3);
    for (const QString &kind : kinds)
        expected << u"residueRow:" + kind + u"/residueTickBox" << u"residueRow:" + kind + u"/residueEvidenceButton";
    const QQuickItem *agent = QmlTestHarness::findItem(item("associationSection"), u"associationRow"_qs);
    ASSERT_NE(agent, nullptr);
    expected << u"associationRow:" + agent->property("item").toMap().value(u"kindName"_qs).toString() +
                    u"/associationEvidenceButton";
    expected << u"exportPlanButton"_qs << u"uninstallButton"_qs;
    item("sectionRow-overview")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(uninstallerStops(tabRound({labelOf(focused())}, 60, labelOf)), uninstallerStops(expected));

    // Return acts on what has the focus: a sort order, a disclosure, a tick box.
    returnOn(item("sortOption_size"));
    EXPECT_EQ(page()->property("sortOption").toString(), u"size");
    EXPECT_TRUE(item("sortOption_size")->property("checked").toBool());
    EXPECT_FALSE(item("sortOption_name")->property("checked").toBool());
    returnOn(itemIn("footprintScope", "disclosureToggle"));
    EXPECT_TRUE(item("footprintScope")->property("expanded").toBool());
    returnOn(QmlTestHarness::findItem(rowOf("residueRow", kinds.first()), u"residueTickBox"_qs));
    EXPECT_EQ(model()->selectedResidueCount(), 1);

    // The evidence opened from the keyboard closes with Escape, or with Return on "关闭", and gives
    // the focus back to the button that opened it.
    for (const Qt::Key closing : {Qt::Key_Escape, Qt::Key_Return}) {
        QQuickItem *opener = QmlTestHarness::findItem(rowOf("residueRow", kinds.last()), u"residueEvidenceButton"_qs);
        returnOn(opener);
        ASSERT_TRUE(waitForItem("evidenceCloseButton"));
        ASSERT_TRUE(waitUntilPopupSettled(item("evidenceCloseButton")));
        if (closing == Qt::Key_Return)
            item("evidenceCloseButton")->forceActiveFocus(Qt::TabFocusReason);
        press(closing);
        ASSERT_TRUE(waitUntilHidden("evidenceCloseButton"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == opener; }))
            << "the focus is on " << labelOf(focused()).toStdString();
    }
    // An ignore request made in the evidence asks for confirmation; cancelled with Escape, the
    // focus goes back to the button that opened the evidence.
    QQuickItem *opener = QmlTestHarness::findItem(rowOf("residueRow", kinds.last()), u"residueEvidenceButton"_qs);
    returnOn(opener);
    ASSERT_TRUE(waitForItem("ignoreCandidateButton"));
    ASSERT_TRUE(waitUntilPopupSettled(item("ignoreCandidateButton")));
    item("ignoreCandidateButton")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForItem("ignoreCancelButton"));
    ASSERT_TRUE(waitUntilPopupSettled(item("ignoreCancelButton")));
    EXPECT_FALSE(item("evidenceCloseButton") && item("evidenceCloseButton")->isVisible());
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilHidden("ignoreCancelButton"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == opener; }))
        << "the focus is on " << labelOf(focused()).toStdString();
    EXPECT_EQ(leftoverKinds(), kinds) << "a cancelled request ignores nothing";
    savePicture(u"uninstaller-keyboard-1-focus-back.png"_qs);

    // Return on the uninstall button opens the confirmation, which starts on "取消"; Escape closes it
    // and the focus comes back.
    returnOn(item("uninstallButton"));
    ASSERT_TRUE(waitForItem("confirmationCancel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("confirmationCancel")->hasActiveFocus(); }));
    press(Qt::Key_Return);
    EXPECT_EQ(sectionKey(), u"browser") << "Return never confirms an uninstall";
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilHidden("confirmationCancel"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == item("uninstallButton"); }))
        << "the focus is on " << labelOf(focused()).toStdString();
}

} // namespace
