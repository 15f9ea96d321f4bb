#include "OperationPlanSaveResult.h"

#include "AccessibleTree.h"
#include "ControlAccessibleInterface.h"
#include "FakeFileChooserPortal.h"
#include "FileContents.h"
#include "FileTreeBuilder.h"
#include "PrivateSessionBus.h"
#include "QmlTestHarness.h"
#include "ReturnKeyPress.h"
#include "SettledPicture.h"
#include "TemporaryHome.h"
#include "TextAccessibility.h"
#include "WidgetScreenSupport.h"

#include <QAccessible>
#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString exportedPlan = QStringLiteral("Mire Lune 操作计划\n第 1 项：/tmp/缓存 %1.bin\n");
const QString reviewMessage = QStringLiteral("只读审阅文件，不构成执行授权。");

// The plan export's save panel in a window that has the keyboard focus, with accessibility on as for
// a screen reader, over a fresh home. The desktop portal is asked on the connection `portalConnection`
// (none there unless the test puts its double on that bus).
class PlanExportScreen
{
public:
    explicit PlanExportScreen(const QString &portalConnection)
    {
        ControlAccessibleInterface::install();
        ReturnKeyPress::install();
        TextAccessibility::install();
        m_ui = m_harness.create("import QtQuick\nimport Mirelune.Cleanup.Widgets\nOperationPlanExportUI { "
                                "anchors.fill: parent }\n",
                                {{QStringLiteral("portalConnection"), portalConnection}}, QSize(900, 640));
        EXPECT_TRUE(m_ui);
        m_harness.window()->setColor(QColor::fromRgbF(0.025f, 0.035f, 0.09f));
        m_harness.window()->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_harness.window()));
        AccessibleTree::activate();
        finished = std::make_unique<QSignalSpy>(m_ui, SIGNAL(saveFinished(QVariant)));
    }
    ~PlanExportScreen()
    {
        EXPECT_TRUE(m_harness.warnings().isEmpty()) << m_harness.warnings().join(u'\n').toStdString();
    }

    QQuickWindow *window() const { return m_harness.window(); }
    QQuickItem *item(const QString &name) const
    {
        return QmlTestHarness::findItem(window()->contentItem(), name);
    }
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    // Shows a new panel for the plan; the panel object.
    QObject *present(const QString &suggestedFilename) const
    {
        QVariant panel;
        EXPECT_TRUE(QMetaObject::invokeMethod(m_ui, "presentSavePanel", Q_RETURN_ARG(QVariant, panel),
                                              Q_ARG(QVariant, exportedPlan),
                                              Q_ARG(QVariant, suggestedFilename)));
        return panel.value<QObject *>();
    }
    // The own panel, once it is open with its folder listed.
    bool ownPanelOpen() const
    {
        return QTest::qWaitFor(
            [&] { return shown(u"folderChooserTitle"_qs) && !text(u"folderChooserPath"_qs).isEmpty(); });
    }
    QQuickItem *rowNamed(const QString &name) const
    {
        for (int index = 0; QQuickItem *row = item(u"folderChooserRow%1"_qs.arg(index)); ++index) {
            if (row->property("modelData").toMap().value(u"name"_qs).toString() == name)
                return row;
        }
        return nullptr;
    }
    // Presses `target` as assistive technology does, through its press action.
    static void pressForAssistiveTechnology(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(target);
        ASSERT_TRUE(face && face->actionInterface());
        ASSERT_TRUE(
            face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    void click(QQuickItem *target) const
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Replaces the file name with `typed` (Latin letters) from the keyboard.
    void typeFileName(const QString &typed) const
    {
        item(u"folderChooserFileName"_qs)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : typed)
            QTest::keyClick(window(), character.toLatin1());
    }

    // The outcome of the `count`th panel, once it has come.
    std::optional<OperationPlanSaveResult> outcome(qsizetype count) const
    {
        if (!QTest::qWaitFor([&] { return finished->size() >= count; }, 10000) || finished->size() != count)
            return std::nullopt;
        return finished->at(count - 1).constFirst().value<OperationPlanSaveResult>();
    }

    std::unique_ptr<QSignalSpy> finished;

private:
    QmlTestHarness m_harness;
    QObject *m_ui = nullptr;
};

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Without a desktop portal, the style kit's own chooser in its save mode: every control named for a
// screen reader, the review message under the title, the plan's name proposed in the documents
// folder (the home folder where there is none) with its base selected; a folder opened from the list
// and a name typed there write the file there on Return.
TEST(OperationPlanExportScreen, WithoutAPortalTheOwnPanelNamesEveryControlAndWritesWhereTheUserChose)
{
    TemporaryHome home;
    FileTreeBuilder(home.path()).directory(u"Reports"_qs).directory(u"照片"_qs);
    PlanExportScreen screen(u"no-desktop-bus"_qs);
    QPointer<QObject> panel = screen.present(u"exports/Mirelune-cleanup-plan-20240503-140509.txt"_qs);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(screen.ownPanelOpen());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen.rowNamed(u"Reports"_qs) && screen.rowNamed(u"照片"_qs); }));

    EXPECT_EQ(screen.text(u"folderChooserTitle"_qs), u"导出 Mire Lune 操作计划");
    EXPECT_EQ(screen.text(u"folderChooserMessage"_qs), reviewMessage);
    EXPECT_EQ(screen.text(u"folderChooserPath"_qs), home.path());
    QQuickItem *fileName = screen.item(u"folderChooserFileName"_qs);
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(fileName->property("text").toString(), u"Mirelune-cleanup-plan-20240503-140509.txt");
    EXPECT_EQ(fileName->property("selectedText").toString(), u"Mirelune-cleanup-plan-20240503-140509");
    EXPECT_EQ(screen.window()->activeFocusItem(), fileName);
    EXPECT_EQ(screen.text(u"folderChooserSelection"_qs),
              u"将保存为 "_qs + home.path() + u"/Mirelune-cleanup-plan-20240503-140509.txt");

    const QList<AccessibleNode> nodes = AccessibleTree::collect(screen.window()->contentItem());
    const AccessibleNode *dialog =
        AccessibleTree::find(nodes, u"导出 Mire Lune 操作计划"_qs, QAccessible::Dialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->description, reviewMessage);
    const struct
    {
        QString name;
        QAccessible::Role role;
    } controls[]{
        {u"文件名"_qs, QAccessible::EditableText},
        {u"上一级"_qs, QAccessible::Button},
        {u"个人文件夹"_qs, QAccessible::Button},
        {u"路径"_qs, QAccessible::EditableText},
        {home.path() + u" 中的目录", QAccessible::List},
        {u"Reports"_qs, QAccessible::ListItem},
        {u"照片"_qs, QAccessible::ListItem},
        {u"取消"_qs, QAccessible::Button},
        {u"导出"_qs, QAccessible::Button},
    };
    for (const auto &control : controls) {
        const AccessibleNode *node = AccessibleTree::find(nodes, control.name, control.role);
        ASSERT_NE(node, nullptr) << control.name.toStdString();
        EXPECT_EQ(node->dialog, u"导出 Mire Lune 操作计划") << control.name.toStdString();
    }
    const QStringList problems = AccessibleTree::problems(screen.window()->contentItem());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // Light words on the style kit's dark fields.
    for (const QString &field : {u"folderChooserFileName"_qs, u"folderChooserPath"_qs}) {
        QQuickItem *control = screen.item(field);
        EXPECT_GT(control->property("color").value<QColor>().lightnessF(), 0.7) << field.toStdString();
        const QColor fill =
            control->property("background").value<QObject *>()->property("color").value<QColor>();
        EXPECT_LT(fill.lightnessF() * fill.alphaF(), 0.3) << field.toStdString();
    }
    SettledPicture::save(screen.window(), u"plan-export-panel.png"_qs);

    // A row of the save panel opens its folder; the name typed there is saved there with Return.
    screen.click(screen.rowNamed(u"Reports"_qs));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen.text(u"folderChooserPath"_qs) == home.path() + u"/Reports"; }));
    screen.typeFileName(u"weekly"_qs);
    EXPECT_EQ(screen.text(u"folderChooserSelection"_qs),
              u"将保存为 "_qs + home.path() + u"/Reports/weekly.txt");
    QTest::keyClick(screen.window(), Qt::Key_Return);
    const auto written = screen.outcome(1);
    ASSERT_TRUE(written);
    ASSERT_TRUE(written->succeeded()) << written->errorDescription().toStdString();
    EXPECT_EQ(written->fileUrl(), QUrl::fromLocalFile(home.path() + u"/Reports/weekly.txt"));
    EXPECT_EQ(readFileBytes(home.path() + u"/Reports/weekly.txt"), exportedPlan.toUtf8());
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); })) << "the panel goes once it has answered";
    EXPECT_FALSE(screen.shown(u"folderChooserTitle"_qs));
}

