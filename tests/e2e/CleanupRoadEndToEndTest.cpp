#include "AppNavigationState.h"
#include "CleanupViewModel.h"
#include "FileTreeBuilder.h"
#include "MireluneApp.h"
#include "QmlTestHarness.h"
#include "TemporaryHome.h"
#include "TestPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList *qmlWarnings = nullptr;

// Keeps what the QML engine and Qt Quick report; platform notes of the offscreen window are not
// about the screens.
void collectQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray category(context.category ? context.category : "");
    const bool fromQml = message.contains(u".qml:") || category == "qml" || category == "js" || category.startsWith("qt.qml");
    if (qmlWarnings && type >= QtWarningMsg && fromQml)
        qmlWarnings->append(message);
}

// The whole application over a temporary home with files in the four cleanup places: the real main
// window, the real scanner, the real Trash executor and the home's own Trash.
class CleanupRoadEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qmlWarnings = &m_warnings;
        m_previousHandler = qInstallMessageHandler(collectQmlWarnings);
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        const StandardLocations locations = m_home.locations();
        m_caches = FileTreeBuilder(locations.userCachesDirectory());
        m_caches->fileOfSize(QStringLiteral("com.example.viewer/thumbnails.db"), 200'000)
            .fileOfSize(QStringLiteral("com.example.viewer/index.cache"), 50'000);
        FileTreeBuilder(locations.userLogsDirectory()).fileOfSize(QStringLiteral("viewer.log"), 30'000);
        FileTreeBuilder(locations.crashReportsDirectory()).fileOfSize(QStringLiteral("viewer.crash"), 20'000);
        FileTreeBuilder(locations.downloadsDirectory())
            .fileOfSize(QStringLiteral("Installer.dmg"), 400'000)
            .fileOfSize(QStringLiteral("notes.txt"), 1'000);
        m_app = std::make_unique<MireluneApp>();
        m_app->start();
        ASSERT_NE(window(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }

    void TearDown() override
    {
        m_app.reset();
        qInstallMessageHandler(m_previousHandler);
        qmlWarnings = nullptr;
        EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join(u'\n').toStdString();
    }

    QQuickWindow *window() const { return m_app->mainWindow(); }
    QQuickItem *item(const QString &name) const { return QmlTestHarness::findItem(window()->contentItem(), name); }
    QQuickItem *item(const char *name) const { return item(QString::fromLatin1(name)); }
    bool waitForItem(const char *name) const
    {
        return QTest::qWaitFor([&] { return item(name) && item(name)->isVisible(); }, 20000);
    }
    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isEnabled());
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // Whether the popup holding `inside` has finished growing into place: a click while it still
    // scales up can land beside a small target on a busy machine.
    static bool popupHasSettled(QQuickItem *inside)
    {
        for (QQuickItem *popup = inside; popup && popup->parentItem(); popup = popup->parentItem()) {
            if (qstrcmp(popup->parentItem()->metaObject()->className(), "QQuickOverlay") == 0)
                return popup->scale() == 1.0 && popup->opacity() == 1.0;
        }
        return false;
    }
    // The tick box of the review sheet's row that shows `path`.
    QQuickItem *checkBoxOfCandidate(const QString &path) const
    {
        QList<QQuickItem *> pending{item("candidateList")};
        while (!pending.isEmpty()) {
            QQuickItem *current = pending.takeFirst();
            if (current->objectName() == u"candidatePath" && current->property("text").toString() == path) {
                for (QQuickItem *row = current; row; row = row->parentItem()) {
                    if (QQuickItem *box = QmlTestHarness::findItem(row, QStringLiteral("candidateCheckBox")))
                        return box;
                }
            }
            pending.append(current->childItems());
        }
        return nullptr;
    }
    // Scrolls the page so that `target` is in view.
    void reveal(QQuickItem *target)
    {
        QQuickItem *scroller = item("cleanupPageScroller");
        ASSERT_NE(scroller, nullptr);
        const QPointF inContent = target->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF());
        const qreal maximum = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
        scroller->setProperty("contentY", std::clamp(inContent.y() - 80, 0.0, maximum));
        QTest::qWait(50);
    }
    void savePicture(const QString &name)
    {
        QTest::qWait(600);
        EXPECT_TRUE(window()->grabWindow().save(testPicturePath(name)));
    }
    CleanupViewModel *viewModel() const
    {
        QQuickItem *page = item("cleanupView");
        return page ? page->property("viewModel").value<CleanupViewModel *>() : nullptr;
    }
    QString pageKey() const { return item("cleanupView")->property("presentationKey").toString(); }

    TemporaryHome m_home;
    std::optional<FileTreeBuilder> m_caches;
    std::unique_ptr<MireluneApp> m_app;
    QStringList m_warnings;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(CleanupRoadEndToEndTest, ScanReviewExcludeConfirmAndCompleteMovesExactlyTheChosenFiles)
{
    const StandardLocations locations = m_home.locations();
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("startScanButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel() && viewModel()->ignoreList().isOperational(); }, 10000));
    savePicture(QStringLiteral("e2e-1-introduction.png"));

    click(item("startScanButton"));
    EXPECT_EQ(pageKey(), QStringLiteral("scanning"));
    window()->grabWindow().save(testPicturePath(u"e2e-2-scanning.png"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageKey() == u"results"; }, 30000)) << pageKey().toStdString();
    ASSERT_EQ(viewModel()->report()->allCandidates().size(), 5);
    savePicture(QStringLiteral("e2e-3-results.png"));

    // Tick every location, then take one cache file out of the selection in its review.
    for (const char *row : {"resultRow0", "resultRow1", "resultRow2", "resultRow3"}) {
        QQuickItem *tick = QmlTestHarness::findItem(item(row), QStringLiteral("resultTickBox"));
        reveal(tick);
        click(tick);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel()->selectedFileCount() == 5; }));
    const QString excluded = m_caches->path(QStringLiteral("com.example.viewer/index.cache"));
    QString excludedID;
    for (const CleanupFileCandidate &candidate : viewModel()->report()->allCandidates()) {
        if (candidate.path == excluded)
            excludedID = candidate.id;
    }
    ASSERT_FALSE(excludedID.isEmpty());
    QQuickItem *review = QmlTestHarness::findItem(item("resultRow0"), QStringLiteral("resultReview"));
    reveal(review);
    click(review);
    ASSERT_TRUE(waitForItem("candidateList"));
    QQuickItem *excludedBox = checkBoxOfCandidate(excluded);
    ASSERT_NE(excludedBox, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popupHasSettled(excludedBox); }));
    click(excludedBox);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel()->selectedFileCount() == 4; }));
    EXPECT_FALSE(viewModel()->selectedCandidateIDSet().contains(excludedID));
    savePicture(QStringLiteral("e2e-4-review.png"));
    click(item("doneButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item("candidateList") || !item("candidateList")->isVisible(); }));

    QQuickItem *move = item("moveToTrashButton");
    reveal(move);
    click(move);
    ASSERT_TRUE(waitForItem("confirmationMessage"));
    EXPECT_TRUE(item("confirmationMessage")->property("text").toString().startsWith(u"共 4 个文件"));
    savePicture(QStringLiteral("e2e-5-confirmation.png"));
    // Return does not confirm.
    QTest::keyClick(window(), Qt::Key_Return);
    QTest::qWait(100);
    EXPECT_EQ(pageKey(), QStringLiteral("results"));
    click(item("confirmationMoveToTrash"));
    window()->grabWindow().save(testPicturePath(u"e2e-6-cleaning.png"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageKey() == u"completion"; }, 30000)) << pageKey().toStdString();
    ASSERT_TRUE(waitForItem("cleanupCompletionCard"));
    EXPECT_EQ(item("completionTitle")->property("text").toString(), QStringLiteral("清理完成"));
    savePicture(QStringLiteral("e2e-7-completion.png"));

    // Exactly the four chosen files are in the home's Trash; the excluded one and the unmatched
    // download are where they were.
    QStringList trashed = QDir(locations.trashDirectory() + u"/files").entryList(QDir::Files);
    trashed.sort();
    EXPECT_EQ(trashed, QStringList({QStringLiteral("Installer.dmg"), QStringLiteral("thumbnails.db"),
                                    QStringLiteral("viewer.crash"), QStringLiteral("viewer.log")}));
    EXPECT_TRUE(QFileInfo::exists(excluded));
    EXPECT_TRUE(QFileInfo::exists(locations.downloadsDirectory() + u"/notes.txt"));
    EXPECT_FALSE(QFileInfo::exists(m_caches->path(QStringLiteral("com.example.viewer/thumbnails.db"))));
    EXPECT_FALSE(QFileInfo::exists(locations.downloadsDirectory() + u"/Installer.dmg"));

    // Leaving the section discards the page together with its view model.
    const QPointer<CleanupViewModel> model = viewModel();
    m_app->navigation()->request(AppSection::overview);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.isNull(); }));
}

} // namespace
