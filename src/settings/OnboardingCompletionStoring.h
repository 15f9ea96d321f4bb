#pragma once

// The record of a finished first-run guide. Implementations: UserDefaultsOnboardingCompletionStore
// (live), InMemoryOnboardingCompletionStore.
class OnboardingCompletionStoring
{
public:
    virtual ~OnboardingCompletionStoring() = default;

    // Whether a finished guide is recorded; asked once, when the guide's model is built.
    virtual bool isCompleted() const = 0;
    virtual void markCompleted() = 0;
};
