#include "SpaceAnalysisWindowFixture.h"

#include "AccessibleTree.h"
#include "FileTreeBuilder.h"
#include "PrivateSessionBus.h"
#include "QmlTestHarness.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeViewModel.h"

#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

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
        AccessibleTree::activate();
        SpaceAnalysisWindowFixture::SetUp();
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
                   {u"空间清理子页面"_qs, QAccessible::PageTabList},
                   {u"空间分析，空间清理子页面"_qs, QAccessible::PageTab, spaceReadingSelected, "selected"},
                   {u"尚无分析结果"_qs, QAccessible::NoRole}});
    savePicture(u"e2e-space-access-1-before.png"_qs);

    chooseAndScan({u"下载"_qs, u"文稿"_qs});
    ASSERT_TRUE(waitForItem("capacitySection"));
    for (const char *explanation : {"capacityExplanation", "honestySection"}) {
        QQuickItem *header = QmlTestHarness::findItem(item(explanation), u"disclosureHeader"_qs);
        ASSERT_NE(header, nullptr) << explanation;
        clickInView(header);
    }
    expectReading("the overview, both explanations open",
                  {{u"容量分布"_qs, QAccessible::Heading},
                   {u"分析结果视图"_qs, QAccessible::Grouping},
                   {u"概览"_qs, QAccessible::RadioButton, spaceReadingChecked, "checked"},
                   {u"目录树"_qs, QAccessible::RadioButton, spaceReadingUnchecked, "unchecked"}});
    savePicture(u"e2e-space-access-2-overview.png"_qs);

    clickInView(item("segmentPicker_1"));
    ASSERT_TRUE(waitForItem("treeRow0"));
    expectReading("the tree",
                  {{u"目录树"_qs, QAccessible::Heading},
                   {u"目录树"_qs, QAccessible::RadioButton, spaceReadingChecked, "checked"},
                   {u"目录树"_qs, QAccessible::List}});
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
                   {u"快速查看 旅行.mov"_qs, QAccessible::Button}});
    savePicture(u"e2e-space-access-4-large-files.png"_qs);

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
}

TEST_F(SpaceAnalysisAccessibilityEndToEndTest, TheOwnFolderChooserReadsWholeTakesSeveralFoldersByCtrlClickAndGivesTheFocusBack)
{
    FileTreeBuilder(m_home.path()).directory(u"音乐"_qs);
    openSpaceAnalysisPage();
    QQuickItem *opener = item("chooseOtherDirectories");
    focusByKeyboard(opener);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForItem("folderChooserList"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popupHasSettled(item("folderChooserList")); }));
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

    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilHidden("folderChooserList"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == opener; }))
        << "the focus went to " << (focused() ? focused()->objectName().toStdString() : "nothing");
    EXPECT_TRUE(scopes()->selectedScopes().isEmpty());
}

} // namespace
