/*
 * Defines the order of the guide's screens and their texts. allSteps() is the single list behind
 * both the index lookup and the total in the position text, so a new step has to be added there as
 * well as to the enum and the switches.
 */
#include "OnboardingStep.h"

#include <QCoreApplication>

namespace OnboardingSteps {

QList<OnboardingStep> allSteps()
{
    return {OnboardingStep::readOnlyAndSelection, OnboardingStep::singleAction,
            OnboardingStep::permissionsOnDemand};
}

std::optional<OnboardingStep> fromRawValue(int rawValue)
{
    // Searching the list instead of casting keeps invalid indexes out of the enum: -1 or 3 matches
    // no entry and falls through to nullopt.
    for (OnboardingStep step : allSteps()) {
        if (int(step) == rawValue)
            return step;
    }
    return std::nullopt;
}

QString title(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::readOnlyAndSelection:
        return QCoreApplication::translate("OnboardingStep", "先看清楚");
    case OnboardingStep::singleAction:
        return QCoreApplication::translate("OnboardingStep", "只做一件事");
    case OnboardingStep::permissionsOnDemand:
        return QCoreApplication::translate("OnboardingStep", "权限按需");
    }
    return {};
}

QString subtitle(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::readOnlyAndSelection:
        return QCoreApplication::translate("OnboardingStep", "分析不碰您的文件，也从不替您做选择。");
    case OnboardingStep::singleAction:
        return QCoreApplication::translate("OnboardingStep", "需要处理时，只做一件可恢复的事。");
    case OnboardingStep::permissionsOnDemand:
        return QCoreApplication::translate("OnboardingStep", "只有在真的需要时才申请权限，拒绝也能继续用。");
    }
    return {};
}

QString positionText(OnboardingStep step)
{
    // The raw value counts from zero and the shown position from one: the last step gives 2 + 1 =
    // 3 of 3, "第 3 / 3 屏". This holds only while raw values stay contiguous from 0.
    return QCoreApplication::translate("OnboardingStep", "第 %1 / %2 屏")
        .arg(int(step) + 1)
        .arg(allSteps().size());
}

} // namespace OnboardingSteps
