#pragma once

#include "UninstallerViewModel.h"

#include <QtQml/qqml.h>

// Lets the uninstaller screens name the view model's type in QML; the section screen receives its
// instance from whoever builds the section.
struct UninstallerViewModelType
{
    Q_GADGET
    QML_FOREIGN(UninstallerViewModel)
    QML_NAMED_ELEMENT(UninstallerViewModel)
    QML_UNCREATABLE("The uninstaller screens receive their view model from the section.")
};
