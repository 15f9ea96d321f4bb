#pragma once

#include "CleanupRisk.h"

#include <QList>
#include <QString>
#include <QVariantList>

// One of the four places the scan introduction names before the first scan: its title, the folder
// as the user knows it and its risk. Display texts only; the scanner never reads them back.
// Plain value; any thread.
struct ScanIntroductionScope
{
    QString title;
    QString locationText;
    CleanupRisk risk = CleanupRisk::safe;

    bool operator==(const ScanIntroductionScope &) const = default;

    // The fixed four, in the order they are shown: caches, logs, crash reports, downloaded installers.
    static QList<ScanIntroductionScope> all();
    // The same list for QML: each {title, locationText, risk (stored word)}.
    static QVariantList values();
};
