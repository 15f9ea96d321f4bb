#pragma once

#include "StoredWords.h"

#include <QString>

// The four safety rules the first-run guide states, in their order. Pure; texts are looked up with
// the current locale on any thread.
enum class OnboardingPrinciple
{
    readOnlyScan,
    nothingPreselected,
    trashOnly,
    localProcessing
};

template <> struct StoredWords<OnboardingPrinciple>
{
    static constexpr StoredWord<OnboardingPrinciple> table[]{
        {OnboardingPrinciple::readOnlyScan, u"readOnlyScan"},
        {OnboardingPrinciple::nothingPreselected, u"nothingPreselected"},
        {OnboardingPrinciple::trashOnly, u"trashOnly"},
        {OnboardingPrinciple::localProcessing, u"localProcessing"},
    };
};

namespace OnboardingPrinciples {

QString title(OnboardingPrinciple principle);
QString statement(OnboardingPrinciple principle);

} // namespace OnboardingPrinciples