// The own panel starts in the documents folder; Escape writes nothing; a name that is already taken
// is replaced only by the accept button, never by Return; the proposed name stands in for an empty one.
TEST(OperationPlanExportScreen, TheOwnPanelCancelsWithEscapeAndReplacesAFileOnlyThroughItsButton)
{
    TemporaryHome home;
    const QString documents = home.path() + u"/Documents";
    FileTreeBuilder(home.path()).file(u"Documents/old.txt"_qs, "earlier export");
    PlanExportScreen screen(u"no-desktop-bus"_qs);

    screen.present(QString());
    ASSERT_TRUE(screen.ownPanelOpen());
    EXPECT_EQ(screen.text(u"folderChooserPath"_qs), documents);
    EXPECT_EQ(screen.text(u"folderChooserFileName"_qs), u"Mirelune-operation-plan.txt");
    QTest::keyClick(screen.window(), Qt::Key_Escape);
    const auto cancelled = screen.outcome(1);
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(cancelled->isCancellation());
    EXPECT_EQ(filesIn(documents), QStringList{u"old.txt"_qs});

    screen.present(u"Mirelune-cleanup-plan-20240503-140509.txt"_qs);
    ASSERT_TRUE(screen.ownPanelOpen());
    screen.typeFileName(u"OLD"_qs);
    EXPECT_EQ(screen.text(u"folderChooserSelection"_qs), u"将保存为 "_qs + documents + u"/OLD.txt");
    screen.typeFileName(u"old"_qs);
    EXPECT_EQ(screen.text(u"folderChooserSelection"_qs), u"此目录中已有“old.txt”。点按“导出”将替换它。");
    QTest::keyClick(screen.window(), Qt::Key_Return);
    QTest::qWait(50);
    EXPECT_EQ(screen.finished->size(), 1) << "Return replaces nothing";
    EXPECT_EQ(readFileBytes(documents + u"/old.txt"), QByteArray("earlier export"));
    screen.click(screen.item(u"folderChooserAccept"_qs));
    const auto replaced = screen.outcome(2);
    ASSERT_TRUE(replaced);
    ASSERT_TRUE(replaced->succeeded()) << replaced->errorDescription().toStdString();
    EXPECT_EQ(readFileBytes(documents + u"/old.txt"), exportedPlan.toUtf8());
    EXPECT_EQ(filesIn(documents), QStringList{u"old.txt"_qs});
}

