#pragma once

#include "PermissionStatusSnapshot.h"

#include <QCoroTask>

// How the permission model asks where both permissions stand. A query never fails (what cannot be
// determined is unknown) and never requests a permission. Started on the UI thread; resumes there.
// Implementations: SystemPermissionProbe (live), InjectedPermissionProbe.
class PermissionStatusProbing
{
public:
    virtual ~PermissionStatusProbing() = default;

    virtual QCoro::Task<PermissionStatusSnapshot> snapshot() = 0;
};
