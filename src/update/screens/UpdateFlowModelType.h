#pragma once

#include "UpdateFlowModel.h"

#include <QtQml/qqml.h>

// Lets the About page name its update flow model's type in QML; the page receives its instance
// from the application.
struct UpdateFlowModelType
{
    Q_GADGET
    QML_FOREIGN(UpdateFlowModel)
    QML_NAMED_ELEMENT(UpdateFlowModel)
    QML_UNCREATABLE("The About page receives its update flow model from the application.")
};
