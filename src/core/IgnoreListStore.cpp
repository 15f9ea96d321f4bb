/*
 * Holds the ignore rules in memory, in step with a repository, and tells the screens of changes
 * through signals. A change passes refuseChange(), works out a new list beside the current one and
 * hands it to persist(), which saves it and calls setRules() once the save has succeeded. A reload
 * goes the other way, from the repository into setRules() and setLoadState(). The setters return
 * when nothing differs, and otherwise store the value before they emit, so that a listener reads
 * the new state. Load phase and m_mutating together decide isOperational(), so both of their
 * setters end in announceOperational().
 */
#include "IgnoreListStore.h"

#include "IgnoreRuleGroup.h"
#include "UuidText.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>

namespace {

// Later first; rules created at the same instant keep their order.
QList<IgnoreRule> newestFirst(QList<IgnoreRule> rules)
{
    std::stable_sort(rules.begin(), rules.end(),
                     [](const IgnoreRule &a, const IgnoreRule &b) { return a.createdAt > b.createdAt; });
    return rules;
}

QVariantMap ruleRow(const IgnoreRule &rule)
{
    return {
        {QStringLiteral("id"), UuidText::of(rule.id)},
        {QStringLiteral("displayName"), rule.displayName},
        {QStringLiteral("typeTitle"), rule.kind.typeTitle()},
        {QStringLiteral("exactMatchDescription"), rule.kind.exactMatchDescription()},
        {QStringLiteral("type"), storedForm(rule.kind.tag())},
        {QStringLiteral("createdAt"), rule.createdAt},
        {QStringLiteral("schemaVersion"), rule.schemaVersion},
    };
}

} // namespace

