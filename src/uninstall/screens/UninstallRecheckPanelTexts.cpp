/*
 * Passes QML's loosely typed arguments to UninstallRecheckPanelText and turns the struct it
 * returns back into nested maps. Variants are first narrowed to optionals, so "nothing" stays
 * distinct from zero, and enumerations leave as fixed words. The wording and the choice of state
 * are made in UninstallRecheckPanelText, not here.
 */
#include "UninstallRecheckPanelTexts.h"

#include "UninstallRecheckPanelText.h"

namespace {

// These words are identifiers for QML to compare, not display text, so they are not translated.
QString stateName(UninstallRecheckPanelText::State state)
{
    switch (state) {
    case UninstallRecheckPanelText::State::hidden:
        return QStringLiteral("hidden");
    case UninstallRecheckPanelText::State::offered:
        return QStringLiteral("offered");
    case UninstallRecheckPanelText::State::running:
        return QStringLiteral("running");
    case UninstallRecheckPanelText::State::result:
        return QStringLiteral("result");
    }
    return QStringLiteral("hidden");
}

QString kindName(UninstallRecheckCategory::Kind kind)
{
    switch (kind) {
    case UninstallRecheckCategory::Kind::foundUserResidues:
        return QStringLiteral("foundUserResidues");
    case UninstallRecheckCategory::Kind::foundReadOnlyAssociations:
        return QStringLiteral("foundReadOnlyAssociations");
    case UninstallRecheckCategory::Kind::incomplete:
        return QStringLiteral("incomplete");
    case UninstallRecheckCategory::Kind::notFoundInCheckedScope:
        return QStringLiteral("notFoundInCheckedScope");
    }
    // A kind outside the enumeration gives an empty word, unlike stateName(), which falls back to
    // "hidden".
    return {};
}

} // namespace

QVariantMap UninstallRecheckPanelTexts::panel(bool canRunRecheck, bool isRunning, const QVariant &report,
                                              const QVariant &receiptMovedBytes)
{
    std::optional<UninstallRecheckReport> value;
    // Only a variant holding exactly this type counts as a report. Undefined, null or another type
    // leaves the optional empty, and the panel then acts as if no check had finished.
    if (report.metaType() == QMetaType::fromType<UninstallRecheckReport>())
        value = report.value<UninstallRecheckReport>();
    std::optional<qint64> movedBytes;
    bool isNumber = false;
    // Null skips the conversion, so isNumber stays false and no value is passed on. A real 0
    // converts, sets isNumber and is passed on as 0. Text that is not a number fails the
    // conversion and also counts as nothing.
    const qint64 moved = receiptMovedBytes.isNull() ? 0 : receiptMovedBytes.toLongLong(&isNumber);
    if (isNumber)
        movedBytes = moved;
    const UninstallRecheckPanelText text =
        UninstallRecheckPanelText::of(canRunRecheck, isRunning, value, movedBytes);
    QVariantList rows;
    for (const UninstallRecheckCategoryRow &row : text.rows) {
        rows << QVariantMap{
            {QStringLiteral("kind"), kindName(row.kind)},
            {QStringLiteral("text"), row.label.text},
            {QStringLiteral("symbol"), row.label.symbol},
            {QStringLiteral("tone"), themeToneName(row.label.tone)},
            {QStringLiteral("accessibilityLabel"), row.accessibilityLabel},
            {QStringLiteral("lines"), row.lines},
            {QStringLiteral("note"), row.note},
        };
    }
    // All four keys are present in every state; outside "result" the texts and the row list are
    // simply empty.
    return {
        {QStringLiteral("state"), stateName(text.state)},
        {QStringLiteral("subjectLine"), text.subjectLine},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("foundBytesSentence"), text.foundBytesSentence},
    };
}
