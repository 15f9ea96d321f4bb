#pragma once

#include "ExecutionReceipt.h"
#include "ThemeTone.h"

#include <QString>

// What the uninstall completion card shows for a verified receipt: whether the application bundle
// reached the Trash (the receipt's first item, which an uninstall plan always puts first), the
// outcome symbol, title and tint, the planned/moved line, the history warning line and whether
// "返回所选应用" is offered. The tint and the symbol are decided apart: a run that moved the bundle but
// skipped a leftover shows the check mark in the warning colour. Pure; any thread.
struct UninstallCompletionText
{
    bool applicationMoved = false;
    QString symbol;
    QString title;
    QString detail;
    ThemeTone tone = ThemeTone::healthy;
    // Empty when there is no warning to show.
    QString historyWarningLine;
    bool offersReturn = false;

    // `applicationName` is the last execution report's; empty when the model holds no report, which
    // the title writes as "应用". An empty `historySaveWarning` means none.
    static UninstallCompletionText of(const ExecutionReceipt &receipt, const QString &applicationName,
                                      const QString &historySaveWarning = {});
};
