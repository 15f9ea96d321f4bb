/*
 * Builds the list of maps from which the page switch draws its buttons. Order, titles and
 * identifiers come from SpaceCleanupPages, while the symbol and shortcut digit are chosen here.
 */
#include "SpaceCleanupPageSwitch.h"

#include "SpaceCleanupPage.h"

#include <QVariantMap>

namespace {

struct PageKey
{
    QString symbol;
    QString key;
};

// The switch has no default label, so compiler warnings can point out a page that lacks a case;
// such a page would get an empty symbol and key.
PageKey pageKey(SpaceCleanupPage page)
{
    switch (page) {
    case SpaceCleanupPage::cleanableItems:
        return {QStringLiteral("sparkle.magnifyingglass"), QStringLiteral("1")};
    case SpaceCleanupPage::spaceAnalysis:
        return {QStringLiteral("chart.bar.doc.horizontal"), QStringLiteral("2")};
    }
    return {};
}

} // namespace

QVariantList SpaceCleanupPageSwitch::pages()
{
    QVariantList list;
    for (SpaceCleanupPage page : SpaceCleanupPages::all()) {
        const QString title = SpaceCleanupPages::title(page);
        // One key feeds the shortcut, tooltip and hint, so they agree: "1" gives "Ctrl+1" in the
        // first two.
        const auto [symbol, key] = pageKey(page);
        list.append(QVariantMap{
            {QStringLiteral("id"), SpaceCleanupPages::storedForm(page)},
            {QStringLiteral("title"), title},
            {QStringLiteral("symbol"), symbol},
            {QStringLiteral("shortcut"), QString(u"Ctrl+" + key)},
            {QStringLiteral("toolTip"), tr("切换到%1（Ctrl+%2）").arg(title, key)},
            {QStringLiteral("accessibleLabel"), tr("%1，空间清理子页面").arg(title)},
            // The tab's name says the page and its selected state whether it is shown.
            {QStringLiteral("accessibleHint"), tr("快捷键 Ctrl %1").arg(key)},
        });
    }
    return list;
}
