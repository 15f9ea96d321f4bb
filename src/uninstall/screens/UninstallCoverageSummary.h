#pragma once

#include "CoverageStatus.h"
#include "ScanCoverage.h"
#include "ThemeTone.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

// The verdict of one scan report's coverage records, shown instead of an empty leftover or
// background-item list: the most significant status, a title and a message for it, and the issue
// counts behind it. An empty result means nothing exists only when every record completed. Plain
// value, any thread; the texts are translated for the current locale.
struct UninstallCoverageSummary
{
    QString title;
    QString message;
    // Absent when there were no records.
    std::optional<CoverageStatus> status;
    qint64 issueCount = 0;
    qint64 accessIssueCount = 0;
    qint64 sampledIssueCount = 0;
    // Every record's issueCount minus its retained samples, summed; not clamped at zero.
    qint64 omittedIssueCount = 0;

    // `emptyResultTitle` is the caller's title for a completed scan that found nothing.
    static UninstallCoverageSummary of(const QList<ScanCoverage> &records, const QString &emptyResultTitle);

    // The counts line of the empty view; empty while no issue was recorded.
    QString countsLine() const;
    // What the empty view shows: "title", "message", "tone" and "countsLine".
    QVariantMap toVariantMap() const;

    bool operator==(const UninstallCoverageSummary &) const = default;
};

// The tint of a coverage status on the uninstaller screens; no record reads as unknown (accent).
ThemeTone uninstallCoverageTone(std::optional<CoverageStatus> status);
