#pragma once

#include "ExecutionReceipt.h"
#include "ThemeTone.h"

#include <QString>

// The outcome the cleanup completion card reads from a receipt: its title, detail sentence, tint,
// emblem symbol, and whether opening the Trash makes sense (something was moved). Pure; any thread.
struct CleanupCompletionText
{
    QString title;
    QString detail;
    ThemeTone tone = ThemeTone::healthy;
    QString emblemSymbol;
    bool canOpenTrash = false;

    static CleanupCompletionText of(const ExecutionReceipt &receipt);
};
