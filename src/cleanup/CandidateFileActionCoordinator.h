#pragma once

#include "CandidateFileActionAlert.h"
#include "CandidateFileIdentityValidator.h"
#include "FilePreview.h"
#include "CandidatePreviewReader.h"
#include "CleanupFileCandidate.h"
#include "CleanupViewModel.h"
#include "FileManagerRevealing.h"
#include "SerialExecutor.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <optional>

// The reveal and preview actions of the candidate review sheet. A scan result can be stale by the
// time the user acts on it, so each action first checks that the candidate's path still names the
// scanned file (same device, inode and modification time, a regular file, not a link); only then is
// it shown in the file manager or previewed. The preview opens the file without following a link,
// checks the open descriptor itself and reads and decodes from it on a worker, so a file swapped in
// after the check is never read and the window never waits for a large picture; the preview appears
// when it is ready. A stale result, a preview that cannot be made, or a reveal that nothing on the
// desktop took sets `alert`; a preview lasts until the next preview, closePreview() or
// endCandidateReview(), each of which also drops a preview still being made.
//
// QML API (the review sheet and its inspector):
//   viewModel       CleanupViewModel whose current report is searched for candidate ids (settable).
//   hasAlert, alertKind ("staleResult", "quickLookUnavailable", "revealFailed" or ""), alertTitle,
//                   alertMessage.
//   previewLoading: a preview is being read and decoded.
//   hasPreview, preview: the values of FilePreviewPane (kind "image", "text" or "summary", fileName,
//                   sizeText, kindText, text, picture, note); empty without a preview.
//   revealCandidate(id), previewCandidate(id): the two actions for a candidate of the current report;
//                   an id the report does not hold any more counts as a stale result.
//   candidateDetail(id): the inspector's values (CleanupCandidateDetail::toVariantMap) plus
//                   isSelectedForCleanup (ticked and not ignored); an empty map for an unknown id.
//   dismissAlert(): the alert's "好" button, or any other dismissal.
//   closePreview(): ends the preview and keeps the alert.
//   endCandidateReview(): the sheet closed: ends the preview and clears the alert.
//
// Owned by the cleanable-items page, one per page; confined to the UI thread.
class CandidateFileActionCoordinator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(CleanupViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY alertChanged)
    Q_PROPERTY(QString alertKind READ alertKind NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    Q_PROPERTY(bool previewLoading READ isPreviewLoading NOTIFY previewLoadingChanged)
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY previewChanged)
    Q_PROPERTY(QVariantMap preview READ previewMap NOTIFY previewChanged)

public:
    // `validator` defaults to the live check by lstat, `previewReader` to the live reading.
    explicit CandidateFileActionCoordinator(
        std::shared_ptr<FileManagerRevealing> revealer,
        std::shared_ptr<const CandidateFileIdentityValidating> validator = nullptr,
        std::shared_ptr<const CandidatePreviewReading> previewReader = nullptr, QObject *parent = nullptr);
    ~CandidateFileActionCoordinator() override;

    // Shows the candidate in the file manager when it is still the scanned file; else the alert. A
    // reveal that nothing on the desktop took raises the alert later, with the system's words.
    void revealInFinder(const CleanupFileCandidate &candidate);
    // Ends any earlier preview, then starts making the candidate's preview when it is still the
    // scanned file; the preview or an alert follows on the UI thread.
    void preview(const CleanupFileCandidate &candidate);

    const std::optional<CandidateFileActionAlert> &alert() const { return m_alert; }
    const std::optional<FilePreview> &currentPreview() const { return m_preview; }

    CleanupViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(CleanupViewModel *viewModel);

    bool hasAlert() const { return m_alert.has_value(); }
    QString alertKind() const;
    QString alertTitle() const;
    QString alertMessage() const;
    bool isPreviewLoading() const { return m_previewLoading; }
    bool hasPreview() const { return m_preview.has_value(); }
    QVariantMap previewMap() const;

    Q_INVOKABLE void revealCandidate(const QString &candidateID);
    Q_INVOKABLE void previewCandidate(const QString &candidateID);
    Q_INVOKABLE QVariantMap candidateDetail(const QString &candidateID) const;
    Q_INVOKABLE void dismissAlert();
    Q_INVOKABLE void closePreview();
    Q_INVOKABLE void endCandidateReview();

Q_SIGNALS:
    void viewModelChanged();
    void alertChanged();
    void previewLoadingChanged();
    void previewChanged();

private:
    struct Found
    {
        CleanupFileCandidate candidate;
        QList<ScanCoverage> resultCoverage;
    };
    std::optional<Found> findCandidate(const QString &candidateID) const;
    void setAlert(std::optional<CandidateFileActionAlert> alert);
    void setPreview(std::optional<FilePreview> preview);
    void setPreviewLoading(bool loading);
    // Forgets a preview still being made: its outcome is dropped when it arrives.
    void dropPendingPreview();
    void takePreviewOutcome(quint64 request, std::expected<FilePreview, CandidatePreviewFailure> outcome);

    std::shared_ptr<FileManagerRevealing> m_revealer;
    std::shared_ptr<const CandidateFileIdentityValidating> m_validator;
    std::shared_ptr<const CandidatePreviewReading> m_previewReader;
    QPointer<CleanupViewModel> m_viewModel;
    std::optional<CandidateFileActionAlert> m_alert;
    std::optional<FilePreview> m_preview;
    // Numbers each preview request; only the latest one's outcome is shown.
    quint64 m_previewRequest = 0;
    bool m_previewLoading = false;
    // Last, so that it is destroyed first and waits for a read under way while the rest still exists.
    SerialExecutor m_previewWorker{QStringLiteral("candidate-preview")};
};
