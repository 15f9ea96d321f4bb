#pragma once

#include "UninstallProgress.h"

#include <QString>

// The texts and the bar value of the card shown while an uninstall moves its items to the Trash.
// Built afresh from each progress value. Pure; any thread.
struct UninstallProgressText
{
    // "已处理 2 / 3 项".
    QString countLine;
    // Completed ÷ total for the bar; 0 while the total is below 1.
    double fraction = 0;
    // The truncated whole percentage for accessibility: "66%"; "0%" while the total is below 1.
    QString percentText;
    // The moved bytes in GB or TB only, so a few megabytes read as "0.0012 GB".
    QString movedBytesText;
    QString failureCountText;

    static UninstallProgressText of(const UninstallProgress &progress);
};
