/*
 * Shows the onboarding guide in a QML window and clicks through it while an in-memory store counts
 * what gets recorded. Each test makes a GuideModel first and the screen after it, so the model
 * outlives the scene that points to it. Clicks change the model's step, the view follows, and the
 * finish handler in the QML root notes what the model looked like at that moment. The tests
 * compare both sides: the items on screen, and the model with its store's write count.
 */
#include "AccessibilityPreferences.h"
#include "AccessibleTree.h"
#include "InMemoryOnboardingCompletionStore.h"
#include "OnboardingViewModel.h"
#include "SettingsScreenHarness.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The guide as the main window lays it out, with what its finish action saw of the model.
const QByteArray guideScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Settings
Item {
    id: screen
    property OnboardingViewModel model
    property int finishedCount: 0
    property bool recordedBeforeFinished: false
    AuroraBackground { anchors.fill: parent }
    Loader {
        x: 32
        y: 32
        width: 620
        active: screen.model !== null
        sourceComponent: OnboardingView {
            viewModel: screen.model
            onFinished: {
                screen.finishedCount += 1
                screen.recordedBeforeFinished = screen.model.hasCompleted && !screen.model.isPresented
            }
        }
    }
}
)";

// The store comes before the model because members are initialised in this order and the model is
// built from it. Keeping the shared pointer lets a test read writes() after the model has used the
// store.
struct GuideModel
{
    std::shared_ptr<InMemoryOnboardingCompletionStore> store =
        std::make_shared<InMemoryOnboardingCompletionStore>();
    OnboardingViewModel model{store};
};

QString textOf(const SettingsScreenHarness &screen, const char16_t *name)
{
    return screen.item(QString::fromUtf16(name))->property("text").toString();
}

} // namespace

