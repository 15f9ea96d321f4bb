#include "SpaceAnalysisWindowFixture.h"

#include "AccessibleTree.h"
#include "FileTreeBuilder.h"
#include "FocusScroller.h"
#include "PrivateSessionBus.h"
#include "QmlTestHarness.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeViewModel.h"
#include "SpaceAnalysisTrashViewModel.h"

#include <QAccessibleInterface>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// What the reader must find in one state of the page: a node by name and role, and the states that
// matter for it.
struct SpaceReading
{
    QString name;
    QAccessible::Role role;
    std::function<bool(const QAccessible::State &)> state = {};
    const char *stateMeaning = "";
};

bool spaceReadingChecked(const QAccessible::State &state) { return state.checked; }
bool spaceReadingUnchecked(const QAccessible::State &state) { return !state.checked; }
bool spaceReadingSelected(const QAccessible::State &state) { return state.selected; }
bool spaceReadingExpanded(const QAccessible::State &state)
{
    return state.expandable && state.expanded;
}
bool spaceReadingNotExpandable(const QAccessible::State &state)
{
    return !state.expandable && !state.expanded && !state.collapsed;
}

// The space-analysis page of the real window, read by a screen reader and walked with the keyboard,
// over a home with a 60 MiB film in Downloads and a report in Documents. The session bus is the
// test's own, with no desktop portal on it, so that the folder chooser is the application's own.
class SpaceAnalysisAccessibilityEndToEndTest : public SpaceAnalysisWindowFixture
{
protected:
    MireluneApp::PlatformServices platformServices() override
    {
        MireluneApp::PlatformServices services;
        services.sessionBus = [this] { return m_bus.connect(QStringLiteral("space-accessibility-e2e")); };
        return services;
    }

    void SetUp() override
    {
        SpaceAnalysisWindowFixture::SetUp();
        AccessibleTree::activate();
        FileTreeBuilder downloads(m_home.locations().downloadsDirectory());
        downloads.allocatedFile(QStringLiteral("影片/旅行.mov"), 60 * 1024 * 1024)
            .fileOfSize(QStringLiteral("影片/预告.mov"), 300'000);
        FileTreeBuilder(m_home.locations().documentsDirectory())
            .fileOfSize(QStringLiteral("报告/季度.pdf"), 80'000);
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    QQuickItem *focused() const { return window()->activeFocusItem(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(window(), key, modifiers); }
    // Gives `control` the focus as Tab would, its ring showing.
    void focusByKeyboard(QQuickItem *control)
    {
        ASSERT_NE(control, nullptr);
        scrollIntoView(control);
        control->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasActiveFocus());
    }

    // The window keeps every rule of the screen reader in this state, and reads as `expected`.
    void expectReading(const char *state, std::initializer_list<SpaceReading> expected)
    {
        QList<AccessibleNode> nodes;
        const bool allFound = QTest::qWaitFor([&] {
            nodes = AccessibleTree::collect(window()->contentItem());
            return std::ranges::all_of(expected, [&](const SpaceReading &reading) {
                return AccessibleTree::find(nodes, reading.name, reading.role) != nullptr;
            });
        });
        Q_UNUSED(allFound); // what is missing is named below
        const QStringList problems = AccessibleTree::problems(window()->contentItem());
        EXPECT_TRUE(problems.isEmpty()) << state << ":\n" << problems.join(u'\n').toStdString();
        for (const SpaceReading &reading : expected) {
            const AccessibleNode *node = AccessibleTree::find(nodes, reading.name, reading.role);
            if (!node) {
                ADD_FAILURE() << state << ": no " << reading.name.toStdString() << " of role " << int(reading.role);
                continue;
            }
            if (reading.state) {
                EXPECT_TRUE(reading.state(node->state))
                    << state << ": " << reading.name.toStdString() << " is not " << reading.stateMeaning;
            }
        }
    }

    void chooseAndScan(std::initializer_list<QString> folders)
    {
        for (const QString &folder : folders)
            clickInView(commonScope(folder));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scopes()->selectedScopes().size() == qsizetype(folders.size()); }));
        scanChosenFolders();
    }

    PrivateSessionBus m_bus;
};

