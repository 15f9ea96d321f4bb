#pragma once

#include <QList>
#include <QString>

#include <optional>

// The three screens of the first-run guide, in their order; the raw value is the screen's index.
// Pure; texts are looked up with the current locale on any thread.
enum class OnboardingStep
{
    readOnlyAndSelection = 0,
    singleAction = 1,
    permissionsOnDemand = 2
};

namespace OnboardingSteps {

QList<OnboardingStep> allSteps();
// The step of an index; nothing for any index other than 0, 1 or 2.
std::optional<OnboardingStep> fromRawValue(int rawValue);
QString title(OnboardingStep step);
QString subtitle(OnboardingStep step);
// "第 1 / 3 屏" for the first step.
QString positionText(OnboardingStep step);

} // namespace OnboardingSteps
