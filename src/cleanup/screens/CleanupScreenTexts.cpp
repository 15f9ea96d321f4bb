/*
 * Thin forwarding layer that lets QML reach the scan texts; the progress map is first turned back
 * into a record.
 */
#include "CleanupScreenTexts.h"

#include "ScanIntroductionScope.h"
#include "ScanProgressText.h"

QVariantList CleanupScreenTexts::introductionScopes()
{
    return ScanIntroductionScope::values();
}

QVariantMap CleanupScreenTexts::scanProgress(const QVariantMap &progress)
{
    return ScanProgressText::value(ScanProgressText::fromMap(progress));
}
