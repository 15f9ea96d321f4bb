/*
 * Gives each cleanup page a stored word and a translated title, and finds a page from its word by
 * comparing it with storedForm() of each page in all(). A page missing from that list could be
 * stored but not read back.
 */
#include "SpaceCleanupPage.h"

#include <QCoreApplication>

namespace SpaceCleanupPages {

const QList<SpaceCleanupPage> &all()
{
    static const QList<SpaceCleanupPage> pages{SpaceCleanupPage::cleanableItems, SpaceCleanupPage::spaceAnalysis};
    return pages;
}

QString storedForm(SpaceCleanupPage page)
{
    switch (page) {
    case SpaceCleanupPage::cleanableItems:
        return QStringLiteral("cleanableItems");
    case SpaceCleanupPage::spaceAnalysis:
        return QStringLiteral("spaceAnalysis");
    }
    return {};
}

std::optional<SpaceCleanupPage> fromStoredForm(const QString &text)
{
    for (SpaceCleanupPage page : all()) {
        if (storedForm(page) == text)
            return page;
    }
    return std::nullopt;
}

QString title(SpaceCleanupPage page)
{
    switch (page) {
    case SpaceCleanupPage::cleanableItems:
        return QCoreApplication::translate("SpaceCleanupPage", "可清理项目");
    case SpaceCleanupPage::spaceAnalysis:
        return QCoreApplication::translate("SpaceCleanupPage", "空间分析");
    }
    // A value outside the enum gets an empty title.
    return {};
}

} // namespace SpaceCleanupPages
