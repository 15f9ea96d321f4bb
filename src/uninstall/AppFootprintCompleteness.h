#pragma once

#include "AppFootprintCoverageGap.h"
#include "AppFootprintIdentityChangeDetail.h"

#include <QList>
#include <QString>

#include <optional>

// Why a footprint cannot be judged at all: the bundle is no longer the scanned one, the application
// scan failed (with a sentence saying so), or the bundle identifier is missing or unsafe. Built through
// the named constructors, which keep the payload matching the kind. Plain value, any thread.
class AppFootprintCannotJudgeReason
{
public:
    enum class Kind
    {
        applicationIdentityChanged,
        scanResultDamaged,
        missingBundleIdentifier,
        invalidBundleIdentifier,
    };

    static AppFootprintCannotJudgeReason applicationIdentityChanged(AppFootprintIdentityChangeDetail detail);
    static AppFootprintCannotJudgeReason scanResultDamaged(QString detail);
    static AppFootprintCannotJudgeReason missingBundleIdentifier();
    static AppFootprintCannotJudgeReason invalidBundleIdentifier();

    Kind kind() const { return m_kind; }
    // Present for applicationIdentityChanged only.
    std::optional<AppFootprintIdentityChangeDetail> identityChange() const { return m_identityChange; }
    // The sentence of scanResultDamaged; empty for the other kinds.
    const QString &detail() const { return m_detail; }

    bool operator==(const AppFootprintCannotJudgeReason &) const = default;

private:
    explicit AppFootprintCannotJudgeReason(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::optional<AppFootprintIdentityChangeDetail> m_identityChange;
    QString m_detail;
};

// Why a footprint was not checked in full although nothing went wrong.
enum class AppFootprintNotCheckedReason
{
    associationAnalysisDisabled,
    awaitingReports,
};

// The verdict on how far a footprint can be trusted: partial (with the gaps that make it so), cannot
// be judged, not checked, or complete. Built through the named constructors. Plain value, any thread.
class AppFootprintCompleteness
{
public:
    enum class Kind
    {
        partial,
        cannotJudge,
        notChecked,
        complete,
    };

    static AppFootprintCompleteness partial(QList<AppFootprintCoverageGap> gaps);
    static AppFootprintCompleteness cannotJudge(AppFootprintCannotJudgeReason reason);
    static AppFootprintCompleteness notChecked(AppFootprintNotCheckedReason reason);
    static AppFootprintCompleteness complete();

    Kind kind() const { return m_kind; }
    // The gaps of a partial verdict; empty for the other kinds.
    const QList<AppFootprintCoverageGap> &gaps() const { return m_gaps; }
    // Present for cannotJudge only.
    const std::optional<AppFootprintCannotJudgeReason> &cannotJudgeReason() const
    {
        return m_cannotJudgeReason;
    }
    // Present for notChecked only.
    std::optional<AppFootprintNotCheckedReason> notCheckedReason() const { return m_notCheckedReason; }

    bool operator==(const AppFootprintCompleteness &) const = default;

private:
    explicit AppFootprintCompleteness(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    QList<AppFootprintCoverageGap> m_gaps;
    std::optional<AppFootprintCannotJudgeReason> m_cannotJudgeReason;
    std::optional<AppFootprintNotCheckedReason> m_notCheckedReason;
};
