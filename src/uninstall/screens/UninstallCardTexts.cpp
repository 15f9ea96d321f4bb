/*
 * Unpacks what QML passes in, has a text type derive the wording, and packs the result into a map.
 * The progress and the receipt arrive as QVariant and are checked for their exact type before use.
 * The map keys are the interface to the cards, so renaming one here breaks its reader without a
 * build error. Tones cross as names through themeToneName().
 */
#include "UninstallCardTexts.h"

#include "UninstallCompletionText.h"
#include "UninstallProgressText.h"
#include "UninstallerStatusCardText.h"

QVariantMap UninstallCardTexts::progress(const QVariant &progress)
{
    // The type is compared first, because value() on an unrelated type gives a default-constructed
    // progress instead of asking for idle().
    const UninstallProgress value = progress.metaType() == QMetaType::fromType<UninstallProgress>()
                                        ? progress.value<UninstallProgress>()
                                        : UninstallProgress::idle();
    const UninstallProgressText text = UninstallProgressText::of(value);
    // The path comes straight from the progress; the other entries are derived by
    // UninstallProgressText.
    return {
        {QStringLiteral("currentPath"), value.currentPath},
        {QStringLiteral("countLine"), text.countLine},
        {QStringLiteral("fraction"), text.fraction},
        {QStringLiteral("percentText"), text.percentText},
        {QStringLiteral("movedBytesText"), text.movedBytesText},
        {QStringLiteral("failureCountText"), text.failureCountText},
    };
}

QVariantMap UninstallCardTexts::completion(const QVariant &receipt, const QString &applicationName,
                                           const QString &historySaveWarning)
{
    // A default receipt has no items, so UninstallCompletionText then reports the application as
    // not moved.
    const ExecutionReceipt value = receipt.metaType() == QMetaType::fromType<ExecutionReceipt>()
                                       ? receipt.value<ExecutionReceipt>()
                                       : ExecutionReceipt{};
    const UninstallCompletionText text =
        UninstallCompletionText::of(value, applicationName, historySaveWarning);
    return {
        {QStringLiteral("applicationMoved"), text.applicationMoved},
        {QStringLiteral("symbol"), text.symbol},
        {QStringLiteral("title"), text.title},
        {QStringLiteral("detail"), text.detail},
        {QStringLiteral("tone"), themeToneName(text.tone)},
        {QStringLiteral("historyWarningLine"), text.historyWarningLine},
        {QStringLiteral("offersReturn"), text.offersReturn},
    };
}

QVariantMap UninstallCardTexts::statusCard(bool cancelled, const QString &failureMessage)
{
    // `failureMessage` matters only for the failed card; with `cancelled` true it is ignored, even
    // when it is not empty.
    const UninstallerStatusCardText text = cancelled ? UninstallerStatusCardText::cancelled()
                                                     : UninstallerStatusCardText::failed(failureMessage);
    return {
        {QStringLiteral("title"), text.title},
        {QStringLiteral("message"), text.message},
        {QStringLiteral("symbol"), text.symbol},
        {QStringLiteral("tone"), themeToneName(text.tone)},
        {QStringLiteral("actionTitle"), text.actionTitle},
    };
}
