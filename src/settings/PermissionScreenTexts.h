#pragma once

#include "PermissionStatus.h"
#include "PermissionStatusSnapshot.h"
#include "SystemPermissionKind.h"

#include <QString>
#include <QStringList>

// The sentences the permission strip and the permission settings section compose from the kinds and
// statuses: spoken labels and values of their rows and buttons, and the four explanation lines of a
// permission. Each composed text is one localized entry. Pure; current locale, any thread.
namespace PermissionScreenTexts {

// Both permissions as spoken by the re-check button, e.g. "读取受保护目录：已授权；发送提醒：无法确认".
QString recheckValue(const PermissionStatusSnapshot &snapshot);

// The strip offers its request button only for a permission that is not granted.
bool stripOffersRequest(PermissionStatus status);
// "权限状态 读取受保护目录"
QString stripRowLabel(SystemPermissionKind kind);
// The status, "。" and what still works without the permission.
QString stripRowValue(SystemPermissionKind kind, PermissionStatus status);
QString stripRowHint();
// "读取受保护目录：了解如何授权" (the same ending for both kinds).
QString stripRequestLabel(SystemPermissionKind kind);

// "权限说明 读取受保护目录"
QString sectionRowLabel(SystemPermissionKind kind);
// The status, then why, what for and what happens without it.
QString sectionRowValue(SystemPermissionKind kind, PermissionStatus status);
// "读取受保护目录：打开系统设置"
QString sectionRequestLabel(SystemPermissionKind kind);
QString sectionRequestHint();
// Why, what for, what happens without it and when it is asked for, one line each.
QStringList explanationLines(SystemPermissionKind kind);

} // namespace PermissionScreenTexts
