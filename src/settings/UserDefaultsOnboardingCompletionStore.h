#pragma once

#include "KeyValueStore.h"
#include "OnboardingCompletionStoring.h"

#include <memory>

// The finished guide recorded in the user defaults under two keys: the flag "onboarding.completed"
// and the record's version "onboarding.completionMarkerVersion". A record counts only with a version
// of 1 or more and the flag set; finishing writes true and 1. Confined to the UI thread.
class UserDefaultsOnboardingCompletionStore final : public OnboardingCompletionStoring
{
public:
    static constexpr auto completedKey = "onboarding.completed";
    static constexpr auto markerVersionKey = "onboarding.completionMarkerVersion";

    explicit UserDefaultsOnboardingCompletionStore(std::shared_ptr<KeyValueStore> defaults);

    bool isCompleted() const override;
    void markCompleted() override;

private:
    std::shared_ptr<KeyValueStore> m_defaults;
};