TEST_F(SpaceAnalysisAccessibilityEndToEndTest, EveryStateOfThePageReadsWholeBeforeAndAfterAScan)
{
    openSpaceAnalysisPage();
    ASSERT_TRUE(waitForItem("resultEmptyState"));
    expectReading("before a scan",
                  {{u"空间分析"_qs, QAccessible::Heading},
                   {u"选择范围"_qs, QAccessible::Heading},
                   {u"已选择，将纳入后续空间分析"_qs, QAccessible::Heading},
                   {u"空间分析，空间清理子页面"_qs, QAccessible::PageTab, spaceReadingSelected, "selected"},
                   {u"尚无分析结果"_qs, QAccessible::NoRole}});
    savePicture(u"e2e-space-access-1-before.png"_qs);

    chooseAndScan({u"下载"_qs, u"文稿"_qs});
    ASSERT_TRUE(waitForItem("capacitySection"));
    // Each opening grows the page under the next press: every press waits for the page to settle.
    for (const char *explanation : {"capacityExplanation", "honestySection"}) {
        QQuickItem *header = QmlTestHarness::findItem(item(explanation), u"disclosureHeader"_qs);
        ASSERT_NE(header, nullptr) << explanation;
        ASSERT_TRUE(waitUntilSettled());
        clickInView(header);
        ASSERT_TRUE(QTest::qWaitFor([&] { return header->property("expanded").toBool(); })) << explanation;
    }
    // Both cards above the result open their details; the diagnosis opens its first category too.
    for (const char *card : {"spaceAnalysisDiagnosisView", "spaceAnalysisChangeView"}) {
        QQuickItem *toggle = itemIn(card, "detailToggle");
        ASSERT_NE(toggle, nullptr) << card;
        ASSERT_TRUE(waitUntilSettled());
        clickInView(toggle);
        ASSERT_TRUE(QTest::qWaitFor([&] { return toggle->property("expanded").toBool(); })) << card;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemIn("spaceAnalysisDiagnosisView", "disclosureHeader") != nullptr; }));
    ASSERT_TRUE(waitUntilSettled());
    clickInView(itemIn("spaceAnalysisDiagnosisView", "disclosureHeader"));
    expectReading("the overview, both explanations open",
                  {{u"容量分布"_qs, QAccessible::Heading},
                   {u"分析结果视图"_qs, QAccessible::Grouping},
                   {u"概览"_qs, QAccessible::RadioButton, spaceReadingChecked, "checked"},
                   {u"目录树"_qs, QAccessible::RadioButton, spaceReadingUnchecked, "unchecked"}});
    scrollIntoView(item("capacityExplanation"));
    savePicture(u"e2e-space-access-2-overview.png"_qs);

    clickInView(item("segmentPicker_1"));
    ASSERT_TRUE(waitForItem("treeRow0"));
    expectReading("the tree", {{u"目录树"_qs, QAccessible::Heading},
                               {u"目录树"_qs, QAccessible::RadioButton, spaceReadingChecked, "checked"},
                               {u"目录树列表"_qs, QAccessible::Tree},
                               {u"目录 下载"_qs, QAccessible::TreeItem, spaceReadingExpanded, "expanded"},
                               {u"目录 影片"_qs, QAccessible::TreeItem, spaceReadingNotExpandable,
                                "without anything to expand"}});
    // Each row says its level: the scanned folder at the top, the folder in it one below.
    {
        const QList<AccessibleNode> nodes = AccessibleTree::collect(window()->contentItem());
        const AccessibleNode *scope = AccessibleTree::find(nodes, u"目录 下载"_qs, QAccessible::TreeItem);
        const AccessibleNode *inside = AccessibleTree::find(nodes, u"目录 影片"_qs, QAccessible::TreeItem);
        ASSERT_TRUE(scope && inside);
        EXPECT_TRUE(scope->description.endsWith(u"，第 0 层"_qs)) << scope->description.toStdString();
        EXPECT_TRUE(inside->description.endsWith(u"，第 1 层"_qs)) << inside->description.toStdString();
    }
    savePicture(u"e2e-space-access-3-tree.png"_qs);

    clickInView(item("segmentPicker_2"));
    results()->setLargeFileMinimumBytes(52'428'800);
    ASSERT_TRUE(waitForItem("largeFileRow0"));
    ASSERT_TRUE(waitForItem("trashItemRow0"));
    expectReading("the large files",
                  {{u"大文件"_qs, QAccessible::Heading},
                   {u"大文件排序键"_qs, QAccessible::Grouping},
                   {u"大小"_qs, QAccessible::RadioButton, spaceReadingChecked, "checked"},
                   {u"升序"_qs, QAccessible::RadioButton, spaceReadingUnchecked, "unchecked"},
                   {u"手动处理"_qs, QAccessible::Heading},
                   {u"快速预览 旅行.mov"_qs, QAccessible::Button}});
    savePicture(u"e2e-space-access-4-large-files.png"_qs);

    // With no file manager on the bus, showing the file fails; the reason is read as an alert.
    clickInView(itemIn("trashItemRow0", "trashItemReveal"));
    ASSERT_TRUE(waitForItem("trashFileActionNotice"));
    const QString notice = item("trashFileActionNotice")->property("text").toString();
    EXPECT_TRUE(notice.contains(u"没有文件管理器响应"_qs)) << notice.toStdString();
    expectReading("the failed reveal", {{notice, QAccessible::AlertMessage}});

    // The preview opened from the keyboard reads as a dialog; closing it gives the focus back.
    QQuickItem *eye = itemIn("trashItemRow0", "trashItemPreview");
    focusByKeyboard(eye);
    press(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QList<AccessibleNode> nodes = AccessibleTree::collect(window()->contentItem());
        return AccessibleTree::find(nodes, u"预览：旅行.mov"_qs, QAccessible::Dialog) != nullptr;
    })) << "the preview is not read as a dialog";
    expectReading("the preview", {{u"预览：旅行.mov"_qs, QAccessible::Dialog}});
    savePicture(u"e2e-space-access-5-preview.png"_qs);
    press(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == eye; }))
        << "the focus went to " << (focused() ? focused()->objectName().toStdString() : "nothing");

    // Opened and closed with the mouse after the start button was clicked, the focus comes back to
    // the eye button too, not to the start button.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        window()->update();
        return shownItem("filePreviewPane") == nullptr;
    }));
    item("startScan")->forceActiveFocus(Qt::MouseFocusReason);
    clickInView(eye);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownItem("filePreviewClose") != nullptr; }));
    ASSERT_TRUE(waitUntilPopupSettled(shownItem("filePreviewClose")));
    click(shownItem("filePreviewClose"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        window()->update();
        return shownItem("filePreviewClose") == nullptr;
    }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == eye; }))
        << "the focus went to " << (focused() ? focused()->objectName().toStdString() : "nothing");

    // The manual panel's row reads what it shows: the file, where it lies, the scope it came from and
    // its size, so that what 移入废纸篓 will move can be heard.
    const QString film = m_home.locations().downloadsDirectory() + u"/影片/旅行.mov";
    {
        const QList<AccessibleNode> nodes = AccessibleTree::collect(window()->contentItem());
        const AccessibleNode *row = AccessibleTree::find(nodes, u"旅行.mov"_qs, QAccessible::ListItem);
        ASSERT_NE(row, nullptr);
        for (const QString &words :
             QStringList{film, u"来源范围 "_qs + m_home.locations().downloadsDirectory(), u"MB"_qs})
            EXPECT_TRUE(row->description.contains(words)) << row->description.toStdString();
    }
    // After a move the receipt's item reads its outcome once.
    clickInView(itemIn("trashItemRow0", "trashItemTick"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash()->selection().size() == 1; }));
    clickInView(item("trashExecuteButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return trash()->phaseId() == u"finished"; }, 60000));
    ASSERT_TRUE(waitForItem("trashReceiptSection"));
    ASSERT_TRUE(waitUntilSettled());
    scrollIntoView(item("trashReceiptSection"));
    expectReading("the receipt", {{u"执行收据项目"_qs, QAccessible::List},
                                  {u"收据项目 旅行.mov"_qs, QAccessible::ListItem},
                                  {u"手动处理能力说明"_qs, QAccessible::StaticText}});
    const QList<AccessibleNode> nodes = AccessibleTree::collect(window()->contentItem());
    const AccessibleNode *receipt =
        AccessibleTree::find(nodes, u"收据项目 旅行.mov"_qs, QAccessible::ListItem);
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->description.count(u"已移入废纸篓"_qs), 1) << receipt->description.toStdString();
    savePicture(u"e2e-space-access-6-receipt.png"_qs);
}

