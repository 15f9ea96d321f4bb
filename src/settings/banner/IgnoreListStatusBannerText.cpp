/*
 * Chooses symbol, tone, title and message for a load state; the count is used only when the list
 * is ready.
 */
#include "IgnoreListStatusBannerText.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("IgnoreListStatusBanner", text);
}

} // namespace

IgnoreListStatusBannerText IgnoreListStatusBannerText::of(const IgnoreListLoadState &state,
                                                          qint64 ignoredCount, const QLocale &locale)
{
    switch (state.phase()) {
    case IgnoreListLoadState::Phase::loading:
        return {QStringLiteral("hourglass"), QStringLiteral("warning"), tr("正在加载忽略列表"),
                tr("加载完成前不会把任何项目加入执行选择。原始扫描报告、Coverage 与权限问题保持不变。")};
    case IgnoreListLoadState::Phase::ready:
        // With an English (US) locale, a count of 1234 appears in the title as "1,234".
        return {QStringLiteral("eye.slash.fill"), QStringLiteral("accent"),
                tr("本次展示已精确忽略 %1 项").arg(locale.toString(ignoredCount)),
                tr("忽略只作用于扫描完成后的展示和操作层；上方原始候选统计与扫描覆盖没有被改写。")};
    // Leaving the switch here lets the return below serve the failed phase and also a value that
    // is no enumerator, which then shows the danger banner.
    case IgnoreListLoadState::Phase::failed:
        break;
    }
    return {QStringLiteral("exclamationmark.shield.fill"), QStringLiteral("danger"),
            tr("忽略列表不可用，选择与执行已暂停"), state.message()};
}
