#include "ApplicationWindowFixture.h"

#include "AppNavigationState.h"
#include "AppSettings.h"
#include "CleanupViewModel.h"
#include "FileKeyValueStore.h"
#include "FrameCounter.h"
#include "InjectedHealthIndicatorReader.h"
#include "QmlTestHarness.h"
#include "SystemHealthDashboardViewModel.h"
#include "TestPictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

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

// One machine's health readings, the same at every pass: the check that both Qt Quick backends draw
// the same runs the program twice, and the live machine's free space, load and counters change
// between the runs. Unchanging counters make the processor load and the transfer rates zero.
HealthIndicatorReadings applicationWindowFixedReadings()
{
    constexpr quint64 gibibyte = 1024ULL * 1024 * 1024;
    HealthIndicatorReadings readings;
    readings.memoryPressureRawLevel = 1;
    readings.physicalMemoryBytes = 16 * gibibyte;
    readings.memoryUsage = MemoryUsage{.usedBytes = 6 * gibibyte, .compressorBytes = gibibyte / 2};
    readings.processorTicks = ProcessorTicks{.user = 120'000, .system = 40'000, .idle = 840'000, .nice = 0};
    readings.processorCount = 8;
    readings.homeVolume = VolumeCapacity{.freeBytes = 64'000'000'000, .totalBytes = 256'000'000'000};
    readings.homeVolumeName = QStringLiteral("/");
    readings.networkInterfaces = QList<NetworkInterfaceReading>{
        {QStringLiteral("lo"), true, true, true, 80'000'000, 80'000'000},
        {QStringLiteral("eth0"), true, true, false, 1'500'000'000, 200'000'000, NetworkLinkKind::wired},
    };
    readings.uptimeSeconds = 93'600;
    return readings;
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
    MireluneApp::PlatformServices services = platformServices();
    // The picture check's two runs (MIRELUNE_TEST_PICTURE_DIR set) show the same figures, and the
    // overview samples only when its page registers: passes every few seconds would give it more or
    // fewer figures, up to a trend, by how long a test took. Every other run reads this machine.
    if (qEnvironmentVariableIsSet("MIRELUNE_TEST_PICTURE_DIR")) {
        if (!services.healthIndicators)
            services.healthIndicators =
                std::make_shared<InjectedHealthIndicatorReader>(applicationWindowFixedReadings());
        FileKeyValueStore().set(AppSettings::autoRefreshDashboardKey, false);
    }
    m_app = std::make_unique<MireluneApp>(std::move(services));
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
    const QQuickItem *popup = popupHolding(inside);
    return popup && popup->scale() == 1.0 && popup->opacity() == 1.0;
}

bool ApplicationWindowFixture::waitUntilPopupSettled(QQuickItem *inside) const
{
    return QTest::qWaitFor([&] {
        if (inside && inside->window())
            inside->window()->update();
        return popupHasSettled(inside);
    }, 20000);
}

QQuickItem *ApplicationWindowFixture::popupHolding(QQuickItem *inside)
{
    for (QQuickItem *popup = inside; popup && popup->parentItem(); popup = popup->parentItem()) {
        if (popup->parentItem()->inherits("QQuickOverlay"))
            return popup;
    }
    return nullptr;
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
    // A page still entering or growing its rows moves what is scrolled to, and its height bounds the
    // scroll; a page that keeps drawing is scrolled as it stands.
    waitUntilSettled();
    QQuickItem *scroller = item("cleanupPageScroller");
    if (!scroller)
        scroller = item("uninstallerPageScroller");
    ASSERT_NE(scroller, nullptr);
    const QPointF inContent =
        target->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF());
    const qreal maximum = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
    scroller->setProperty("contentY", std::clamp(inContent.y() - 80, 0.0, maximum));
    ASSERT_TRUE(waitForFrame());
}

bool ApplicationWindowFixture::waitForFrame() const
{
    FrameCounter frames(window());
    window()->update();
    return QTest::qWaitFor([&] { return frames.frames() > 0; });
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

bool ApplicationWindowFixture::healthFiguresLanded() const
{
    // The overview and the tray panel show the health model's figures: its first pass must have
    // landed, and no pass be under way (the refresh button is dimmed while one is).
    const bool shown = item("dashboardView") || (m_app->menuBarPanel() && m_app->menuBarPanel()->isVisible());
    if (!shown)
        return true;
    SystemHealthDashboardViewModel *health = m_app->healthDashboard();
    return health->sample().has_value() && !health->isSampling();
}

bool ApplicationWindowFixture::waitUntilSettled() const
{
    // Still one window after another, until a round in which no window drew and the figures shown
    // stayed landed: a page that loads in the meantime starts another round.
    for (int round = 0; round < 10; ++round) {
        if (!QTest::qWaitFor([&] { return healthFiguresLanded(); }, 20000))
            return false;
        // Every shown window is described beside the picture, so every one of them must be at rest.
        std::vector<std::unique_ptr<FrameCounter>> counters;
        for (QWindow *shown : QGuiApplication::topLevelWindows()) {
            if (auto *quick = qobject_cast<QQuickWindow *>(shown); quick && quick->isVisible())
                counters.push_back(std::make_unique<FrameCounter>(quick));
        }
        bool drew = false;
        for (const auto &counter : counters) {
            if (!counter->waitUntilStill(250, 10000))
                return false;
        }
        for (const auto &counter : counters)
            drew = drew || counter->frames() > 0;
        if (!drew && healthFiguresLanded())
            return true;
    }
    return false;
}

void ApplicationWindowFixture::savePicture(const QString &name)
{
    savePicture(window(), name);
}

void ApplicationWindowFixture::savePicture(QQuickWindow *shown, const QString &name)
{
    EXPECT_TRUE(waitUntilSettled()) << name.toStdString() << ": the screen never settles; running: "
                                    << runningAnimations().join(u", ").toStdString();
    // The scene is drawn into a picture of its own: offscreen, the default renderer's grab of a window
    // that has grown since it was first shown leaves the added part undrawn.
    const QImage picture = renderScene(shown);
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    EXPECT_TRUE(picture.save(testPicturePath(name)));
}

QImage ApplicationWindowFixture::renderScene(QQuickWindow *shown)
{
    QSharedPointer<QQuickItemGrabResult> grab = shown->contentItem()->grabToImage();
    if (!grab)
        return {};
    // Shared with the connection, which may outlive a wait that gives up.
    const auto ready = std::make_shared<bool>(false);
    QObject::connect(grab.data(), &QQuickItemGrabResult::ready, grab.data(), [ready] { *ready = true; });
    if (!QTest::qWaitFor([&] {
            shown->update();
            return *ready;
        }))
        return {};
    QImage picture(grab->image().size(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(grab->image().devicePixelRatio());
    picture.fill(shown->color());
    QPainter painter(&picture);
    painter.drawImage(0, 0, grab->image());
    painter.end();
    return picture;
}

QStringList ApplicationWindowFixture::runningAnimations()
{
    QStringList running;
    for (QWindow *shown : QGuiApplication::topLevelWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(shown);
        if (!quick || !quick->isVisible())
            continue;
        for (QObject *object : quick->contentItem()->findChildren<QObject *>()) {
            if (object->property("running").toBool()) {
                const QObject *owner = object->parent();
                running.append(u"%1 in %2 \"%3\""_qs.arg(QString::fromLatin1(object->metaObject()->className()),
                                                          owner ? QString::fromLatin1(owner->metaObject()->className()) : QString(),
                                                          owner ? owner->objectName() : QString()));
            }
        }
    }
    return running;
}

CleanupViewModel *ApplicationWindowFixture::viewModel() const
{
    QQuickItem *page = item("cleanupView");
    return page ? page->property("viewModel").value<CleanupViewModel *>() : nullptr;
}

QString ApplicationWindowFixture::pageKey() const
{
    // The cleanup page leaves the window when another section is shown; a test that went elsewhere reads that
    // instead of failing on a missing page.
    QQuickItem *page = item("cleanupView");
    return page ? page->property("presentationKey").toString() : QStringLiteral("<cleanup page not shown>");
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

void ApplicationWindowFixture::tickFirstResultRow(const char *button)
{
    QQuickItem *tick = itemIn("resultRow0", "resultTickBox");
    ASSERT_NE(tick, nullptr);
    reveal(tick);
    click(tick);
    QQuickItem *action = item(button);
    ASSERT_NE(action, nullptr) << button;
    ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); })) << button;
}

void ApplicationWindowFixture::openPlanSavePanel()
{
    tickFirstResultRow();
    QQuickItem *exportButton = item("exportPlanButton");
    reveal(exportButton);
    click(exportButton);
    ASSERT_TRUE(waitForItem("folderChooserFileName"));
    ASSERT_TRUE(waitUntilPopupSettled(item("folderChooserFileName")));
}

QString InjectedServicesWindowFixture::text(const char *name) const
{
    return item(name)->property("text").toString();
}