// Where the desktop portal answers, its save dialog is asked with the panel's texts, the proposed
// name, the documents folder and the plain-text type, while the review message stands over the window.
// Its answer decides: a file of this machine is written, a cancel writes nothing, an address of any
// other kind is refused with a sentence saying so, and a dialog that ends otherwise hands over to the
// own panel.
TEST(OperationPlanExportScreen, ThePortalDecidesWhereTheFileGoesAndOnlyALocalFileIsWritten)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    FakeFileChooserPortal portal(bus);
    bus.connect(u"plan-export"_qs);
    TemporaryHome home;
    const QString documents = home.path() + u"/Documents";
    FileTreeBuilder(home.path()).directory(u"Documents"_qs);
    PlanExportScreen screen(u"plan-export"_qs);

    screen.present(u"Mirelune-uninstall-plan-20240503-140509.txt"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == 1; }, 10000));
    EXPECT_EQ(portal.method, u"SaveFile");
    EXPECT_EQ(portal.title, u"导出 Mire Lune 操作计划");
    EXPECT_EQ(portal.options.value(u"accept_label"_qs).toString(), u"导出");
    EXPECT_EQ(portal.options.value(u"current_name"_qs).toString(),
              u"Mirelune-uninstall-plan-20240503-140509.txt");
    EXPECT_EQ(portal.options.value(u"current_folder"_qs).toByteArray(),
              documents.toUtf8() + QByteArray(1, '\0'));
    EXPECT_EQ(portal.filters, (QList<FakeFileChooserPortal::FileType>{{u"纯文本"_qs, {u"*.txt"_qs}}}));
    EXPECT_TRUE(portal.options.value(u"modal"_qs).toBool());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return WidgetScreenSupport::findText(screen.window()->contentItem(), reviewMessage); }));
    auto *message = qobject_cast<QQuickItem *>(
        WidgetScreenSupport::findText(screen.window()->contentItem(), reviewMessage));
    ASSERT_TRUE(QTest::qWaitFor([&] { return message->isVisible(); }));
    EXPECT_FALSE(screen.shown(u"folderChooserTitle"_qs)) << "the own panel stays closed";
    const QList<AccessibleNode> nodes = AccessibleTree::collect(screen.window()->contentItem());
    const AccessibleNode *note =
        AccessibleTree::find(nodes, u"导出 Mire Lune 操作计划"_qs, QAccessible::Dialog);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->description, reviewMessage);
    const QStringList problems = AccessibleTree::problems(screen.window()->contentItem());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    SettledPicture::save(screen.window(), u"plan-export-portal-message.png"_qs);

    portal.respond(0, {QUrl::fromLocalFile(documents + u"/审阅 计划.txt").toString(QUrl::FullyEncoded)});
    const auto written = screen.outcome(1);
    ASSERT_TRUE(written);
    ASSERT_TRUE(written->succeeded()) << written->errorDescription().toStdString();
    EXPECT_EQ(readFileBytes(documents + u"/审阅 计划.txt"), exportedPlan.toUtf8());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !message->isVisible(); }));

    const struct
    {
        uint response;
        QStringList uris;
        bool cancelled;
        const char16_t *refusal;
    } ends[]{
        {1, {}, true, u""},
        {0, {u"sftp://server/plan.txt"_qs}, false, u"导出目标不是本机上的文件"},
        {0, {u"file://server/share/plan.txt"_qs}, false, u"导出目标不是本机上的文件"},
        {0, {QUrl::fromLocalFile(documents + u"/plan.md").toString()}, false, u"导出目标不是 TXT 文件"},
    };
    qsizetype panels = 1;
    for (const auto &end : ends) {
        SCOPED_TRACE(end.uris.join(u' ').toStdString());
        screen.present(u"Mirelune-uninstall-plan.txt"_qs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == panels + 1; }, 10000));
        portal.respond(end.response, end.uris);
        const auto outcome = screen.outcome(++panels);
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->succeeded());
        EXPECT_EQ(outcome->isCancellation(), end.cancelled);
        EXPECT_EQ(outcome->errorDescription(),
                  end.cancelled ? u"已取消。"_qs : QString::fromUtf16(end.refusal));
        EXPECT_EQ(filesIn(documents), QStringList{u"审阅 计划.txt"_qs}) << "nothing more is written";
    }

    // Ended in some other way: the own panel takes over.
    screen.present(u"Mirelune-uninstall-plan.txt"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return portal.openCount == panels + 1; }, 10000));
    portal.respond(2);
    ASSERT_TRUE(screen.ownPanelOpen());
    EXPECT_EQ(screen.text(u"folderChooserPath"_qs), documents);
    QTest::keyClick(screen.window(), Qt::Key_Escape);
    const auto cancelled = screen.outcome(++panels);
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(cancelled->isCancellation());
    EXPECT_EQ(portal.openCount, panels);
}

