/*
 * Builds the dashboard's wording by filling values into source strings that are looked up for
 * translation under one shared context. The spoken score reuses the visible title line, so the two
 * cannot drift apart.
 */
#include "DashboardPageTexts.h"

#include "DisplayDate.h"

#include <QCoreApplication>

namespace DashboardPageTexts {

namespace {

QString dashboardPageText(const char *source)
{
    return QCoreApplication::translate("DashboardPageTexts", source);
}

} // namespace

QString statusLine(const std::optional<QDateTime> &capturedAt)
{
    if (!capturedAt)
        return dashboardPageText("正在读取本机指标…");
    return dashboardPageText("关键指标来自本机 · 更新于 %1")
        .arg(DisplayDate::timeOfDay(*capturedAt, DisplayDate::TimeStyle::standard));
}

QString healthTitleLine(const QString &healthTitle)
{
    return dashboardPageText("您的电脑%1").arg(healthTitle);
}

QString scoreAccessibleValue(const QString &healthTitle, const QString &scoreBasis)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the title line is not
    // mistaken for the place of the basis.
    return dashboardPageText("%1。%2").arg(healthTitleLine(healthTitle), scoreBasis);
}

QString refreshAccessibleValue(bool isSampling)
{
    return isSampling ? dashboardPageText("正在采样") : dashboardPageText("可以刷新");
}

} // namespace DashboardPageTexts
