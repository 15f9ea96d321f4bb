/*
 * Turns each refresh choice into a stored word, a translated title and a base interval in seconds.
 * The list from all() also drives the reverse lookup: fromStoredForm() runs each listed choice
 * through storedForm() and compares, so the stored words are written down in one place. A choice
 * added to the enum needs an entry in that list and a case in each switch.
 */
#include "DashboardRefreshPreference.h"

#include <QCoreApplication>

namespace DashboardRefreshPreferences {

const QList<DashboardRefreshPreference> &all()
{
    static const QList<DashboardRefreshPreference> preferences{
        DashboardRefreshPreference::automatic, DashboardRefreshPreference::thirtySeconds,
        DashboardRefreshPreference::sixtySeconds, DashboardRefreshPreference::fiveMinutes};
    return preferences;
}

QString storedForm(DashboardRefreshPreference preference)
{
    switch (preference) {
    case DashboardRefreshPreference::automatic:
        return QStringLiteral("automatic");
    case DashboardRefreshPreference::thirtySeconds:
        return QStringLiteral("thirtySeconds");
    case DashboardRefreshPreference::sixtySeconds:
        return QStringLiteral("sixtySeconds");
    case DashboardRefreshPreference::fiveMinutes:
        return QStringLiteral("fiveMinutes");
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return {};
}

std::optional<DashboardRefreshPreference> fromStoredForm(const QString &text)
{
    // Text that matches no listed choice, an empty string included, falls out of the loop and
    // gives nothing.
    for (DashboardRefreshPreference preference : all()) {
        if (storedForm(preference) == text)
            return preference;
    }
    return std::nullopt;
}

QString title(DashboardRefreshPreference preference)
{
    switch (preference) {
    case DashboardRefreshPreference::automatic:
        return QCoreApplication::translate("DashboardRefreshPreference", "自动（自适应）");
    case DashboardRefreshPreference::thirtySeconds:
        return QCoreApplication::translate("DashboardRefreshPreference", "30 秒");
    case DashboardRefreshPreference::sixtySeconds:
        return QCoreApplication::translate("DashboardRefreshPreference", "1 分钟");
    case DashboardRefreshPreference::fiveMinutes:
        return QCoreApplication::translate("DashboardRefreshPreference", "5 分钟");
    }
    return {};
}

double baseIntervalSeconds(DashboardRefreshPreference preference)
{
    switch (preference) {
    case DashboardRefreshPreference::automatic:
        return 5;
    case DashboardRefreshPreference::thirtySeconds:
        return 30;
    case DashboardRefreshPreference::sixtySeconds:
        return 60;
    case DashboardRefreshPreference::fiveMinutes:
        return 300;
    }
    // A value outside the enum gets the same 5 seconds as automatic, so the interval is never
    // zero.
    return 5;
}

} // namespace DashboardRefreshPreferences
