/*
 * Takes the main window through one cleanup from start to finish, and at its stops compares what
 * assistive technology would read with a list of expected names, roles, states and descriptions.
 * The stops form a single path: introduction, review sheet with its dialogs, results,
 * confirmation, completion and history. Each step works on what the earlier ones left, so a tick
 * set in the review sheet is read again in the results, and the confirmed cleanup supplies the
 * record that the history shows. Steps that open a dialog wait for it to appear and settle before
 * reading it, and wait for it to close before going on.
 */
#include "ApplicationWindowFixture.h"

#include "AccessibleTree.h"
#include "CleanupViewModel.h"
#include "QmlTestHarness.h"
#include "ScreenReaderExpectation.h"

#include <QAccessibleInterface>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every state of the screens the application builds today, read as a screen reader reads them.
class ScreenAccessibilityEndToEndTest : public ApplicationWindowFixture
{
protected:
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        // Assistive technology arrives once the application has put its accessibility in place.
        AccessibleTree::activate();
    }

    // The numbers after a role are ticked, mixed and disabled, in that order: 1, 0, 0 is a ticked
    // box, 0, 1, 0 a partly ticked one, and a final 1 a button that cannot be pressed yet. -1
    // stands where the test makes no claim, as for the ticked state of a button. The text after
    // them is the description, used here for what a dialog says below its title.
    void expectScreen(const char *state, std::initializer_list<ScreenReaderExpectation> expectations)
    {
        expectReadableScreen(window(), state, expectations);
    }
    // The popup is reached through a property of the cleanup view and handed back as a plain
    // QObject, which is enough to read its title and message. Null when the property holds no
    // object.
    QObject *pagePopup(const char *property) const
    {
        return item("cleanupView")->property(property).value<QObject *>();
    }
    void waitUntilClosed(const char *name) { ASSERT_TRUE(waitUntilHidden(name)) << name; }
};

// The names of the texts a screen reader reaches below `iface`, walking its children.
void screenAccessibilityTextsBelow(QAccessibleInterface *iface, QStringList &texts)
{
    // Depth first, a child before its own children, so the names come out in tree order. An
    // invisible text is left out, but the walk still goes on below it.
    for (int index = 0; index < iface->childCount(); ++index) {
        QAccessibleInterface *child = iface->child(index);
        if (!child)
            continue;
        // Only static texts count. The tick box in a candidate row has another role, so the file
        // name it carries does not join the list.
        if (child->role() == QAccessible::StaticText && !child->state().invisible)
            texts.append(child->text(QAccessible::Name));
        screenAccessibilityTextsBelow(child, texts);
    }
}

using ScreenAccessibilityRole = QAccessible::Role;

