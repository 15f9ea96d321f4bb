#pragma once

#include "IgnoreListLoadState.h"
#include "IgnoreRule.h"
#include "IgnoreRuleMatcher.h"
#include "IgnoreRuleRepository.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QUuid>
#include <QVariantList>

#include <expected>
#include <memory>
#include <optional>

// The user's ignore list while the application runs: the rules newest first, whether they are
// loaded, and the three changes (add, remove, clear), each saved through the repository before it
// takes effect in memory. Every scan-result filter asks isIgnored(); cleanup and uninstall run only
// while the list isOperational() (loaded and not saving), so a list that failed to load can never
// let an item the user asked to keep be moved.
//
// A change is refused while the list is not loaded or while another change is being saved; a
// refusal or a failed save is kept in persistenceError() for display and leaves the rules as they
// were. Reloads and changes are coroutines that resume on the UI thread; when a reload is started
// while another is still reading, only the later one takes effect.
//
// One instance is created by the composition root (over the rule file, loading at once) and shared
// by every screen; a cleanup screen given none makes a private empty one. Confined to the UI thread.
class IgnoreListStore : public QObject
{
    Q_OBJECT
    // "loading", "ready" or "failed".
    Q_PROPERTY(QString loadState READ loadStateId NOTIFY loadStateChanged)
    // The failed load's sentence; empty otherwise.
    Q_PROPERTY(QString loadFailureMessage READ loadFailureMessage NOTIFY loadStateChanged)
    // The last refusal or save failure; empty when there is none.
    Q_PROPERTY(QString persistenceError READ persistenceErrorText NOTIFY persistenceErrorChanged)
    Q_PROPERTY(bool hasPersistenceError READ hasPersistenceError NOTIFY persistenceErrorChanged)
    Q_PROPERTY(bool isMutating READ isMutating NOTIFY isMutatingChanged)
    Q_PROPERTY(bool isOperational READ isOperational NOTIFY isOperationalChanged)
    Q_PROPERTY(int ruleCount READ ruleCount NOTIFY rulesChanged)
    // The groups that hold rules, in display order, each {group, title, count, rules}; each rule row is
    // {id, displayName, typeTitle, exactMatchDescription, type, createdAt, schemaVersion}, newest first.
    Q_PROPERTY(QVariantList ruleGroups READ ruleGroups NOTIFY rulesChanged)

public:
    using AddResult = std::expected<IgnoreRule, IgnoreRuleRepositoryError>;
    using ChangeResult = std::expected<void, IgnoreRuleRepositoryError>;

    // Starts `ready` with the initial rules; with `autoload`, starts `loading` and begins reading
    // the repository at once (the constructor does not wait).
    explicit IgnoreListStore(std::shared_ptr<IgnoreRuleRepository> repository,
                             QList<IgnoreRule> initialRules = {}, bool autoload = false,
                             QObject *parent = nullptr);

    const QList<IgnoreRule> &rules() const { return m_rules; }
    const IgnoreListLoadState &loadState() const { return m_loadState; }
    const std::optional<QString> &persistenceError() const { return m_persistenceError; }
    // Screens set it to nothing once the user has read it.
    void setPersistenceError(const std::optional<QString> &error);
    bool isMutating() const { return m_mutating; }
    // Loaded and no change being saved.
    bool isOperational() const;
    const std::shared_ptr<IgnoreRuleRepository> &repository() const { return m_repository; }

    // Reads the rules again; `loading` meanwhile, then `ready` with the rules in store order, or
    // `failed` with the error's sentence and the rules left as they were. Never fails to the caller.
    QCoro::Task<> reload();
    // The rule in effect: an existing rule of exactly the same kind (nothing saved), or the new one
    // once it is saved.
    QCoro::Task<AddResult> add(IgnoreRule rule);
    // Nothing is saved when no rule has the id.
    QCoro::Task<ChangeResult> remove(QUuid id);
    // Nothing is saved when the list is already empty.
    QCoro::Task<ChangeResult> clearAll();

    // Whether a finding is hidden by the rules as they stand, whatever the load state.
    bool isIgnored(const CleanupFileCandidate &candidate) const { return m_matcher.isIgnored(candidate); }
    bool isIgnored(const AppResidueCandidate &residue) const { return m_matcher.isIgnored(residue); }
    bool isIgnored(const InstalledApplication &application) const { return m_matcher.isIgnored(application); }

    QString loadStateId() const;
    QString loadFailureMessage() const { return m_loadState.message(); }
    QString persistenceErrorText() const { return m_persistenceError.value_or(QString()); }
    bool hasPersistenceError() const { return m_persistenceError.has_value(); }
    int ruleCount() const { return int(m_rules.size()); }
    QVariantList ruleGroups() const;

    // The screens' buttons: start a reload, a removal by id text or a clear, without waiting; the
    // outcome shows in the properties.
    Q_INVOKABLE void startReload();
    Q_INVOKABLE void startRemoval(const QString &ruleID);
    Q_INVOKABLE void startClearAll();
    Q_INVOKABLE void clearPersistenceError() { setPersistenceError(std::nullopt); }

Q_SIGNALS:
    void rulesChanged();
    void loadStateChanged();
    void persistenceErrorChanged();
    void isMutatingChanged();
    void isOperationalChanged();

private:
    // The gate every change passes first: nothing, or the refusal (already shown).
    std::optional<IgnoreRuleRepositoryError> refuseChange();
    // Saves the new rules and only then takes them; on failure keeps the old ones and says so.
    QCoro::Task<ChangeResult> persist(QList<IgnoreRule> rules);

    void setRules(QList<IgnoreRule> rules);
    void setLoadState(const IgnoreListLoadState &state);
    void setMutating(bool mutating);
    void announceOperational(bool wasOperational);

    std::shared_ptr<IgnoreRuleRepository> m_repository;
    QList<IgnoreRule> m_rules;
    IgnoreRuleMatcher m_matcher;
    IgnoreListLoadState m_loadState = IgnoreListLoadState::ready();
    std::optional<QString> m_persistenceError;
    bool m_mutating = false;
    // Counts reloads, so that only the latest one takes effect.
    quint64 m_loadGeneration = 0;
};
