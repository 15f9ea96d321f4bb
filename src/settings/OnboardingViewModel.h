#pragma once

#include "OnboardingCompletionStoring.h"
#include "OnboardingStep.h"

#include <QObject>

#include <memory>

// The state of the first-run guide: the screen shown, whether the guide stands over the main window
// and whether a finished guide is recorded. Built once per process over the completion record, which
// it asks once; the guide is shown exactly when none is recorded and stays until finish(). The skip
// action and a re-open from the settings page assign the step and the presentation from outside.
// Every assignment notifies, as the screens expect. Confined to the UI thread.
class OnboardingViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int step READ stepIndex WRITE setStepIndex NOTIFY stepChanged)
    Q_PROPERTY(bool isPresented READ isPresented WRITE setPresented NOTIFY isPresentedChanged)
    Q_PROPERTY(bool hasCompleted READ hasCompleted NOTIFY hasCompletedChanged)

public:
    explicit OnboardingViewModel(std::shared_ptr<OnboardingCompletionStoring> store,
                                 QObject *parent = nullptr);

    OnboardingStep step() const { return m_step; }
    void setStep(OnboardingStep step);
    bool isPresented() const { return m_isPresented; }
    void setPresented(bool presented);
    bool hasCompleted() const { return m_hasCompleted; }

    // From the first screen to the second, from the second to the third; nothing on the last.
    Q_INVOKABLE void next();
    // From the third screen to the second, from the second to the first; nothing on the first.
    Q_INVOKABLE void back();
    // Records completion, hides the guide and puts it back on its first screen.
    Q_INVOKABLE void finish();

    int stepIndex() const { return int(m_step); }
    // An index other than 0, 1 or 2 changes nothing.
    void setStepIndex(int index);

Q_SIGNALS:
    void stepChanged();
    void isPresentedChanged();
    void hasCompletedChanged();

private:
    OnboardingStep m_step = OnboardingStep::readOnlyAndSelection;
    bool m_isPresented = false;
    bool m_hasCompleted = false;
    std::shared_ptr<OnboardingCompletionStoring> m_store;
};
