#pragma once

#include <QList>
#include <QString>

#include <optional>

// How often the health dashboard and the tray panel refresh. The stored form is kept in the user
// defaults; the health dashboard decides what each choice means in seconds.
enum class DashboardRefreshPreference { automatic, thirtySeconds, sixtySeconds, fiveMinutes };

namespace DashboardRefreshPreferences {

const QList<DashboardRefreshPreference> &all();
QString storedForm(DashboardRefreshPreference preference);
// Exactly one of the four stored forms (whole string, case-sensitive); anything else gives nothing.
std::optional<DashboardRefreshPreference> fromStoredForm(const QString &text);
QString title(DashboardRefreshPreference preference);
// The base interval of health sampling in seconds: 5, 30, 60 or 300.
double baseIntervalSeconds(DashboardRefreshPreference preference);

} // namespace DashboardRefreshPreferences
