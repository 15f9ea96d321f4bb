/*
 * Moves the first-run guide between its screens and records its completion. The constructor
 * derives visibility from the store; afterwards every change passes through a setter or finish(),
 * which update the member before emitting so that handlers read the new value.
 */
#include "OnboardingViewModel.h"

OnboardingViewModel::OnboardingViewModel(std::shared_ptr<OnboardingCompletionStoring> store, QObject *parent)
    : QObject(parent), m_store(std::move(store))
{
    // The store must not be null. It is read through m_store because the parameter has already
    // been moved from, and no signal is needed since nothing can be connected yet.
    m_hasCompleted = m_store->isCompleted();
    m_isPresented = !m_hasCompleted;
}

void OnboardingViewModel::setStep(OnboardingStep step)
{
    m_step = step;
    Q_EMIT stepChanged();
}

void OnboardingViewModel::setPresented(bool presented)
{
    m_isPresented = presented;
    Q_EMIT isPresentedChanged();
}

void OnboardingViewModel::setStepIndex(int index)
{
    if (const std::optional<OnboardingStep> step = OnboardingSteps::fromRawValue(index))
        setStep(*step);
}

void OnboardingViewModel::next()
{
    switch (m_step) {
    case OnboardingStep::readOnlyAndSelection:
        setStep(OnboardingStep::singleAction);
        break;
    case OnboardingStep::singleAction:
        setStep(OnboardingStep::permissionsOnDemand);
        break;
    case OnboardingStep::permissionsOnDemand:
        break;
    }
}

void OnboardingViewModel::back()
{
    switch (m_step) {
    case OnboardingStep::permissionsOnDemand:
        setStep(OnboardingStep::singleAction);
        break;
    case OnboardingStep::singleAction:
        setStep(OnboardingStep::readOnlyAndSelection);
        break;
    case OnboardingStep::readOnlyAndSelection:
        break;
    }
}

void OnboardingViewModel::finish()
{
    // Completion is recorded before any signal goes out, and the guide is hidden before the step
    // is reset, so handlers of stepChanged already see it as not presented.
    m_store->markCompleted();
    m_hasCompleted = true;
    Q_EMIT hasCompletedChanged();
    setPresented(false);
    setStep(OnboardingStep::readOnlyAndSelection);
}
