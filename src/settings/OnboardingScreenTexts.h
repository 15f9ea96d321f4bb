#pragma once

#include "OnboardingPrinciple.h"
#include "OnboardingStep.h"

#include <QList>
#include <QString>

// What the first-run guide shows on each screen and which of its buttons work there, with the
// spoken texts it composes. The guide only explains: these texts are fixed and come from no
// permission model. Pure; current locale, any thread.
namespace OnboardingScreenTexts {

// One line of the permission summary on the last screen.
struct Fact
{
    QString symbol;
    QString title;
    QString detail;
};

// The principle rows of a screen; none on the last.
QList<OnboardingPrinciple> principles(OnboardingStep step);
// "eye", "checklist", "trash", "lock.shield".
QString principleSymbol(OnboardingPrinciple principle);
// "安全原则 只读扫描"
QString principleLabel(OnboardingPrinciple principle);

// The permission summary stands on the last screen only.
bool showsPermissionSummary(OnboardingStep step);
QList<Fact> permissionFacts();
QString permissionSummaryLabel();
QString permissionSummaryValue();
QString permissionSummaryNote();

// "上一步" works from the second screen on; "跳过" everywhere but on the last screen, where
// "开始使用" stands in place of "下一步".
bool canGoBack(OnboardingStep step);
bool canSkip(OnboardingStep step);
bool showsFinish(OnboardingStep step);
// "已在第一屏" on the first screen, else "回到" and the previous screen's title.
QString backValue(OnboardingStep step);

} // namespace OnboardingScreenTexts
