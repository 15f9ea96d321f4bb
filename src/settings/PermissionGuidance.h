#pragma once

#include "SystemPermissionKind.h"

#include <QString>

// The texts of the re-check control and the request buttons, shared by every permission screen.
// The re-check texts are looked up once per process, on first use. Any thread.
namespace PermissionGuidance {

const QString &recheckButtonTitle();
const QString &recheckAccessibilityLabel();
const QString &recheckAccessibilityHint();
const QString &recheckHelp();

QString requestButtonTitle(SystemPermissionKind kind);

} // namespace PermissionGuidance