// Assistive technology opens folder after folder by pressing their rows in the save panel. Where the
// pressed row had the keyboard, the keyboard goes on to the first folder of the new listing, its
// ring shown, and to the file name once a folder holds no folder; where the keyboard was elsewhere
// in the panel, it stays there.
TEST(OperationPlanExportScreen, RowsPressedByAssistiveTechnologyOpenTheirFoldersAndTheKeyboardFollows)
{
    TemporaryHome home;
    FileTreeBuilder(home.path())
        .directory(u"Applications/Atlas Maps.app/Contents/MacOS"_qs)
        .directory(u"Applications/Fake Viewer.app"_qs);
    PlanExportScreen screen(u"no-desktop-bus"_qs);
    screen.present(u"Mirelune-cleanup-plan.txt"_qs);
    ASSERT_TRUE(screen.ownPanelOpen());
    const QStringList chain{u"Applications"_qs, u"Atlas Maps.app"_qs, u"Contents"_qs, u"MacOS"_qs};
    const auto listed = [&](const QString &folder) {
        return QTest::qWaitFor([&] { return screen.text(u"folderChooserPath"_qs) == folder; });
    };
    for (const bool fromTheKeyboard : {true, false}) {
        SCOPED_TRACE(fromTheKeyboard ? "pressed where the keyboard is" : "pressed away from the keyboard");
        QString folder = home.path();
        for (qsizetype step = 0; step < chain.size(); ++step) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen.rowNamed(chain[step]) != nullptr; }))
                << chain[step].toStdString();
            QQuickItem *row = screen.rowNamed(chain[step]);
            if (fromTheKeyboard && step == 0)
                row->forceActiveFocus(Qt::TabFocusReason);
            PlanExportScreen::pressForAssistiveTechnology(row);
            folder += u'/' + chain[step];
            ASSERT_TRUE(listed(folder)) << screen.text(u"folderChooserPath"_qs).toStdString();
            QQuickItem *focused = screen.window()->activeFocusItem();
            ASSERT_NE(focused, nullptr);
            if (!fromTheKeyboard) {
                EXPECT_EQ(focused, screen.item(u"folderChooserFileName"_qs));
                continue;
            }
            if (step + 1 == chain.size()) {
                EXPECT_EQ(focused, screen.item(u"folderChooserFileName"_qs))
                    << "a folder that holds no folder";
                continue;
            }
            EXPECT_EQ(focused, screen.rowNamed(chain[step + 1])) << focused->objectName().toStdString();
            const QQuickItem *ring = QmlTestHarness::findItem(focused, u"focusRing"_qs);
            ASSERT_NE(ring, nullptr);
            EXPECT_TRUE(ring->isVisible());
        }
        screen.click(screen.item(u"folderChooserHome"_qs));
        ASSERT_TRUE(listed(home.path()));
        screen.item(u"folderChooserFileName"_qs)->forceActiveFocus(Qt::TabFocusReason);
    }
}
