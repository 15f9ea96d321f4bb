#pragma once

#include <QString>
#include <QtGlobal>

// What the uninstaller shows while an uninstall runs: the item at hand (or a status text), items
// done out of all, bytes moved and failures so far. Plain value, any thread.
struct UninstallProgress
{
    QString currentPath;
    int completedCount = 0;
    int totalCount = 0;
    qint64 movedBytes = 0;
    int failureCount = 0;

    // "准备卸载" with every number 0. Built once, on first use.
    static const UninstallProgress &idle();

    bool operator==(const UninstallProgress &) const = default;
};
