#pragma once

#include "CleanupViewModel.h"

#include <QtQml/qqml.h>

// Lets the cleanup screens name the view model's type in QML; the page receives its instance from
// whoever builds the page.
struct CleanupViewModelType
{
    Q_GADGET
    QML_FOREIGN(CleanupViewModel)
    QML_NAMED_ELEMENT(CleanupViewModel)
    QML_UNCREATABLE("The page receives its cleanup view model from the application.")
};