// The matcher is built from m_rules, which the header declares before it; the other order would
// read an unbuilt list. With autoload the phase is already `loading` when reload() starts, so
// reload() announces no change to it.
IgnoreListStore::IgnoreListStore(std::shared_ptr<IgnoreRuleRepository> repository,
                                 QList<IgnoreRule> initialRules, bool autoload, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_rules(newestFirst(std::move(initialRules))),
      m_matcher(m_rules),
      m_loadState(autoload ? IgnoreListLoadState::loading() : IgnoreListLoadState::ready())
{
    if (autoload)
        reload();
}

void IgnoreListStore::setPersistenceError(const std::optional<QString> &error)
{
    if (m_persistenceError == error)
        return;
    m_persistenceError = error;
    Q_EMIT persistenceErrorChanged();
}

bool IgnoreListStore::isOperational() const
{
    return m_loadState.phase() == IgnoreListLoadState::Phase::ready && !m_mutating;
}

QCoro::Task<> IgnoreListStore::reload()
{
    // Each call takes its own number. If a second reload starts while the first is reading, the
    // counter stands at 2, and the first, holding 1, leaves without touching rules or phase.
    const quint64 generation = ++m_loadGeneration;
    setLoadState(IgnoreListLoadState::loading());
    const QPointer<IgnoreListStore> self(this);
    const IgnoreRuleRepository::LoadResult loaded = co_await m_repository->load();
    // The store may have been destroyed during the wait, so `self` is tested before any member is
    // read.
    if (!self || generation != m_loadGeneration)
        co_return;
    if (loaded) {
        // The rules go in before the phase turns `ready`, so that whoever reacts to that phase
        // already filters by them.
        setRules(newestFirst(loaded->rules));
        setLoadState(IgnoreListLoadState::ready());
    } else {
        setLoadState(IgnoreListLoadState::failed(loaded.error().description()));
    }
}

QCoro::Task<IgnoreListStore::AddResult> IgnoreListStore::add(IgnoreRule rule)
{
    if (const auto refusal = refuseChange())
        co_return std::unexpected(*refusal);
    // Only the kind is compared: a rule that differs merely in id, name or date counts as a
    // duplicate, and the caller gets the existing one back.
    for (const IgnoreRule &existing : std::as_const(m_rules)) {
        if (existing.kind == rule.kind)
            co_return existing;
    }
    QList<IgnoreRule> updated = m_rules;
    // The sort is stable, so a new rule with the same creation time as an existing one is listed
    // after it.
    updated.append(rule);
    const ChangeResult saved = co_await persist(newestFirst(std::move(updated)));
    if (!saved)
        co_return std::unexpected(saved.error());
    co_return rule;
}

QCoro::Task<IgnoreListStore::ChangeResult> IgnoreListStore::remove(QUuid id)
{
    if (const auto refusal = refuseChange())
        co_return std::unexpected(*refusal);
    QList<IgnoreRule> kept;
    kept.reserve(m_rules.size());
    std::copy_if(m_rules.cbegin(), m_rules.cend(), std::back_inserter(kept),
                 [&id](const IgnoreRule &rule) { return rule.id != id; });
    // An unchanged size means that no rule had the id, which counts as success.
    if (kept.size() == m_rules.size())
        co_return ChangeResult{};
    co_return co_await persist(std::move(kept));
}

QCoro::Task<IgnoreListStore::ChangeResult> IgnoreListStore::clearAll()
{
    if (const auto refusal = refuseChange())
        co_return std::unexpected(*refusal);
    if (m_rules.isEmpty())
        co_return ChangeResult{};
    co_return co_await persist({});
}

std::optional<IgnoreRuleRepositoryError> IgnoreListStore::refuseChange()
{
    std::optional<IgnoreRuleRepositoryError> refusal;
    // The load phase is tested first, so a change asked for during both a reload and a save is
    // refused as unavailable.
    if (m_loadState.phase() != IgnoreListLoadState::Phase::ready)
        refusal = IgnoreRuleRepositoryError::unavailable();
    else if (m_mutating)
        refusal = IgnoreRuleRepositoryError::mutationInProgress();
    if (refusal)
        setPersistenceError(refusal->description());
    return refusal;
}

// Callers must have passed refuseChange() first, since nothing here stops two saves from
// overlapping. The flag is set before the first wait, so a change asked for meanwhile is refused.
QCoro::Task<IgnoreListStore::ChangeResult> IgnoreListStore::persist(QList<IgnoreRule> rules)
{
    setMutating(true);
    IgnoreRuleDocument document;
    document.rules = rules;
    const QPointer<IgnoreListStore> self(this);
    const ChangeResult saved = co_await m_repository->save(document);
    // With the store gone there is no state left to update, but the caller still learns how the
    // save ended.
    if (!self)
        co_return saved;
    if (saved) {
        // The new rules take effect before setMutating(false) can make the list operational again;
        // otherwise a listener could start work under the old rules.
        setRules(std::move(rules));
        setPersistenceError(std::nullopt);
    } else {
        setPersistenceError(
            QCoreApplication::translate("IgnoreListStore", "忽略列表未能保存：%1 当前规则未改变。")
                .arg(saved.error().description()));
    }
    setMutating(false);
    co_return saved;
}

void IgnoreListStore::setRules(QList<IgnoreRule> rules)
{
    if (rules == m_rules)
        return;
    m_rules = std::move(rules);
    // The matcher is rebuilt before the signal, because listeners filter their results again
    // through isIgnored().
    m_matcher = IgnoreRuleMatcher(m_rules);
    Q_EMIT rulesChanged();
}

void IgnoreListStore::setLoadState(const IgnoreListLoadState &state)
{
    if (state == m_loadState)
        return;
    // Taken before the phase changes, as the answer depends on it. Going from `loading` to `ready`
    // during a save gives false both times, so isOperationalChanged() is not emitted.
    const bool wasOperational = isOperational();
    m_loadState = state;
    Q_EMIT loadStateChanged();
    announceOperational(wasOperational);
}

void IgnoreListStore::setMutating(bool mutating)
{
    if (mutating == m_mutating)
        return;
    const bool wasOperational = isOperational();
    m_mutating = mutating;
    Q_EMIT isMutatingChanged();
    announceOperational(wasOperational);
}

void IgnoreListStore::announceOperational(bool wasOperational)
{
    if (isOperational() != wasOperational)
        Q_EMIT isOperationalChanged();
}

QString IgnoreListStore::loadStateId() const
{
    return storedForm(m_loadState.phase());
}

QVariantList IgnoreListStore::ruleGroups() const
{
    QVariantList groups;
    for (const auto &[group, rules] : IgnoreRuleGroups::grouped(m_rules)) {
        QVariantList rows;
        for (const IgnoreRule &rule : rules)
            rows.append(ruleRow(rule));
        groups.append(QVariantMap{
            {QStringLiteral("group"), storedForm(group)},
            {QStringLiteral("title"), IgnoreRuleGroups::title(group)},
            {QStringLiteral("count"), rows.size()},
            {QStringLiteral("rules"), rows},
        });
    }
    return groups;
}

void IgnoreListStore::startReload()
{
    reload();
}

void IgnoreListStore::startRemoval(const QString &ruleID)
{
    // Text that is not a UUID is ignored: nothing is removed and no error is set.
    if (const std::optional<QUuid> id = UuidText::parse(ruleID))
        remove(*id);
}

void IgnoreListStore::startClearAll()
{
    clearAll();
}