TEST_F(SpaceAnalysisAccessibilityEndToEndTest, TheOwnFolderChooserReadsWholeTakesSeveralFoldersByCtrlClickAndGivesTheFocusBack)
{
    FileTreeBuilder(m_home.path()).directory(u"音乐"_qs);
    openSpaceAnalysisPage();
    QQuickItem *opener = item("chooseOtherDirectories");
    focusByKeyboard(opener);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForItem("folderChooserList"));
    ASSERT_TRUE(waitUntilPopupSettled(item("folderChooserList")));
    const auto rowNamed = [&](const QString &name) -> QQuickItem * {
        for (int index = 0; QQuickItem *row = item(u"folderChooserRow%1"_qs.arg(index)); ++index) {
            if (row->property("modelData").toMap().value(u"name"_qs).toString() == name)
                return row;
        }
        return nullptr;
    };
    const QString downloads = QFileInfo(m_home.locations().downloadsDirectory()).fileName();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowNamed(downloads) && rowNamed(u"音乐"_qs); }));
    expectReading("the folder chooser",
                  {{u"选择空间分析范围"_qs, QAccessible::Dialog},
                   {u"上一级"_qs, QAccessible::Button},
                   {u"个人文件夹"_qs, QAccessible::Button},
                   {u"路径"_qs, QAccessible::EditableText},
                   {downloads, QAccessible::ListItem},
                   {u"音乐"_qs, QAccessible::ListItem}});

    // The chooser takes several folders: Ctrl+click adds a folder to the choice and takes it out again.
    const auto ctrlClick = [&](QQuickItem *row) {
        ASSERT_NE(row, nullptr);
        const QPointF centre = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::ControlModifier, centre.toPoint());
    };
    const auto summary = [&] { return item("folderChooserSelection")->property("text").toString(); };
    ctrlClick(rowNamed(downloads));
    ctrlClick(rowNamed(u"音乐"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return summary() == u"已勾选 2 个目录"; })) << summary().toStdString();
    expectReading("two folders ticked",
                  {{downloads, QAccessible::ListItem, spaceReadingSelected, "selected"},
                   {u"音乐"_qs, QAccessible::ListItem, spaceReadingSelected, "selected"}});
    savePicture(u"e2e-space-access-6-folder-chooser.png"_qs);
    ctrlClick(rowNamed(downloads));
    ASSERT_TRUE(QTest::qWaitFor([&] { return summary() == u"已勾选 1 个目录"; })) << summary().toStdString();

    // The path bar's text stands out from its field.
    QQuickItem *path = item("folderChooserPath");
    const QImage picture = window()->grabWindow();
    const QRectF field = path->mapRectToScene(QRectF(0, 0, path->width(), path->height()));
    const qreal ratio = picture.devicePixelRatio();
    int light = 0;
    int dark = 0;
    for (int y = int(field.top() * ratio) + 4; y < int(field.bottom() * ratio) - 4; ++y) {
        for (int x = int(field.left() * ratio) + 4; x < int(field.right() * ratio) - 4; ++x) {
            const int value = qGray(picture.pixel(x, y));
            light += value > 170;
            dark += value < 80;
        }
    }
    EXPECT_GT(light, 30) << "no text drawn in the path bar";
    EXPECT_GT(dark, light) << "the path bar's field is not darker than its text";

    // From the keyboard: entering the list focuses a row, Space ticks it, Return opens it.
    item("folderChooserList")->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem *row = focused();
    ASSERT_TRUE(row && row->objectName().startsWith(u"folderChooserRow"))
        << (row ? row->objectName().toStdString() : "nothing focused");
    const bool wasTicked = row->property("selected").toBool();
    press(Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return row->property("selected").toBool() != wasTicked; }));
    EXPECT_EQ(focused(), row) << "ticking took the focus from the row";
    const QString opened = row->property("modelData").toMap().value(u"path"_qs).toString();
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("folderChooserPath")->property("text").toString() == opened; }))
        << item("folderChooserPath")->property("text").toString().toStdString();

    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilHidden("folderChooserList"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == opener; }))
        << "the focus went to " << (focused() ? focused()->objectName().toStdString() : "nothing");
    EXPECT_TRUE(scopes()->selectedScopes().isEmpty());
}

