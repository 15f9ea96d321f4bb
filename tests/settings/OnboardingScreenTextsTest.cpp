/*
 * Pins what the guide's screens take from OnboardingScreenTexts: its functions are called without
 * an object and looked up by step or principle. Tables of expected values are walked and compared
 * with the answers, so a step or principle without a row here goes unchecked.
 */
#include "OnboardingScreenTexts.h"

#include <gtest/gtest.h>

// What each screen of the guide shows and which buttons work there.
TEST(OnboardingScreenTexts, EachScreenShowsItsRowsAndEnablesItsButtons)
{
    using P = OnboardingPrinciple;
    // Skip and finish exclude each other in these rows: the first two screens offer skip, the last
    // one finish. The last also shows the permission summary in place of principles.
    const struct
    {
        OnboardingStep step;
        QList<P> principles;
        bool summary;
        bool back;
        bool skip;
        bool finish;
        // Expected even where going back is disabled: the first screen says that it is the first.
        const char16_t *backValue;
    } cases[] = {
        {OnboardingStep::readOnlyAndSelection,
         {P::readOnlyScan, P::nothingPreselected},
         false,
         false,
         true,
         false,
         u"已在第一屏"},
        {OnboardingStep::singleAction,
         {P::trashOnly, P::localProcessing},
         false,
         true,
         true,
         false,
         u"回到先看清楚"},
        {OnboardingStep::permissionsOnDemand, {}, true, true, false, true, u"回到只做一件事"},
    };
    for (const auto &c : cases) {
        // Names the failing step by its number, as all rows share the same assertions.
        SCOPED_TRACE(int(c.step));
        EXPECT_EQ(OnboardingScreenTexts::principles(c.step), c.principles);
        EXPECT_EQ(OnboardingScreenTexts::showsPermissionSummary(c.step), c.summary);
        EXPECT_EQ(OnboardingScreenTexts::canGoBack(c.step), c.back);
        EXPECT_EQ(OnboardingScreenTexts::canSkip(c.step), c.skip);
        EXPECT_EQ(OnboardingScreenTexts::showsFinish(c.step), c.finish);
        EXPECT_EQ(OnboardingScreenTexts::backValue(c.step), QString::fromUtf16(c.backValue));
    }
}

TEST(OnboardingScreenTexts, PrinciplesAndThePermissionSummaryReadWordForWord)
{
    const struct
    {
        OnboardingPrinciple principle;
        const char *symbol;
        const char16_t *label;
    } principles[] = {
        {OnboardingPrinciple::readOnlyScan, "eye", u"安全原则 只读扫描"},
        {OnboardingPrinciple::nothingPreselected, "checklist", u"安全原则 默认不选"},
        {OnboardingPrinciple::trashOnly, "trash", u"安全原则 只进废纸篓"},
        {OnboardingPrinciple::localProcessing, "lock.shield", u"安全原则 本地处理"},
    };
    for (const auto &p : principles) {
        EXPECT_EQ(OnboardingScreenTexts::principleSymbol(p.principle), QLatin1String(p.symbol));
        EXPECT_EQ(OnboardingScreenTexts::principleLabel(p.principle), QString::fromUtf16(p.label));
    }

    const QList<OnboardingScreenTexts::Fact> facts = OnboardingScreenTexts::permissionFacts();
    // Fatal, because the lines below index three facts.
    ASSERT_EQ(facts.size(), 3);
    EXPECT_EQ(facts[0].symbol, u"switch.2");
    EXPECT_EQ(facts[0].title, u"两项可选权限");
    EXPECT_EQ(facts[1].symbol, u"hand.tap");
    EXPECT_EQ(facts[1].detail, u"使用相关功能时，会先说明为什么需要、用来做什么。");
    EXPECT_EQ(facts[2].symbol, u"arrow.triangle.branch");
    EXPECT_EQ(facts[2].title, u"拒绝不影响其他功能");
    // Compared as a whole, so any change of wording must be made here too.
    EXPECT_EQ(
        OnboardingScreenTexts::permissionSummaryValue(),
        u"本应用涉及两项可选权限：读取受保护目录、发送提醒。它们都只在您执行相关操作时才申请，"
        u"说明会写明为什么需要、用来做什么、不做会怎样；被拒绝时其余功能照常可用。本引导不会申请任何权限。");
}
