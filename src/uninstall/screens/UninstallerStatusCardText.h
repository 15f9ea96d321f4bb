#pragma once

#include "ThemeTone.h"

#include <QString>

// The card shown instead of the application browser when the application scan was cancelled or
// failed: title, message, symbol, tint and the title of its one action (a new scan). Pure; any
// thread.
struct UninstallerStatusCardText
{
    QString title;
    QString message;
    QString symbol;
    ThemeTone tone = ThemeTone::warning;
    QString actionTitle;

    static UninstallerStatusCardText cancelled();
    // `failureMessage` is the failed phase's own text, shown verbatim.
    static UninstallerStatusCardText failed(const QString &failureMessage);
};