// The focused control by its name, after the name of the row it lies in.
QString spaceStopLabel(const QQuickItem *control)
{
    if (!control)
        return QStringLiteral("(nothing)");
    for (const QQuickItem *row = control->parentItem(); row; row = row->parentItem()) {
        if (row->objectName().startsWith(u"scopeRow") || row->objectName().startsWith(u"trashItemRow") ||
            row->objectName().startsWith(u"treeRow"))
            return row->objectName() + u'/' + control->objectName();
    }
    return control->objectName();
}

TEST_F(SpaceAnalysisAccessibilityEndToEndTest, TabWalksThePageInReadingOrderAndReturnPressesWhatHasTheFocus)
{
    openSpaceAnalysisPage();
    chooseAndScan({u"下载"_qs});
    ASSERT_TRUE(waitForItem("segmentPicker_0"));

    // Tab goes through both columns, the scope column first, each top to bottom, and shows each stop.
    item("sectionRow-overview")->forceActiveFocus(Qt::TabFocusReason);
    const QStringList stops =
        tabRound({u"sectionRow-overview"_qs}, 120, spaceStopLabel, [](QQuickItem *stop, const QString &label) {
            EXPECT_TRUE(FocusScroller::isInView(stop)) << label.toStdString() << " is scrolled out of view";
        });
    // The page tabs and the result views are option groups: one stop each, on the one shown.
    const QStringList inOrder{u"sectionRow-overview"_qs, u"operationHistoryEntry"_qs, u"pageSwitch_spaceAnalysis"_qs,
                              u"commonScope_0"_qs,             u"commonScope_1"_qs,
                              u"commonScope_2"_qs,             u"commonScope_3"_qs,
                              u"chooseOtherDirectories"_qs,    u"clearAllScopes"_qs,
                              u"startScan"_qs,                 u"clearResult"_qs,
                              u"segmentPicker_0"_qs};
    for (const char *unchosen : {"pageSwitch_cleanableItems", "segmentPicker_1", "segmentPicker_2"})
        EXPECT_FALSE(stops.contains(QString::fromLatin1(unchosen))) << unchosen << " is a Tab stop of its own";
    qsizetype previous = -1;
    for (const QString &expected : inOrder) {
        const qsizetype at = stops.indexOf(expected);
        EXPECT_GT(at, previous) << expected.toStdString() << " out of order in: " << stops.join(u", ").toStdString();
        previous = std::max(previous, at);
    }

    // Return presses the focused option: the tree shows, a folder closes, the sort order changes.
    focusByKeyboard(item("segmentPicker_1"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForItem("treeSection")) << "Return did not pick the tree";
    ASSERT_TRUE(waitForItem("treeRow0"));
    const QString rowsBefore = item("treeHeaderCount")->property("text").toString();
    focusByKeyboard(item("treeRow0"));
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("treeHeaderCount")->property("text").toString() != rowsBefore; }))
        << "Return did not close the first folder";
    EXPECT_EQ(results()->phaseId(), u"finished"_qs) << "Return started a scan";

    focusByKeyboard(item("segmentPicker_2"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(waitForItem("largeFileSection")) << "Enter did not pick the large files";
    QQuickItem *byName = item("sortKeyPicker_2");
    ASSERT_NE(byName, nullptr);
    const QString name = byName->property("modelData").toMap().value(u"value"_qs).toString();
    ASSERT_NE(results()->sortKeyId(), name);
    focusByKeyboard(byName);
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return results()->sortKeyId() == name; })) << results()->sortKeyId().toStdString();
    focusByKeyboard(item("sortDirectionPicker_1"));
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return results()->sortAscending(); }));
    EXPECT_EQ(results()->phaseId(), u"finished"_qs) << "Return started a scan";

    // On a common folder Return adds that folder (here refused as chosen already), not a scan.
    focusByKeyboard(commonScope(u"下载"_qs));
    const quint64 refusals = scopes()->feedbackRevision();
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scopes()->feedbackRevision() == refusals + 1; }));
    EXPECT_EQ(results()->phaseId(), u"finished"_qs) << "Return started a scan";

    // The preview's own close button, pressed with Return, gives the focus back to the eye button.
    results()->setLargeFileMinimumBytes(52'428'800);
    ASSERT_TRUE(waitForItem("trashItemRow0"));
    QQuickItem *eye = itemIn("trashItemRow0", "trashItemPreview");
    focusByKeyboard(eye);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownItem("filePreviewClose") != nullptr; }));
    ASSERT_TRUE(waitUntilPopupSettled(shownItem("filePreviewClose")));
    shownItem("filePreviewClose")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        window()->update();
        return shownItem("filePreviewClose") == nullptr;
    }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == eye; }))
        << "the focus went to " << spaceStopLabel(focused()).toStdString();

    // Return on the scan button starts a scan, which disables the button while it runs: the keyboard
    // goes on to the nearest control of the page rather than nowhere.
    focusByKeyboard(item("startScan"));
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem *now = focused();
        return now && now->isVisible() && now->activeFocusOnTab() && item("detailLoader")->isAncestorOf(now);
    })) << "after Return started a scan the focus is on " << spaceStopLabel(focused()).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results()->phaseId() == u"finished"_qs; }, 30000));
}

