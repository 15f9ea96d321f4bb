#pragma once

#include "OnboardingViewModel.h"
#include "PermissionStatusViewModel.h"

#include <QtQml/qqml.h>

// Lets the permission and guide screens name their models' types in QML; each screen receives its
// instance from its host.
struct PermissionStatusViewModelType
{
    Q_GADGET
    QML_FOREIGN(PermissionStatusViewModel)
    QML_NAMED_ELEMENT(PermissionStatusViewModel)
    QML_UNCREATABLE("The screen receives its permission model from its host.")
};

struct OnboardingViewModelType
{
    Q_GADGET
    QML_FOREIGN(OnboardingViewModel)
    QML_NAMED_ELEMENT(OnboardingViewModel)
    QML_UNCREATABLE("The guide receives its model from the application.")
};
