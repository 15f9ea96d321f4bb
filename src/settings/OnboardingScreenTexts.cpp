/*
 * Decides what each screen of the first-run guide shows and which buttons work there, as pure
 * functions of the step. Principle rows fill the first two screens and the permission summary
 * fills the last. The button rules mirror the moves of OnboardingViewModel, so the two have to
 * change together. Titles of steps and principles come from their own modules and are inserted
 * into sentences translated here.
 */
#include "OnboardingScreenTexts.h"

#include <QCoreApplication>

namespace {

// Gives every sentence of this namespace the same translation context. A source without a
// translation comes back unchanged, so the Chinese literals double as the fallback text.
QString onboardingScreenText(const char *source)
{
    return QCoreApplication::translate("OnboardingScreenTexts", source);
}

} // namespace

namespace OnboardingScreenTexts {

// The first two screens together cover the four principles, each exactly once; a new principle
// stays invisible until it is added to one of these lists.
QList<OnboardingPrinciple> principles(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::readOnlyAndSelection:
        return {OnboardingPrinciple::readOnlyScan, OnboardingPrinciple::nothingPreselected};
    case OnboardingStep::singleAction:
        return {OnboardingPrinciple::trashOnly, OnboardingPrinciple::localProcessing};
    case OnboardingStep::permissionsOnDemand:
        return {};
    }
    return {};
}

// The results are symbol identifiers, not display text, so they bypass translation.
QString principleSymbol(OnboardingPrinciple principle)
{
    switch (principle) {
    case OnboardingPrinciple::readOnlyScan:
        return QStringLiteral("eye");
    case OnboardingPrinciple::nothingPreselected:
        return QStringLiteral("checklist");
    case OnboardingPrinciple::trashOnly:
        return QStringLiteral("trash");
    case OnboardingPrinciple::localProcessing:
        return QStringLiteral("lock.shield");
    }
    return {};
}

QString principleLabel(OnboardingPrinciple principle)
{
    return onboardingScreenText("安全原则 %1").arg(OnboardingPrinciples::title(principle));
}

bool showsPermissionSummary(OnboardingStep step)
{
    return step == OnboardingStep::permissionsOnDemand;
}

QList<Fact> permissionFacts()
{
    return {{QStringLiteral("switch.2"), onboardingScreenText("两项可选权限"),
             onboardingScreenText("读取受保护目录、发送提醒。")},
            {QStringLiteral("hand.tap"), onboardingScreenText("需要时才申请"),
             onboardingScreenText("使用相关功能时，会先说明为什么需要、用来做什么。")},
            {QStringLiteral("arrow.triangle.branch"), onboardingScreenText("拒绝不影响其他功能"),
             onboardingScreenText("未授权的相关能力不可用，其余功能照常使用。")}};
}

QString permissionSummaryLabel()
{
    return onboardingScreenText("权限按需说明");
}

QString permissionSummaryValue()
{
    return onboardingScreenText(
        "本应用涉及两项可选权限：读取受保护目录、发送提醒。它们都只在您执行相关操作时才申请，"
        "说明会写明为什么需要、用来做什么、不做会怎样；被拒绝时其余功能照常可用。本引导不会申请任何权限。");
}

QString permissionSummaryNote()
{
    return onboardingScreenText("本引导只作说明，不会申请任何权限。");
}

bool canGoBack(OnboardingStep step)
{
    // Matches OnboardingViewModel::back(), which does nothing on the first screen.
    return step != OnboardingStep::readOnlyAndSelection;
}

bool canSkip(OnboardingStep step)
{
    // The exact opposite of showsFinish(): for each of the three steps one of the two is true, so
    // skipping and finishing are never offered together.
    return step != OnboardingStep::permissionsOnDemand;
}

bool showsFinish(OnboardingStep step)
{
    return step == OnboardingStep::permissionsOnDemand;
}

QString backValue(OnboardingStep step)
{
    // This return also protects the dereference below: the first step has raw value 0, and 0 - 1 =
    // -1 names no step, which would leave the optional empty.
    if (step == OnboardingStep::readOnlyAndSelection)
        return onboardingScreenText("已在第一屏");
    // Relies on consecutive raw values. For the last screen 2 - 1 = 1 gives singleAction, and the
    // result reads "回到只做一件事".
    const auto previous = OnboardingSteps::fromRawValue(int(step) - 1);
    return onboardingScreenText("回到%1").arg(OnboardingSteps::title(*previous));
}

} // namespace OnboardingScreenTexts
