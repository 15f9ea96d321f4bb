/*
 * Keeps the list of chosen scopes and the last refusal. Common folders and folders picked in the
 * chooser both go through accept(), which asks the validator and appends on success; the callers
 * then publish a refusal or withdraw the old one. Choosing folders is a coroutine that waits for
 * the chooser's answer, with a flag that keeps a second chooser from opening meanwhile. Scopes
 * passed to the constructor skip the validator.
 */
#include "SpaceAnalysisScopeViewModel.h"

#include "AccessibilityAnnouncing.h"
#include "StandardLocations.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>
#include <QVariantMap>

namespace {

// The title is translated when the candidate is made, not each time it is shown.
SpaceAnalysisScopeCandidate spaceScopeCommonCandidate(const char *title, const QString &path)
{
    return {QCoreApplication::translate("SpaceAnalysisScopeViewModel", title), path,
            SpaceAnalysisScopeSource::common};
}

// A chosen folder as a candidate: named after its last component, or its whole path when that is
// empty (the root, or a URL ending in a slash).
SpaceAnalysisScopeCandidate spaceScopeChosenCandidate(const QUrl &url)
{
    // A URL that is not a local file gives an empty path, which is left to the validator to judge.
    const QString path = url.toLocalFile();
    const QString lastComponent = url.fileName();
    return {lastComponent.isEmpty() ? path : lastComponent, path, SpaceAnalysisScopeSource::chosenDirectory};
}

} // namespace

// The initial scopes and refusal are taken as given: not validated, signalled or announced. The
// order of the common candidates fixes the indexes that addCommonScope accepts. `locations` is
// read only during construction.
SpaceAnalysisScopeViewModel::SpaceAnalysisScopeViewModel(
    const StandardLocations &locations, std::shared_ptr<const SpaceAnalysisScopeValidating> validator,
    std::shared_ptr<SpaceAnalysisDirectoryChoosing> directoryChooser, std::shared_ptr<AccessibilityAnnouncing> announcer,
    QList<SpaceAnalysisScope> initialScopes, std::optional<SpaceAnalysisScopeRejection> initialRejection,
    QObject *parent)
    : QObject(parent),
      m_validator(std::move(validator)),
      m_directoryChooser(std::move(directoryChooser)),
      m_announcer(std::move(announcer)),
      m_commonCandidates{
          spaceScopeCommonCandidate("个人文件夹", locations.homeDirectory()),
          spaceScopeCommonCandidate("下载", locations.downloadsDirectory()),
          spaceScopeCommonCandidate("文稿", locations.documentsDirectory()),
          spaceScopeCommonCandidate("桌面", locations.desktopDirectory()),
      },
      m_selectedScopes(std::move(initialScopes)),
      m_lastRejection(std::move(initialRejection))
{
}

SpaceAnalysisScopeViewModel::~SpaceAnalysisScopeViewModel() = default;

void SpaceAnalysisScopeViewModel::add(const SpaceAnalysisScopeCandidate &candidate)
{
    // A success withdraws the earlier refusal, so a stale one does not stay beside a folder that
    // was just added.
    if (const std::optional<SpaceAnalysisScopeRejection> rejection = accept(candidate))
        publish(*rejection);
    else
        clearRejection();
}

void SpaceAnalysisScopeViewModel::addCommonScope(int index)
{
    // Index 0 is the home folder and 3 the desktop; anything outside the list is ignored.
    if (index >= 0 && index < m_commonCandidates.size())
        add(m_commonCandidates.at(index));
}

void SpaceAnalysisScopeViewModel::chooseOtherDirectories()
{
    if (m_choosing)
        return;
    runChoice();
}

QCoro::Task<> SpaceAnalysisScopeViewModel::runChoice()
{
    // The coroutine can outlive the model. This pointer is a local of the coroutine, so it can
    // still be read after the model is gone, when no member may be touched.
    const QPointer<SpaceAnalysisScopeViewModel> self(this);
    // Set before the chooser is asked, so a second request made while it is open stops at the
    // check in chooseOtherDirectories.
    setChoosing(true);
    // Only the answer is held here: a chooser that goes away answers `cancelled`, so a model and
    // chooser released while the chooser is open end this task instead of keeping each other.
    QFuture<SpaceAnalysisDirectoryChoice> answer = m_directoryChooser->chooseDirectories();
    const SpaceAnalysisDirectoryChoice choice = co_await answer;
    if (!self)
        co_return;
    // Reset before the choice is looked at, so a cancelled choice also lets the chooser be opened
    // again.
    setChoosing(false);
    takeChoice(choice);
}

