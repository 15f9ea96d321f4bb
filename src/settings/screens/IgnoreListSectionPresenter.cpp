/*
 * Adapts the ignore list to properties that QML can bind to. setIgnoreList() forwards the list's
 * signals to changed(), and the getters then read the list again, so no copy of the rules is kept
 * here. The getters that depend on the list test the pointer first, since the list may be absent
 * or destroyed at any read.
 */
#include "IgnoreListSectionPresenter.h"

#include "IgnoreListSectionText.h"
#include "IgnoreListStore.h"
#include "StandardLocations.h"

#include <QVariantMap>

namespace {

// The keys are the names QML reads from each row, so renaming one breaks the card without a
// compile error.
QVariantMap rowMap(const IgnoreListSectionText::Row &row)
{
    return {
        {QStringLiteral("id"), row.id},
        {QStringLiteral("displayName"), row.displayName},
        {QStringLiteral("typeTitle"), row.typeTitle},
        {QStringLiteral("exactMatchDescription"), row.exactMatchDescription},
        {QStringLiteral("symbol"), row.symbol},
        {QStringLiteral("createdLine"), row.createdLine},
        {QStringLiteral("withdrawLabel"), row.withdrawLabel},
    };
}

} // namespace

QObject *IgnoreListSectionPresenter::ignoreListObject() const
{
    return m_ignoreList.data();
}

void IgnoreListSectionPresenter::setIgnoreList(QObject *ignoreList)
{
    // The cast gives null both for null and for an object of another type, so either one detaches
    // the current list.
    auto *store = qobject_cast<IgnoreListStore *>(ignoreList);
    if (store == m_ignoreList)
        return;
    // Drops all connections from the old list to this object; otherwise its later changes would
    // still refresh the card.
    if (m_ignoreList)
        disconnect(m_ignoreList, nullptr, this, nullptr);
    m_ignoreList = store;
    if (store) {
        for (auto signal : {&IgnoreListStore::rulesChanged, &IgnoreListStore::loadStateChanged,
                            &IgnoreListStore::persistenceErrorChanged})
            connect(store, signal, this, &IgnoreListSectionPresenter::changed);
        // The QPointer is already null when destroyed() is emitted, so the bindings refreshed by
        // it read the state without a list.
        connect(store, &QObject::destroyed, this, &IgnoreListSectionPresenter::changed);
    }
    // Both signals are needed: the first covers the ignoreList property, the second the properties
    // derived from the list's contents.
    Q_EMIT ignoreListChanged();
    Q_EMIT changed();
}

QString IgnoreListSectionPresenter::loadState() const
{
    return m_ignoreList ? m_ignoreList->loadStateId() : QStringLiteral("loading");
}

QString IgnoreListSectionPresenter::failureMessage() const
{
    return m_ignoreList ? m_ignoreList->loadFailureMessage() : QString();
}

QString IgnoreListSectionPresenter::loadingMessage() const
{
    const StandardLocations locations = StandardLocations::live();
    return IgnoreListSectionText::loadingMessage(locations.shownPath(locations.ignoreRulesDirectory()));
}

bool IgnoreListSectionPresenter::hasRules() const
{
    return m_ignoreList && !m_ignoreList->rules().isEmpty();
}

// The nested lists and maps are rebuilt at each read, so QML holds a copy that does not follow
// later changes until changed() makes it read again.
QVariantList IgnoreListSectionPresenter::groups() const
{
    QVariantList result;
    if (!m_ignoreList)
        return result;
    for (const IgnoreListSectionText::Group &group : IgnoreListSectionText::groups(m_ignoreList->rules())) {
        QVariantList rows;
        for (const IgnoreListSectionText::Row &row : group.rows)
            rows.append(rowMap(row));
        result.append(QVariantMap{
            {QStringLiteral("group"), group.group},
            {QStringLiteral("title"), group.title},
            {QStringLiteral("countText"), group.countText},
            {QStringLiteral("rules"), rows},
        });
    }
    return result;
}

QString IgnoreListSectionPresenter::clearConfirmationMessage() const
{
    return IgnoreListSectionText::clearConfirmationMessage(m_ignoreList ? m_ignoreList->rules().size() : 0);
}

bool IgnoreListSectionPresenter::showsSaveAlert() const
{
    // An error with empty text still raises the alert; saveAlertMessage() then supplies the
    // neutral sentence.
    return m_ignoreList && m_ignoreList->persistenceError().has_value();
}

QString IgnoreListSectionPresenter::saveAlertMessage() const
{
    return IgnoreListSectionText::saveAlertMessage(m_ignoreList ? m_ignoreList->persistenceError()
                                                                : std::nullopt);
}