TEST_F(ScreenAccessibilityEndToEndTest, EveryScreenStateReadsWithRolesNamesStatesAndNamedDialogs)
{
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("startScanButton"));
    expectScreen("introduction", {{u"开始扫描"_qs, ScreenAccessibilityRole::PushButton, -1, -1, 0},
                                  {u"查看扫描范围"_qs, ScreenAccessibilityRole::PushButton},
                                  {u"空间清理，项目与分析"_qs, ScreenAccessibilityRole::PushButton}});

    scanToResults();
    // One whole location ticked, one in part: its box reads mixed.
    click(itemIn("resultRow1", "resultTickBox"));
    // Ticking a single candidate in this location leaves index.cache unticked, which is what makes
    // the location's box mixed once the sheet is closed.
    click(itemIn("resultRow0", "resultReview"));
    ASSERT_TRUE(waitForItem("candidateList"));
    ASSERT_TRUE(waitUntilPopupSettled(item("candidateList")));
    click(checkBoxOfCandidate(m_caches->path(QStringLiteral("com.example.viewer/thumbnails.db"))));
    expectScreen("review sheet",
                 {{u"用户与应用缓存"_qs, ScreenAccessibilityRole::Dialog, -1, -1, -1,
                   u"高亮用于查看证据，勾选才会进入清理确认；两者互不改变。"_qs},
                  {u"可清理项目候选列表"_qs, ScreenAccessibilityRole::List},
                  {u"勾选此候选用于清理：thumbnails.db"_qs, ScreenAccessibilityRole::CheckBox, 1, 0, 0},
                  {u"勾选此候选用于清理：index.cache"_qs, ScreenAccessibilityRole::CheckBox, 0, 0, 0},
                  {u"清除本类别全部清理选择"_qs, ScreenAccessibilityRole::PushButton, -1, -1, 0},
                  {u"快速预览当前候选"_qs, ScreenAccessibilityRole::PushButton, -1, -1, 1},
                  {u"在文件管理器中显示当前候选"_qs, ScreenAccessibilityRole::PushButton, -1, -1, 1},
                  {u"搜索候选文件完整路径"_qs, ScreenAccessibilityRole::EditableText}});
    // A candidate row is a selectable list item with no name of its own: its tick box, named by the
    // file name, then its full path and size, each read once.
    const QString thumbnails = m_caches->path(QStringLiteral("com.example.viewer/thumbnails.db"));
    // The row has no name to search for, so it is reached upwards from its tick box.
    QAccessibleInterface *row =
        QAccessible::queryAccessibleInterface(checkBoxOfCandidate(thumbnails))->parent();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_TRUE(row->text(QAccessible::Name).isEmpty()) << row->text(QAccessible::Name).toStdString();
    QStringList rowTexts;
    screenAccessibilityTextsBelow(row, rowTexts);
    // Taken from the row itself, so the expected text follows however the size is formatted. A
    // missing property would give an empty string, hence the check before comparing.
    const QString sizeText = qobject_cast<QQuickItem *>(row->object())->property("sizeText").toString();
    ASSERT_FALSE(sizeText.isEmpty());
    // Compares the whole list, order included: path then size passes, while a file name read as a
    // third text or a path read twice fails.
    EXPECT_EQ(rowTexts, QStringList({thumbnails, sizeText}));
    // The path is already read as a text of the row; as the box's description too it would be
    // heard twice.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(checkBoxOfCandidate(thumbnails))->text(QAccessible::Description),
              QString());

    // With a highlight, the actions are offered; the ignore dialog and the preview say what they are.
    click(QmlTestHarness::findItem(item("candidateList"), QStringLiteral("candidateSize")));
    // The review sheet above expected this button disabled with nothing highlighted; the click on
    // a row's size is what enables it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("previewButton")->isEnabled(); }));
    click(item("ignoreMenuButton"));
    ASSERT_TRUE(waitForItem("ignoreCandidateItem"));
    ASSERT_TRUE(waitUntilPopupSettled(item("ignoreCandidateItem")));
    click(item("ignoreCandidateItem"));
    ASSERT_TRUE(waitForItem("ignoreDialogMessage"));
    ASSERT_TRUE(waitUntilPopupSettled(item("ignoreDialogMessage")));
    const QString ignoreMessage = item("ignoreDialogMessage")->property("text").toString();
    expectScreen("ignore dialog",
                 {{u"仅忽略这个清理候选？"_qs, ScreenAccessibilityRole::Dialog, -1, -1, -1, ignoreMessage},
                  {u"快速预览当前候选"_qs, ScreenAccessibilityRole::PushButton, -1, -1, 0}});
    savePicture(QStringLiteral("accessibility-1-ignore-dialog.png"));
    // Escape leaves the dialog without confirming, so the highlighted candidate is still there to
    // be previewed next.
    QTest::keyClick(window(), Qt::Key_Escape);
    waitUntilClosed("ignoreDialogMessage");

    click(item("previewButton"));
    ASSERT_TRUE(waitForItem("filePreviewPane"));
    ASSERT_TRUE(waitUntilPopupSettled(item("filePreviewPane")));
    // The highlight went to whichever row the search found first, so the file's name is read from
    // the pane. It also builds the path of the file changed below.
    const QString previewed = item("filePreviewName")->property("text").toString();
    expectScreen("preview", {{u"预览：" + previewed, ScreenAccessibilityRole::Dialog}});
    savePicture(QStringLiteral("accessibility-2-preview.png"));
    QTest::keyClick(window(), Qt::Key_Escape);
    waitUntilClosed("filePreviewPane");
    EXPECT_TRUE(item("candidateList")->isVisible()) << "Escape closes the preview only";

    // A file changed since the scan is refused with an alert, named by its title.
    QFile changed(m_caches->path(QStringLiteral("com.example.viewer/") + previewed));
    // Appending keeps the old content and makes the file seven bytes longer than it was when
    // scanned.
    ASSERT_TRUE(changed.open(QIODevice::Append));
    changed.write("changed");
    // Closing writes out the buffered bytes, so the change is on disk before the preview is asked
    // for again.
    changed.close();
    click(item("previewButton"));
    ASSERT_TRUE(waitForItem("alertMessage"));
    ASSERT_TRUE(waitUntilPopupSettled(item("alertMessage")));
    expectScreen("file alert",
                 {{item("alertTitle")->property("text").toString(), ScreenAccessibilityRole::Dialog, -1, -1,
                   -1, item("alertMessage")->property("text").toString()}});
    savePicture(QStringLiteral("accessibility-3-file-alert.png"));
    QTest::keyClick(window(), Qt::Key_Escape);
    waitUntilClosed("alertMessage");
    click(item("doneButton"));
    waitUntilClosed("candidateList");

    // The three boxes cover the three states: wholly ticked, partly ticked and untouched. The name
    // changes with them: only the wholly ticked box offers to cancel the selection, the mixed one
    // still offers to select.
    expectScreen("results", {{u"取消选择 用户日志"_qs, ScreenAccessibilityRole::CheckBox, 1, 0, 0},
                             {u"选择 用户与应用缓存"_qs, ScreenAccessibilityRole::CheckBox, 0, 1, 0},
                             {u"选择 崩溃报告"_qs, ScreenAccessibilityRole::CheckBox, 0, 0, 0},
                             {u"逐项复核：用户与应用缓存"_qs, ScreenAccessibilityRole::PushButton, -1, -1, 0},
                             {u"查看详情：下载的安装包"_qs, ScreenAccessibilityRole::PushButton},
                             {u"导出磁盘清理计划"_qs, ScreenAccessibilityRole::PushButton, -1, -1, 0}});

    QQuickItem *move = item("moveToTrashButton");
    reveal(move);
    click(move);
    ASSERT_TRUE(waitForItem("confirmationMessage"));
    ASSERT_TRUE(waitUntilPopupSettled(item("confirmationMessage")));
    // Title and message come from the popup object, so the dialog's accessible name and
    // description are held against its own wording.
    QObject *confirmation = pagePopup("confirmation");
    expectScreen("cleanup confirmation",
                 {{confirmation->property("title").toString(), ScreenAccessibilityRole::Dialog, -1, -1, -1,
                   confirmation->property("message").toString()}});
    savePicture(QStringLiteral("accessibility-4-confirmation.png"));
    click(item("confirmationMoveToTrash"));
    waitUntilClosed("confirmationMessage");
    // The cleanup really runs here, hence the long limit; on failure the page it stopped at is
    // printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageKey() == u"completion"; }, 30000))
        << pageKey().toStdString();
    ASSERT_TRUE(waitForItem("cleanupCompletionCard"));
    expectScreen("completion", {{u"收据信息"_qs, ScreenAccessibilityRole::PushButton}});

    click(item("operationHistoryEntry"));
    ASSERT_TRUE(waitForItem("recordRow"));
    // The count of one is the cleanup confirmed above, so another cleanup earlier in this test
    // would change the list's name.
    expectScreen("history", {{u"操作记录列表，共 1 条"_qs, ScreenAccessibilityRole::List},
                             {u"操作记录，清理与卸载只读记录"_qs, ScreenAccessibilityRole::PushButton},
                             {u"清空历史"_qs, ScreenAccessibilityRole::PushButton, -1, -1, 0}});
    click(item("clearHistoryButton"));
    ASSERT_TRUE(waitForItem("clearDialogTitle"));
    ASSERT_TRUE(waitUntilPopupSettled(item("clearDialogTitle")));
    expectScreen(
        "clear history dialog",
        {{u"清空全部操作记录？"_qs, ScreenAccessibilityRole::Dialog, -1, -1, -1,
          u"此操作只删除 Mire Lune 本机保存的历史摘要与只读详情，不会移动或删除废纸篓中的文件。取消或按 Escape 不会改变任何记录。"_qs}});
    savePicture(QStringLiteral("accessibility-5-clear-history.png"));
    // Leaves by Escape, so clearing is never confirmed; only the dialog's reading and its closing
    // are checked.
    QTest::keyClick(window(), Qt::Key_Escape);
    waitUntilClosed("clearDialogTitle");
}

} // namespace
