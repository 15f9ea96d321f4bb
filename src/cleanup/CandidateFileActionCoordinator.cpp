/*
 * Both actions check the candidate against the disk first, then hand it to the revealer or to the
 * preview worker; what comes back ends in setAlert() or setPreview(), which signal the change. The
 * calls that take an id look the candidate up in the view model's current report and pass it to
 * the same two actions. m_previewRequest holds the asynchronous preview together:
 * dropPendingPreview() raises it, and takePreviewOutcome() ignores an outcome that carries an
 * older number.
 */
#include "CandidateFileActionCoordinator.h"

#include "CleanupCandidateDetail.h"
#include "DesktopActionFailure.h"
#include "FutureDelivery.h"
#include "IgnoreListStore.h"

#include <QFileInfo>

namespace {

using PreviewOutcome = std::expected<FilePreview, CandidatePreviewFailure>;

} // namespace

// A null validator or reader is replaced by the live one, so both are used without a check; the
// revealer has no such default and may stay null.
CandidateFileActionCoordinator::CandidateFileActionCoordinator(
    std::shared_ptr<FileManagerRevealing> revealer,
    std::shared_ptr<const CandidateFileIdentityValidating> validator,
    std::shared_ptr<const CandidatePreviewReading> previewReader, QObject *parent)
    : QObject(parent), m_revealer(std::move(revealer)),
      m_validator(validator ? std::move(validator) : std::make_shared<CandidateFileIdentityValidator>()),
      m_previewReader(previewReader ? std::move(previewReader) : std::make_shared<CandidatePreviewReader>())
{
}

CandidateFileActionCoordinator::~CandidateFileActionCoordinator() = default;

void CandidateFileActionCoordinator::revealInFinder(const CleanupFileCandidate &candidate)
{
    const std::expected<QString, CandidateFileIdentityFailure> checked = m_validator->validate(candidate);
    if (!checked) {
        setAlert(CandidateFileActionAlert{CandidateFileActionAlert::Kind::staleResult});
        return;
    }
    // Without a revealer a current candidate does nothing, while a stale one has already raised
    // its alert above.
    if (!m_revealer)
        return;
    // The system's own words go to the log (the revealer writes them); the alert says what to do.
    const QString folder = QFileInfo(*checked).path();
    // The callback may run after this object is gone, so it holds a guarded pointer and its own
    // copy of the folder.
    m_revealer->reveal(*checked, [self = QPointer(this), folder](const QString &) {
        if (self)
            self->setAlert(CandidateFileActionAlert{CandidateFileActionAlert::Kind::revealFailed,
                                                    DesktopActionFailure::fileNotShown(folder)});
    });
}

void CandidateFileActionCoordinator::preview(const CleanupFileCandidate &candidate)
{
    // Comes before the check, so that even when this candidate turns out stale, an earlier read
    // cannot bring its preview back later.
    dropPendingPreview();
    setPreview(std::nullopt);
    if (!m_validator->validate(candidate)) {
        setAlert(CandidateFileActionAlert{CandidateFileActionAlert::Kind::staleResult});
        return;
    }
    // The check by path above only spares a needless open; what is shown depends on the check of
    // the open descriptor, which the reader makes on the worker before it reads a byte.
    const quint64 request = m_previewRequest;
    // The job holds its own copy of the candidate and a share in the reader, so the report may
    // change while it runs.
    deliverWhenFinished(
        m_previewWorker.run([reader = m_previewReader, candidate] { return reader->read(candidate); }), this,
        [this, request](const PreviewOutcome &outcome) { takePreviewOutcome(request, outcome); });
    setPreviewLoading(true);
}

void CandidateFileActionCoordinator::takePreviewOutcome(quint64 request, PreviewOutcome outcome)
{
    // If A is previewed as request 1 and B then raises the number to 2, A's outcome arrives with 1
    // and is dropped here, before it can turn off the loading state that now belongs to B.
    if (request != m_previewRequest)
        return;
    setPreviewLoading(false);
    if (!outcome) {
        // Only a stale file asks for a new scan; every other failure is reported as a preview that
        // is unavailable.
        const bool stale = outcome.error().kind == CandidatePreviewFailure::Kind::stale;
        setAlert(CandidateFileActionAlert{stale ? CandidateFileActionAlert::Kind::staleResult
                                                : CandidateFileActionAlert::Kind::quickLookUnavailable});
        return;
    }
    setPreview(std::move(*outcome));
}

