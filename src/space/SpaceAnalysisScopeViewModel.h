#pragma once

#include "SpaceAnalysisDirectoryChoosing.h"
#include "SpaceAnalysisScope.h"
#include "SpaceAnalysisScopeCandidate.h"
#include "SpaceAnalysisScopeRejection.h"
#include "SpaceAnalysisScopeValidating.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantList>

#include <memory>
#include <optional>

class AccessibilityAnnouncing;
class StandardLocations;

// The folders the user has chosen for space analysis in this run of the application, and the last
// refusal. Every folder enters only through the scope validator, so the list never holds the same
// folder twice nor one folder inside another. Offers four common folders (home, Downloads,
// Documents, Desktop, whether or not they exist) and further folders from the directory chooser;
// a refusal is shown through lastRejection, raises feedbackRevision (also when it repeats) and is
// announced to assistive technology. Nothing is stored, scanned or changed on disk.
//
// One instance for the life of the process, made by the composition root; confined to the UI thread.
class SpaceAnalysisScopeViewModel : public QObject
{
    Q_OBJECT
    // Rows {id, displayName, path, sourceTitle} in the order the scopes were accepted.
    Q_PROPERTY(QVariantList selectedScopes READ selectedScopeRows NOTIFY selectedScopesChanged)
    Q_PROPERTY(int scopeCount READ scopeCount NOTIFY selectedScopesChanged)
    Q_PROPERTY(bool hasRejection READ hasRejection NOTIFY lastRejectionChanged)
    Q_PROPERTY(QString rejectionMessage READ rejectionMessage NOTIFY lastRejectionChanged)
    Q_PROPERTY(quint64 feedbackRevision READ feedbackRevision NOTIFY feedbackRevisionChanged)
    // Rows {displayName, path}, in the fixed order home, Downloads, Documents, Desktop.
    Q_PROPERTY(QVariantList commonScopeCandidates READ commonScopeCandidateRows CONSTANT)
    Q_PROPERTY(bool isChoosingDirectories READ isChoosingDirectories NOTIFY isChoosingDirectoriesChanged)

public:
    SpaceAnalysisScopeViewModel(const StandardLocations &locations,
                                std::shared_ptr<const SpaceAnalysisScopeValidating> validator,
                                std::shared_ptr<SpaceAnalysisDirectoryChoosing> directoryChooser,
                                std::shared_ptr<AccessibilityAnnouncing> announcer,
                                QList<SpaceAnalysisScope> initialScopes = {},
                                std::optional<SpaceAnalysisScopeRejection> initialRejection = std::nullopt,
                                QObject *parent = nullptr);
    ~SpaceAnalysisScopeViewModel() override;

    const QList<SpaceAnalysisScope> &selectedScopes() const { return m_selectedScopes; }
    const std::optional<SpaceAnalysisScopeRejection> &lastRejection() const { return m_lastRejection; }
    quint64 feedbackRevision() const { return m_feedbackRevision; }
    const QList<SpaceAnalysisScopeCandidate> &commonScopeCandidates() const { return m_commonCandidates; }

    // Validates the candidate against the chosen scopes: appended and the refusal cleared, or the
    // refusal published and the list unchanged.
    void add(const SpaceAnalysisScopeCandidate &candidate);
    // The common candidate at `index`; an index out of range does nothing.
    Q_INVOKABLE void addCommonScope(int index);
    // Opens the directory chooser and, once it answers, validates each chosen folder in order
    // (earlier ones of the same choice count as chosen); publishes only the last refusal, once.
    // A cancelled choice changes nothing. While the chooser is open a further call does nothing.
    Q_INVOKABLE void chooseOtherDirectories();
    // Removes the scopes with exactly this path and clears the refusal, also when none matched.
    Q_INVOKABLE void removeScope(const QString &id);
    // Empties the list and clears the refusal.
    Q_INVOKABLE void clearAllScopes();

    QVariantList selectedScopeRows() const;
    int scopeCount() const { return int(m_selectedScopes.size()); }
    bool hasRejection() const { return m_lastRejection.has_value(); }
    QString rejectionMessage() const { return m_lastRejection ? m_lastRejection->message() : QString(); }
    QVariantList commonScopeCandidateRows() const;
    bool isChoosingDirectories() const { return m_choosing; }

Q_SIGNALS:
    void selectedScopesChanged();
    void lastRejectionChanged();
    void feedbackRevisionChanged();
    void isChoosingDirectoriesChanged();

private:
    QCoro::Task<> runChoice();
    void takeChoice(const SpaceAnalysisDirectoryChoice &choice);
    // Validates and appends; the refusal when refused.
    std::optional<SpaceAnalysisScopeRejection> accept(const SpaceAnalysisScopeCandidate &candidate);
    void publish(const SpaceAnalysisScopeRejection &rejection);
    void clearRejection();
    void setChoosing(bool choosing);

    std::shared_ptr<const SpaceAnalysisScopeValidating> m_validator;
    std::shared_ptr<SpaceAnalysisDirectoryChoosing> m_directoryChooser;
    std::shared_ptr<AccessibilityAnnouncing> m_announcer;
    QList<SpaceAnalysisScopeCandidate> m_commonCandidates;
    QList<SpaceAnalysisScope> m_selectedScopes;
    std::optional<SpaceAnalysisScopeRejection> m_lastRejection;
    quint64 m_feedbackRevision = 0;
    bool m_choosing = false;
};
