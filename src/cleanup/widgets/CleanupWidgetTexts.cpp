/*
 * Converts the plain values held by the QML widgets into display strings, or into maps whose keys
 * QML reads by name. The wording and number formats come from the risk, progress and file row
 * helpers; the functions here convert types at the boundary and choose the fallback. The map keys
 * are part of the contract with QML: renaming one compiles and then leaves its reader with
 * undefined.
 */
#include "CleanupWidgetTexts.h"

#include "CleanupProgressText.h"
#include "ExecutionReceiptBuildError.h"
#include "FileCandidateRowText.h"
#include "RiskBadgeStyle.h"

#include <QDateTime>

QString CleanupWidgetTexts::eyebrowText(const QString &eyebrow)
{
    return eyebrow.toUpper();
}

QVariantMap CleanupWidgetTexts::riskBadge(const QString &storedRisk)
{
    // An unknown word gives no value here, and the default ToneLabel then fills the same three
    // keys.
    const std::optional<CleanupRisk> risk = fromStoredForm<CleanupRisk>(storedRisk);
    const ToneLabel style = risk ? RiskBadgeStyle::of(*risk) : ToneLabel{};
    return {
        {QStringLiteral("text"), style.text},
        {QStringLiteral("symbol"), style.symbol},
        {QStringLiteral("tone"), themeToneName(style.tone)},
    };
}

QString CleanupWidgetTexts::fileSizeText(qint64 allocatedBytes)
{
    return FileCandidateRowText::sizeText(allocatedBytes);
}

QString CleanupWidgetTexts::fileModifiedText(const QVariant &modifiedAt)
{
    // canConvert() looks at the type alone. A string passes it and can still parse to an invalid
    // date, which modifiedText() turns into an empty text.
    if (!modifiedAt.canConvert<QDateTime>())
        return {};
    return FileCandidateRowText::modifiedText(modifiedAt.toDateTime());
}

QVariantMap CleanupWidgetTexts::progress(qint64 completedCount, qint64 totalCount, qint64 movedBytes,
                                         qint64 failureCount)
{
    const CleanupProgressText text = CleanupProgressText::of(completedCount, totalCount, movedBytes, failureCount);
    return {
        {QStringLiteral("countLine"), text.countLine},
        {QStringLiteral("fraction"), text.fraction},
        {QStringLiteral("percentText"), text.percentText},
        {QStringLiteral("movedBytesText"), text.movedBytesText},
        {QStringLiteral("failureCountText"), text.failureCountText},
    };
}

QString CleanupWidgetTexts::receiptBuildErrorDescription(const QVariant &error)
{
    // The exact type is compared, so a value that could merely be converted to text, such as a
    // number, gives an empty description.
    if (error.metaType() == QMetaType::fromType<ExecutionReceiptBuildError>())
        return error.value<ExecutionReceiptBuildError>().description();
    if (error.metaType() == QMetaType::fromType<QString>())
        return error.toString();
    return {};
}
