/*
 * Holds the requested section, the cleanup page and a request counter, and announces their changes
 * to the windows that follow them. Both section entry points and the ignore-list request end in
 * the same typed request(), so the order of its signals is the contract. The ignore-list flag
 * travels apart from them and is fetched by the page itself.
 */
#include "AppNavigationState.h"

#include <QVariantMap>

#include <utility>

AppNavigationState::AppNavigationState(QObject *parent) : QObject(parent) {}

void AppNavigationState::setSpaceCleanupPage(SpaceCleanupPage page)
{
    if (m_spaceCleanupPage == page)
        return;
    m_spaceCleanupPage = page;
    Q_EMIT spaceCleanupPageChanged();
}

void AppNavigationState::request(AppSection section)
{
    if (m_requestedSection != section) {
        m_requestedSection = section;
        Q_EMIT requestedSectionChanged();
    }
    // Done before the revision is raised, so a handler of the revision signal already finds both
    // the section and the page in place.
    if (section == AppSection::cleanup)
        setSpaceCleanupPage(SpaceCleanupPage::cleanableItems);
    // Raised even when the section is unchanged; this is what lets a repeated request be noticed.
    ++m_requestRevision; // unsigned: wraps to 0 after the largest value
    Q_EMIT requestRevisionChanged();
}

void AppNavigationState::request(const QString &sectionId)
{
    // An unknown identifier raises no revision, so nothing acts on it.
    if (const auto section = AppSections::fromStoredForm(sectionId))
        request(*section);
}

void AppNavigationState::requestIgnoreList()
{
    // Set before request(), whose signals may run handlers at once; a page that takes the flag
    // from such a handler would otherwise find it false.
    m_ignoreListRequested = true;
    request(AppSection::settings);
}

bool AppNavigationState::takeIgnoreListRequest()
{
    // Reads and clears in one step. Two requests before a take still give a single true, and
    // asking for another section in between does not clear the flag.
    return std::exchange(m_ignoreListRequested, false);
}

QString AppNavigationState::requestedSectionId() const
{
    return AppSections::storedForm(m_requestedSection);
}

QString AppNavigationState::spaceCleanupPageId() const
{
    return SpaceCleanupPages::storedForm(m_spaceCleanupPage);
}

void AppNavigationState::setSpaceCleanupPageId(const QString &pageId)
{
    if (const auto page = SpaceCleanupPages::fromStoredForm(pageId))
        setSpaceCleanupPage(*page);
}

QVariantList AppNavigationState::sections() const
{
    QVariantList list;
    for (AppSection section : AppSections::all()) {
        list.append(QVariantMap{{QStringLiteral("id"), AppSections::storedForm(section)},
                                {QStringLiteral("title"), AppSections::title(section)},
                                {QStringLiteral("subtitle"), AppSections::subtitle(section)},
                                {QStringLiteral("symbol"), AppSections::symbolName(section)}});
    }
    return list;
}