void SpaceAnalysisScopeViewModel::takeChoice(const SpaceAnalysisDirectoryChoice &choice)
{
    // Cancelling leaves both the list and a refusal already shown as they were.
    if (choice.isCancelled())
        return;
    std::optional<SpaceAnalysisScopeRejection> lastRefusal;
    // Each accepted folder joins the list before the next is judged. Picking "/home/a" and then
    // "/home/a/docs" in one go keeps the first and refuses the second as covered by it.
    for (const QUrl &url : choice.urls()) {
        // Later refusals replace earlier ones, so a batch publishes and announces one at most. A
        // later success in the batch does not erase it.
        if (std::optional<SpaceAnalysisScopeRejection> rejection = accept(spaceScopeChosenCandidate(url)))
            lastRefusal = std::move(rejection);
    }
    if (lastRefusal)
        publish(*lastRefusal);
    else
        clearRejection();
}

std::optional<SpaceAnalysisScopeRejection> SpaceAnalysisScopeViewModel::accept(const SpaceAnalysisScopeCandidate &candidate)
{
    SpaceAnalysisScopeValidationResult result = m_validator->validate(candidate, m_selectedScopes);
    // A refusal changes nothing here and is only returned; a caller with several folders can then
    // decide what to publish.
    if (!result)
        return std::move(result.error());
    m_selectedScopes.append(std::move(*result));
    // Emitted per accepted folder, so a batch of three accepted folders signals three times.
    Q_EMIT selectedScopesChanged();
    return std::nullopt;
}

void SpaceAnalysisScopeViewModel::removeScope(const QString &id)
{
    // The id is the scope's path, compared exactly. An unknown id removes nothing and sends no
    // list signal.
    if (m_selectedScopes.removeIf([&id](const SpaceAnalysisScope &scope) { return scope.path == id; }) > 0)
        Q_EMIT selectedScopesChanged();
    // The refusal may be about the scope just removed, for example as the covering parent, and
    // would no longer hold.
    clearRejection();
}

void SpaceAnalysisScopeViewModel::clearAllScopes()
{
    if (!m_selectedScopes.isEmpty()) {
        m_selectedScopes.clear();
        Q_EMIT selectedScopesChanged();
    }
    clearRejection();
}

void SpaceAnalysisScopeViewModel::publish(const SpaceAnalysisScopeRejection &rejection)
{
    // Refusing the same folder twice stores an equal value, but the revision below still moves,
    // which lets an observer notice the repeat.
    m_lastRejection = rejection;
    Q_EMIT lastRejectionChanged();
    // Unsigned, so it wraps at the end of its range.
    ++m_feedbackRevision;
    Q_EMIT feedbackRevisionChanged();
    // The announcer is optional; without one the refusal is only stored and signalled.
    if (m_announcer)
        m_announcer->announce(rejection.message());
}

void SpaceAnalysisScopeViewModel::clearRejection()
{
    // Signals only when a refusal was really held. The feedback revision stays put, as withdrawing
    // a refusal is not new feedback.
    if (!m_lastRejection)
        return;
    m_lastRejection.reset();
    Q_EMIT lastRejectionChanged();
}

void SpaceAnalysisScopeViewModel::setChoosing(bool choosing)
{
    if (m_choosing == choosing)
        return;
    m_choosing = choosing;
    Q_EMIT isChoosingDirectoriesChanged();
}

QVariantList SpaceAnalysisScopeViewModel::selectedScopeRows() const
{
    QVariantList rows;
    rows.reserve(m_selectedScopes.size());
    for (const SpaceAnalysisScope &scope : m_selectedScopes) {
        // The id given to QML is what removeScope expects back.
        rows.append(QVariantMap{{QStringLiteral("id"), scope.id()},
                                {QStringLiteral("displayName"), scope.displayName},
                                {QStringLiteral("path"), scope.path},
                                {QStringLiteral("sourceTitle"), SpaceAnalysisScopeSources::localizedTitle(scope.source)}});
    }
    return rows;
}

QVariantList SpaceAnalysisScopeViewModel::commonScopeCandidateRows() const
{
    QVariantList rows;
    for (const SpaceAnalysisScopeCandidate &candidate : m_commonCandidates) {
        // Rows keep the candidates' order, so a row's position is the index for addCommonScope.
        rows.append(QVariantMap{{QStringLiteral("displayName"), candidate.displayName},
                                {QStringLiteral("path"), candidate.path}});
    }
    return rows;
}