// The three screens in turn through "下一步": what each shows and which buttons work there.
TEST(OnboardingViewScreen, WalksItsThreeScreensWithTheirRowsAndButtons)
{
    GuideModel guide;
    SettingsScreenHarness screen(guideScreen, {{u"model"_qs, QVariant::fromValue(&guide.model)}},
                                 QSize(684, 620));
    ASSERT_TRUE(screen.shows(u"onboardingView"_qs));

    // One entry per screen, in walking order. back, skip and finish say which buttons work; finish
    // also decides whether the next button is shown, as the two exclude each other. backValue is
    // what the back button speaks, and the first entry has one although its button is disabled.
    const struct
    {
        const char16_t *position;
        const char16_t *title;
        QStringList principles;
        bool summary;
        bool back;
        const char16_t *backValue;
        bool skip;
        bool finish;
        const char16_t *picture;
    } screens[] = {
        {u"第 1 / 3 屏",
         u"先看清楚",
         {u"readOnlyScan"_qs, u"nothingPreselected"_qs},
         false,
         false,
         u"已在第一屏",
         true,
         false,
         u"onboarding-first-screen.png"},
        {u"第 2 / 3 屏",
         u"只做一件事",
         {u"trashOnly"_qs, u"localProcessing"_qs},
         false,
         true,
         u"回到先看清楚",
         true,
         false,
         u"onboarding-second-screen.png"},
        {u"第 3 / 3 屏",
         u"权限按需",
         {},
         true,
         true,
         u"回到只做一件事",
         false,
         true,
         u"onboarding-last-screen.png"},
    };
    // All four rows are checked on each screen, so a row left over from the screen before is
    // caught as well.
    const QStringList everyPrinciple{u"readOnlyScan"_qs, u"nothingPreselected"_qs, u"trashOnly"_qs,
                                     u"localProcessing"_qs};
    for (const auto &expected : screens) {
        SCOPED_TRACE(QString::fromUtf16(expected.position).toStdString());
        EXPECT_EQ(textOf(screen, u"onboardingPosition"), QString::fromUtf16(expected.position));
        EXPECT_EQ(textOf(screen, u"onboardingTitle"), QString::fromUtf16(expected.title));
        for (const QString &principle : everyPrinciple)
            EXPECT_EQ(screen.shows(u"principle_" + principle), expected.principles.contains(principle))
                << principle.toStdString();
        EXPECT_EQ(screen.shows(u"permissionSummary"_qs), expected.summary);
        QQuickItem *back = screen.item(u"onboardingBack"_qs);
        EXPECT_EQ(back->isEnabled(), expected.back);
        EXPECT_EQ(back->property("accessibleValue").toString(), QString::fromUtf16(expected.backValue));
        EXPECT_EQ(screen.item(u"onboardingSkip"_qs)->isEnabled(), expected.skip);
        EXPECT_EQ(screen.shows(u"onboardingNext"_qs), !expected.finish);
        EXPECT_EQ(screen.shows(u"onboardingFinish"_qs), expected.finish);
        screen.savePicture(QString::fromUtf16(expected.picture));
        if (!expected.finish)
            screen.click(u"onboardingNext"_qs);
    }
    // One step back from the last screen lands on the second. Nothing may have been recorded so
    // far, since walking through the guide is not finishing it.
    screen.click(u"onboardingBack"_qs);
    EXPECT_EQ(guide.model.step(), OnboardingStep::singleAction);
    EXPECT_EQ(guide.store->writes(), 0);
    EXPECT_TRUE(guide.model.isPresented());

    AccessibleTree::activate();
    const QStringList problems = AccessibleTree::problems(screen.item(u"onboardingView"_qs));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// "跳过" leads to the last screen from either earlier one and never ends the guide; "开始使用" ends it,
// records it once and runs the finish action once, after the model was updated.
TEST(OnboardingViewScreen, SkipLeadsToTheLastScreenAndStartFinishesOnce)
{
    for (int start : {0, 1}) {
        SCOPED_TRACE(start);
        GuideModel guide;
        // The step is set before the screen is built, so the guide opens on it. The guide is new
        // in each pass, which makes the write counts start from zero.
        guide.model.setStepIndex(start);
        SettingsScreenHarness screen(guideScreen, {{u"model"_qs, QVariant::fromValue(&guide.model)}},
                                     QSize(684, 620));
        screen.click(u"onboardingSkip"_qs);
        EXPECT_EQ(guide.model.step(), OnboardingStep::permissionsOnDemand);
        EXPECT_TRUE(screen.shows(u"permissionSummary"_qs));
        EXPECT_FALSE(screen.item(u"onboardingSkip"_qs)->isEnabled());
        EXPECT_TRUE(guide.model.isPresented());
        EXPECT_EQ(guide.store->writes(), 0);

        screen.click(u"onboardingFinish"_qs);
        EXPECT_EQ(screen.screen()->property("finishedCount").toInt(), 1);
        // The flag was taken inside the finish handler, so it proves the order: had the handler
        // run before the model was updated, it would be false.
        EXPECT_TRUE(screen.screen()->property("recordedBeforeFinished").toBool());
        EXPECT_EQ(guide.store->writes(), 1);
        EXPECT_FALSE(guide.model.isPresented());
        // Finishing also moves the step back from permissionsOnDemand.
        EXPECT_EQ(guide.model.step(), OnboardingStep::readOnlyAndSelection);
    }
}

TEST(OnboardingViewScreen, TurnsSolidUnderReduceTransparency)
{
    // The preference lives in a shared instance, so it is put back when the test ends, even after
    // an early return. Being declared first, this object is destroyed last, when the screen is
    // already gone.
    struct Reset
    {
        ~Reset() { AccessibilityPreferences::instance()->setReduceTransparency(false); }
    } reset;
    GuideModel guide;
    SettingsScreenHarness screen(guideScreen, {{u"model"_qs, QVariant::fromValue(&guide.model)}},
                                 QSize(684, 620));
    const QColor obsidian = QColor::fromRgbF(0.025f, 0.035f, 0.09f);
    // The colour must differ before the switch, or the equality below would prove nothing. It is
    // read right after the change without waiting, so the view has to follow at once.
    EXPECT_NE(screen.item(u"onboardingView"_qs)->property("color").value<QColor>(), obsidian);
    AccessibilityPreferences::instance()->setReduceTransparency(true);
    EXPECT_EQ(screen.item(u"onboardingView"_qs)->property("color").value<QColor>(), obsidian);
    screen.savePicture(u"onboarding-reduce-transparency.png"_qs);
}