// The row of the tree that shows the folder `name`, once the list has built it.
QQuickItem *spaceTreeRowNamed(QQuickItem *list, const QString &name)
{
    QList<QQuickItem *> pending{list};
    while (!pending.isEmpty()) {
        QQuickItem *current = pending.takeFirst();
        if (current->objectName().startsWith(u"treeRow") && current->property("displayName").toString() == name &&
            current->isVisible())
            return current;
        pending.append(current->childItems());
    }
    return nullptr;
}

TEST_F(SpaceAnalysisAccessibilityEndToEndTest, TheDeepestRowOfASeventyLevelTreeDrawsItsName)
{
    QStringList chain;
    for (int level = 1; level <= 70; ++level)
        chain.append(u"层%1"_qs.arg(level, 2, 10, QLatin1Char('0')));
    FileTreeBuilder(m_home.locations().desktopDirectory()).fileOfSize(chain.join(u'/') + u"/底.txt", 4'000);
    openSpaceAnalysisPage();
    chooseAndScan({u"桌面"_qs});
    clickInView(item("segmentPicker_1"));
    ASSERT_TRUE(waitForItem("expandAllButton"));
    clickInView(item("expandAllButton"));
    // The scan lists 64 levels below the folder and reports the 65th as unreadable without
    // entering it: the root and 65 folders are rows.
    QQuickItem *list = item("treeList");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() == 66; }))
        << list->property("count").toInt();
    // The rows the list makes and keeps around its view follow where it stands while the expansion
    // lays them out: it goes to its end once they are in place.
    ASSERT_TRUE(waitUntilSettled());
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    scrollIntoView(list);
    QQuickItem *row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = spaceTreeRowNamed(list, u"层65"_qs)) != nullptr; }));
    const QRectF inWindow(0, 0, window()->width(), window()->height());
    ASSERT_TRUE(QTest::qWaitFor([&] {
        scrollIntoView(list);
        return inWindow.contains(row->mapRectToScene(QRectF(0, 0, row->width(), row->height())));
    })) << "the deepest row cannot be scrolled into the window";

    QQuickItem *name = QmlTestHarness::findItem(row, u"treeRowName"_qs);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    EXPECT_GT(name->width(), 0);
    const QRectF nameRect = name->mapRectToScene(QRectF(0, 0, name->width(), name->height()));
    const QRectF rowRect = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
    const QRectF listRect = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    EXPECT_TRUE(rowRect.contains(nameRect)) << "the name lies outside its row";
    EXPECT_TRUE(listRect.contains(nameRect)) << "the name lies outside the list";
    // The depth the indentation no longer shows is told on screen and to the screen reader.
    QQuickItem *depth = QmlTestHarness::findItem(row, u"treeRowDepth"_qs);
    ASSERT_NE(depth, nullptr);
    EXPECT_TRUE(depth->isVisible());
    EXPECT_EQ(depth->property("text").toString(), u"第 65 层");
    QAccessibleInterface *reading = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->text(QAccessible::Name), u"目录 层65");
    EXPECT_TRUE(reading->text(QAccessible::Description).endsWith(u"，第 65 层")) << reading->text(QAccessible::Description).toStdString();

    // The picture has the name's light text where the name lies.
    savePicture(u"e2e-space-access-7-deep-tree.png"_qs);
    const QImage picture = window()->grabWindow();
    const qreal ratio = picture.devicePixelRatio();
    const QRect inPicture((nameRect.topLeft() * ratio).toPoint(), (nameRect.size() * ratio).toSize());
    int textPixels = 0;
    for (int y = inPicture.top(); y <= inPicture.bottom(); ++y) {
        for (int x = inPicture.left(); x <= inPicture.right(); ++x)
            textPixels += qGray(picture.pixel(x, y)) > 170;
    }
    EXPECT_GT(textPixels, 20) << "nothing drawn where the name lies";
}

} // namespace
