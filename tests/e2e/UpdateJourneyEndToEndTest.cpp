#include "ApplicationWindowFixture.h"
#include "QmlTestHarness.h"
#include "UpdateFlowModel.h"
#include "UpdateJourneyFixture.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace {

using Kind = UpdatePhase::Kind;

// The real application window over a temporary home, its About page updating a copy of the built
// application installed in a temporary folder from the local HTTPS server.
class UpdateJourneyEndToEnd : public ApplicationWindowFixture
{
protected:
    MireluneApp::PlatformServices platformServices() override
    {
        MireluneApp::PlatformServices services;
        UpdateJourneyFixture *journey = m_journey.get();
        // The running copy's bundle is resolved once, at start: every About window's flow works
        // with the installed copy as it was then.
        const UpdateFlowServices atStart = journey->services();
        services.updateServices = [atStart](const ApplicationBundle &) { return atStart; };
        return services;
    }

    void SetUp() override
    {
        m_journey = std::make_unique<UpdateJourneyFixture>();
        m_journey->publish();
        ApplicationWindowFixture::SetUp();
    }

    void TearDown() override
    {
        ApplicationWindowFixture::TearDown();
        m_journey.reset();
    }

    // Does what the application menu's "关于 Mire Lune" does.
    QQuickWindow *openAbout()
    {
        m_app->environment()->openWindow(QStringLiteral("about"));
        QQuickWindow *found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
                auto *quick = qobject_cast<QQuickWindow *>(candidate);
                if (quick && quick->isVisible() &&
                    QmlTestHarness::findItem(quick->contentItem(), u"aboutView"_qs))
                    found = quick;
            }
            return found != nullptr;
        }));
        return found;
    }

    static QQuickItem *in(QQuickWindow *window, const char *name)
    {
        return QmlTestHarness::findItem(window->contentItem(), QString::fromLatin1(name));
    }
    static bool waitForShown(QQuickWindow *window, const char *name)
    {
        return QTest::qWaitFor(
            [&] {
                window->update();
                QQuickItem *item = in(window, name);
                return item && item->isVisible() && item->isEnabled();
            },
            120'000);
    }
    static void press(QQuickWindow *window, const char *name)
    {
        QQuickItem *target = in(window, name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->isEnabled()) << name;
        QTest::mouseClick(window, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Where the flow stands, for the failure message of a wait: the phase and the log so far.
    std::string flowState(QQuickWindow *window) const
    {
        const auto *model = in(window, "aboutView")->property("model").value<UpdateFlowModel *>();
        if (!model)
            return "no model";
        const UpdatePhase phase = model->phase();
        return (u"phase %1 (%2/%3 bytes) stage \"%4\" message \"%5\" busy %6; log: %7"_qs)
            .arg(model->phaseKind(), QString::number(phase.received), QString::number(phase.expected), phase.stage,
                 phase.message, model->isBusy() ? u"yes"_qs : u"no"_qs, m_journey->logLines().join(u" | "))
            .toStdString();
    }
    static QString textOf(QQuickWindow *window, const char *name)
    {
        QQuickItem *item = in(window, name);
        return item ? item->property("text").toString() : QString();
    }

    std::unique_ptr<UpdateJourneyFixture> m_journey;
};

TEST_F(UpdateJourneyEndToEnd, UpdatesTheInstalledApplicationFromTheAboutWindow)
{
    UpdateJourneyFixture &journey = *m_journey;
    QQuickWindow *about = openAbout();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    auto *model = in(about, "aboutView")->property("model").value<UpdateFlowModel *>();
    ASSERT_NE(model, nullptr);
    QList<UpdatePhase> phases;
    QObject::connect(model, &UpdateFlowModel::phaseChanged, model, [&] { phases.append(model->phase()); });

    press(about, "about.checkUpdates");
    ASSERT_TRUE(waitForShown(about, "about.updateInstall"))
        << flowState(about);
    EXPECT_EQ(textOf(about, "about.updateStatus"),
              u"发现新版本 %1（构建 %2）"_qs.arg(journey.newVersion, QString::number(journey.newBuild)));
    EXPECT_EQ(textOf(about, "about.updateNotes"), u"修复与改进\n更快的扫描"_qs);

    press(about, "about.updateInstall");
    ASSERT_TRUE(waitForShown(about, "about.updateConfirmEntry"))
        << flowState(about);
    const qint64 size = journey.package.size();
    EXPECT_TRUE(phases.contains(UpdatePhase::downloading(0, size)));
    const auto downloading = std::count_if(phases.begin(), phases.end(), [&](const UpdatePhase &phase) {
        return phase.kind == Kind::downloading && phase.received > 0 && phase.received <= size &&
               phase.expected == size;
    });
    EXPECT_GE(downloading, 1);

    // Escape in the confirmation answers "取消": the package goes, the window stays open.
    about->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about));
    press(about, "about.updateConfirmEntry");
    ASSERT_TRUE(waitForShown(about, "about.installCancel"))
        << flowState(about);
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(model->phase(), UpdatePhase::idle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.attemptFolders().isEmpty(); }));
    press(about, "about.checkUpdates");
    ASSERT_TRUE(waitForShown(about, "about.updateInstall"))
        << flowState(about);
    press(about, "about.updateInstall");
    ASSERT_TRUE(waitForShown(about, "about.updateConfirmEntry"))
        << flowState(about);

    press(about, "about.updateConfirmEntry");
    ASSERT_TRUE(waitForShown(about, "about.installConfirm"))
        << flowState(about);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return in(about, "about.installConfirm")->property("opacity").toDouble() == 1.0; }));
    EXPECT_EQ(
        textOf(about, "about.installConfirmMessage"),
        u"即将把当前 Mire Lune 替换为新版本 %1（构建 %2）。替换在本机完成；如失败会自动恢复当前版本。"_qs.arg(
            journey.newVersion, QString::number(journey.newBuild)));
    press(about, "about.installConfirm");
    ASSERT_TRUE(waitForShown(about, "about.updateRelaunch"))
        << flowState(about);
    EXPECT_EQ(textOf(about, "about.updateStatus"), u"更新已安装（%1）。"_qs.arg(journey.newVersion));
    // The phase's content fades in; offscreen, only new frames move it on.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        about->update();
        return in(about, "about.updateArea")->property("item").value<QQuickItem *>()->opacity() == 1.0;
    }));

    EXPECT_EQ(UpdateJourneyFixture::snapshot(journey.installedBundle()),
              UpdateJourneyFixture::snapshot(journey.newBundle()));
    // The old bundle waits beside the new one, with its journal, until the new build runs.
    const QStringList entries = journey.applicationsEntries();
    ASSERT_EQ(entries.size(), 3) << entries.join(u' ').toStdString();
    EXPECT_EQ(entries.filter(QRegularExpression(u"^Mirelune\\.app\\.backup-[0-9A-F-]{36}(\\.journal)?$"_qs)).size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return journey.attemptFolders().isEmpty(); }))
        << journey.attemptFolders().join(u' ').toStdString();
    EXPECT_EQ(journey.logLines(), QStringList{});

    // "稍后", and an About window opened later: it shows the running build, says the installed one
    // takes effect after "重新打开", and a check answers.
    press(about, "about.updateRelaunchLater");
    ASSERT_TRUE(waitForShown(about, "about.pendingRelaunch")) << flowState(about);
    const QPointer<QQuickWindow> closing(about);
    about->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }));
    QQuickWindow *reopened = openAbout();
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reopened));
    const QString runningVersion = journey.newVersion.chopped(2);
    EXPECT_EQ(textOf(reopened, "about.version"),
              u"版本 %1（构建 %2）"_qs.arg(runningVersion, QString::number(journey.currentBuild)));
    ASSERT_TRUE(waitForShown(reopened, "about.pendingRelaunch")) << flowState(reopened);
    EXPECT_EQ(textOf(reopened, "about.pendingUpdate"),
              u"新版本 %1 已安装，“重新打开”后生效。"_qs.arg(journey.newVersion));
    auto *presenter = in(reopened, "aboutView")->property("presenter").value<QObject *>();
    if (presenter) {
        QString licence;
        QMetaObject::invokeMethod(presenter, "sheetText", Q_RETURN_ARG(QString, licence), Q_ARG(QString, u"LICENSE"_qs));
        EXPECT_FALSE(licence.startsWith(u"随包文件缺失"_qs)) << licence.toStdString();
    }
    press(reopened, "about.checkUpdates");
    EXPECT_TRUE(QTest::qWaitFor([&] { return textOf(reopened, "about.updateStatus") == u"已是最新版本。"_qs; }, 120'000))
        << flowState(reopened);
    EXPECT_TRUE(in(reopened, "about.pendingRelaunch")->isVisible());
    // Grabbed last: a window grabbed and then closed leaves the renderer's images behind. The window
    // has grown by the pending relaunch's row: the picture waits for it to be drawn at its new size.
    savePicture(reopened, u"update-journey-installed.png"_qs);
    EXPECT_EQ(journey.logLines(), QStringList{});
}

} // namespace