void CandidateFileActionCoordinator::dropPendingPreview()
{
    // Nothing here stops a read under way; the new number only makes its outcome be ignored.
    ++m_previewRequest;
    setPreviewLoading(false);
}

void CandidateFileActionCoordinator::setPreviewLoading(bool loading)
{
    if (m_previewLoading == loading)
        return;
    m_previewLoading = loading;
    Q_EMIT previewLoadingChanged();
}

void CandidateFileActionCoordinator::setViewModel(CleanupViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    Q_EMIT viewModelChanged();
}

QString CandidateFileActionCoordinator::alertKind() const
{
    return m_alert ? storedForm(m_alert->kind) : QString();
}

QString CandidateFileActionCoordinator::alertTitle() const
{
    return m_alert ? m_alert->title() : QString();
}

QString CandidateFileActionCoordinator::alertMessage() const
{
    return m_alert ? m_alert->message() : QString();
}

QVariantMap CandidateFileActionCoordinator::previewMap() const
{
    return m_preview ? m_preview->toVariantMap() : QVariantMap();
}

void CandidateFileActionCoordinator::revealCandidate(const QString &candidateID)
{
    if (const std::optional<Found> found = findCandidate(candidateID))
        revealInFinder(found->candidate);
    else
        setAlert(CandidateFileActionAlert{CandidateFileActionAlert::Kind::staleResult});
}

void CandidateFileActionCoordinator::previewCandidate(const QString &candidateID)
{
    if (const std::optional<Found> found = findCandidate(candidateID)) {
        preview(found->candidate);
    } else {
        // An unknown id also ends the earlier preview, as preview() does for a stale candidate.
        dropPendingPreview();
        setPreview(std::nullopt);
        setAlert(CandidateFileActionAlert{CandidateFileActionAlert::Kind::staleResult});
    }
}

QVariantMap CandidateFileActionCoordinator::candidateDetail(const QString &candidateID) const
{
    const std::optional<Found> found = findCandidate(candidateID);
    if (!found)
        return {};
    QVariantMap values = CleanupCandidateDetail::of(found->candidate, found->resultCoverage).toVariantMap();
    // m_viewModel needs no null check here, because findCandidate() finds nothing without it. An
    // ignored candidate counts as not selected even while its id is still in the set.
    const bool selected = m_viewModel->selectedCandidateIDSet().contains(candidateID) &&
                          !m_viewModel->ignoreList().isIgnored(found->candidate);
    values.insert(QStringLiteral("isSelectedForCleanup"), selected);
    return values;
}

void CandidateFileActionCoordinator::dismissAlert()
{
    setAlert(std::nullopt);
}

void CandidateFileActionCoordinator::closePreview()
{
    dropPendingPreview();
    setPreview(std::nullopt);
}

void CandidateFileActionCoordinator::endCandidateReview()
{
    dropPendingPreview();
    setPreview(std::nullopt);
    setAlert(std::nullopt);
}

std::optional<CandidateFileActionCoordinator::Found>
CandidateFileActionCoordinator::findCandidate(const QString &candidateID) const
{
    // The guarded pointer turns null when the view model is destroyed, and each id is then treated
    // as unknown.
    if (!m_viewModel || !m_viewModel->report())
        return std::nullopt;
    for (const CleanupScanResult &result : m_viewModel->report()->results) {
        for (const CleanupFileCandidate &candidate : result.candidates) {
            // Hands back copies, so the result does not depend on the report staying in place.
            if (candidate.id() == candidateID)
                return Found{candidate, result.coverage};
        }
    }
    return std::nullopt;
}

void CandidateFileActionCoordinator::setAlert(std::optional<CandidateFileActionAlert> alert)
{
    // An alert equal in kind and description to the one showing sends no signal.
    if (m_alert == alert)
        return;
    m_alert = alert;
    Q_EMIT alertChanged();
}

void CandidateFileActionCoordinator::setPreview(std::optional<FilePreview> preview)
{
    // Only empty to empty is skipped; one preview replacing another signals without a comparison.
    if (!m_preview && !preview)
        return;
    m_preview = std::move(preview);
    Q_EMIT previewChanged();
}
