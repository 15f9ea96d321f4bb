#include "ApplicationWindowFixture.h"

#include "AppNavigationState.h"
#include "CleanupViewModel.h"
#include "QmlTestHarness.h"
#include "TestPictures.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

namespace {

QStringList *applicationWindowWarnings = nullptr;

// Keeps what the QML engine and Qt Quick report; platform notes of the offscreen window are not
// about the screens.
void collectApplicationWindowWarnings(QtMsgType type, const QMessageLogContext &context,
                                      const QString &message)
{
    const QByteArray category(context.category ? context.category : "");
    const bool fromQml =
        message.contains(u".qml:") || category == "qml" || category == "js" || category.startsWith("qt.qml");
    if (applicationWindowWarnings && type >= QtWarningMsg && fromQml)
        applicationWindowWarnings->append(message);
}

} // namespace

void ApplicationWindowFixture::SetUp()
{
    applicationWindowWarnings = &m_warnings;
    m_previousHandler = qInstallMessageHandler(collectApplicationWindowWarnings);
    const StandardLocations locations = m_home.locations();
    m_caches = FileTreeBuilder(locations.userCachesDirectory());
    m_caches->fileOfSize(QStringLiteral("com.example.viewer/thumbnails.db"), 200'000)
        .fileOfSize(QStringLiteral("com.example.viewer/index.cache"), 50'000);
    FileTreeBuilder(locations.userLogsDirectory()).fileOfSize(QStringLiteral("viewer.log"), 30'000);
    FileTreeBuilder(locations.crashReportsDirectory()).fileOfSize(QStringLiteral("viewer.crash"), 20'000);
    FileTreeBuilder(locations.downloadsDirectory())
        .fileOfSize(QStringLiteral("Installer.dmg"), 400'000)
        .fileOfSize(QStringLiteral("notes.txt"), 1'000);
    m_app = std::make_unique<MireluneApp>(platformServices());
    beforeStart();
    m_app->start();
    ASSERT_NE(window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
}

void ApplicationWindowFixture::TearDown()
{
    m_app.reset();
    qInstallMessageHandler(m_previousHandler);
    applicationWindowWarnings = nullptr;
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join(u'\n').toStdString();
}

QQuickItem *ApplicationWindowFixture::item(const QString &name) const
{
    return QmlTestHarness::findItem(window()->contentItem(), name);
}

QQuickItem *ApplicationWindowFixture::itemIn(const char *container, const char *name) const
{
    return QmlTestHarness::findItem(item(container), QString::fromLatin1(name));
}

bool ApplicationWindowFixture::waitForItem(const char *name) const
{
    return QTest::qWaitFor([&] { return item(name) && item(name)->isVisible(); }, 20000);
}

bool ApplicationWindowFixture::waitUntilHidden(const char *name) const
{
    return QTest::qWaitFor([&] {
        window()->update();
        return !item(name) || !item(name)->isVisible();
    });
}

void ApplicationWindowFixture::click(QQuickItem *target)
{
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isEnabled());
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre.toPoint());
}

bool ApplicationWindowFixture::popupHasSettled(QQuickItem *inside)
{
    for (QQuickItem *popup = inside; popup && popup->parentItem(); popup = popup->parentItem()) {
        if (qstrcmp(popup->parentItem()->metaObject()->className(), "QQuickOverlay") == 0)
            return popup->scale() == 1.0 && popup->opacity() == 1.0;
    }
    return false;
}

QQuickItem *ApplicationWindowFixture::checkBoxOfCandidate(const QString &path) const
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

void ApplicationWindowFixture::reveal(QQuickItem *target)
{
    QQuickItem *scroller = item("cleanupPageScroller");
    if (!scroller)
        scroller = item("uninstallerPageScroller");
    ASSERT_NE(scroller, nullptr);
    const QPointF inContent =
        target->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF());
    const qreal maximum = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
    scroller->setProperty("contentY", std::clamp(inContent.y() - 80, 0.0, maximum));
    QTest::qWait(50);
}

QStringList ApplicationWindowFixture::tabRound(QStringList stops, int maxSteps,
                                               const std::function<QString(QQuickItem *)> &labelOf,
                                               const std::function<void(QQuickItem *, const QString &)> &atStop)
{
    for (int step = 0; step < maxSteps; ++step) {
        QTest::keyClick(window(), Qt::Key_Tab);
        QQuickItem *focused = window()->activeFocusItem();
        const QString label = labelOf(focused);
        if (!stops.isEmpty() && label == stops.first())
            break;
        stops.append(label);
        if (atStop)
            atStop(focused, label);
    }
    return stops;
}

void ApplicationWindowFixture::savePicture(const QString &name)
{
    QTest::qWait(600);
    EXPECT_TRUE(window()->grabWindow().save(testPicturePath(name)));
}

CleanupViewModel *ApplicationWindowFixture::viewModel() const
{
    QQuickItem *page = item("cleanupView");
    return page ? page->property("viewModel").value<CleanupViewModel *>() : nullptr;
}

QString ApplicationWindowFixture::pageKey() const
{
    return item("cleanupView")->property("presentationKey").toString();
}

void ApplicationWindowFixture::scanToResults()
{
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("startScanButton"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return viewModel() && viewModel()->ignoreList().isOperational(); }, 10000));
    click(item("startScanButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageKey() == u"results"; }, 30000)) << pageKey().toStdString();
}

QString InjectedServicesWindowFixture::text(const char *name) const
{
    return item(name)->property("text").toString();
}
