#pragma once

#include "AppAssociationKind.h"
#include "AppResidueKind.h"

#include <QString>
#include <QtGlobal>

// One leftover row of a footprint or a recheck, identified by `id` (the leftover's own id). Plain
// value, any thread.
struct AppFootprintResidueEntry
{
    QString id;
    AppResidueKind kind = AppResidueKind::cache;
    QString path;
    qint64 allocatedBytes = 0;

    bool operator==(const AppFootprintResidueEntry &) const = default;
};

// One background-item row of a footprint or a recheck, identified by `id`; listed, never sized.
// Plain value, any thread.
struct AppFootprintAssociationEntry
{
    QString id;
    AppAssociationKind kind = AppAssociationKind::embeddedLoginItem;
    QString path;
    bool isInsideApplicationBundle = false;

    bool operator==(const AppFootprintAssociationEntry &) const = default;
};
