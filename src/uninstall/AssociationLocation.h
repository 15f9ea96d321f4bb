#pragma once

#include "AppAssociationKind.h"

#include <QString>

// One folder the background-item scan searches, and the kind of item it holds. Plain value.
struct AssociationLocation
{
    QString rootPath;
    AppAssociationKind kind = AppAssociationKind::userLaunchAgent;

    bool operator==(const AssociationLocation &) const = default;
};
