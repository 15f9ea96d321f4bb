#pragma once

#include "AppFootprintReport.h"
#include "AppFootprintTier.h"
#include "ToneLabel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One of the four rows of the footprint panel: its title and symbol, the byte count and the count
// line where the tier has them, and what a screen reader says for the row.
struct AppFootprintTierRow
{
    AppFootprintTier tier = AppFootprintTier::applicationBundle;
    QString title;
    QString symbol;
    std::optional<QString> value;
    std::optional<QString> countText;
    QString accessibilityValue;
};

// The de-duplicated total of the bundle and the attributable leftovers. It is known only when both
// sizes are present and their sum neither overflows nor is negative; otherwise the row shows
// "合计校验失败" when the engine saw its sum check fail, and nothing when it did not, while a screen
// reader always hears "合计校验失败".
struct AppFootprintTotal
{
    std::optional<qint64> bytes;
    // Empty when the row shows no value.
    QString visibleText;
    // The visible text is the failed check, drawn in the warning colour.
    bool visibleIsWarning = false;
    QString accessibilityValue;
};

// Everything the "占用全景" panel shows for the selected application's footprint report, or for no
// report yet (waiting): the completeness badge, the conclusion, the four tier rows and the total
// (both left out when the footprint cannot be judged), the de-duplication note and the lines of
// "依据与限制". Pure; any thread.
struct AppFootprintPanelText
{
    bool hasReport = false;
    // Text and tone of the badge; no symbol.
    ToneLabel badge;
    QString conclusion;
    bool showsTiers = false;
    QList<AppFootprintTierRow> tierRows;
    AppFootprintTotal total;
    // Empty without exclusions.
    QString dedupNote;
    QStringList dedupLines;
    QStringList gapLines;

    static AppFootprintPanelText of(const std::optional<AppFootprintReport> &report);

    static QString conclusionText(const AppFootprintCompleteness &completeness);
    static QString cannotJudgeText(const AppFootprintCannotJudgeReason &reason);
    static QString readOnlyAssociationSummary(const AppFootprintReport &report);
    static QString unattributableSummary(const AppFootprintReport &report);
    static QString tierAccessibilityValue(AppFootprintTier tier, const std::optional<QString> &value,
                                          const std::optional<QString> &countText);
    static AppFootprintTotal totalOf(const AppFootprintReport &report);
};
