#pragma once

#include "CandidateFileActionCoordinator.h"
#include "CandidateReviewListModel.h"
#include "CleanupIgnoreRequest.h"
#include "CleanupScanResult.h"
#include "CleanupViewModel.h"
#include "IgnoreListStore.h"
#include "ReviewSelectionSummary.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The state of one review sheet: the location under review (a copy of its scan result, taken when
// the sheet is given the result's id and the page's view model), the path search, the one
// highlighted candidate and a pending ignore request. It reads the ticks and the ignore rules live
// from the view model and the ignore list and passes every change of ticks to the view model, which
// decides and guards; the sheet itself never moves or changes a file.
//
// Highlighting and ticking are separate: the highlight only chooses what the inspector shows, and it
// is kept only while its candidate is among the candidates the search shows (a candidate hidden by
// the search or by a new ignore rule loses it for good).
//
// Made by the sheet's QML and discarded with it; UI thread.
class CandidateReviewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CleanupViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY configurationChanged)
    // The ignore list that takes the sheet's rules; the view model's own when none is given.
    Q_PROPERTY(IgnoreListStore *ignoreList READ ignoreList WRITE setIgnoreList NOTIFY configurationChanged)
    Q_PROPERTY(CandidateFileActionCoordinator *actionCoordinator READ actionCoordinator WRITE setActionCoordinator
                   NOTIFY configurationChanged)
    Q_PROPERTY(QString resultID READ resultID WRITE setResultID NOTIFY configurationChanged)
    // Highlighted when the result is taken, if the search shows it; empty for none.
    Q_PROPERTY(QString initialHighlightedCandidateID READ initialHighlightedCandidateID
                   WRITE setInitialHighlightedCandidateID NOTIFY configurationChanged)

    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // Empty when nothing is highlighted.
    Q_PROPERTY(QString highlightedCandidateID READ highlightedCandidateID WRITE setHighlightedCandidateID
                   NOTIFY highlightChanged)

    Q_PROPERTY(bool hasResult READ hasResult NOTIFY contentChanged)
    Q_PROPERTY(QString locationName READ locationName NOTIFY contentChanged)
    // The location's risk as its stored word, for RiskBadge.
    Q_PROPERTY(QString risk READ risk NOTIFY contentChanged)
    Q_PROPERTY(CandidateReviewListModel *candidates READ candidates CONSTANT)
    Q_PROPERTY(QString counterText READ counterText NOTIFY contentChanged)
    Q_PROPERTY(bool canClearSelection READ canClearSelection NOTIFY contentChanged)
    Q_PROPERTY(bool canSelectAll READ canSelectAll NOTIFY contentChanged)
    // {title, symbol, description} of the list's empty state; empty texts while the list has rows.
    Q_PROPERTY(QVariantMap emptyState READ emptyState NOTIFY contentChanged)
    Q_PROPERTY(bool hasHighlightedCandidate READ hasHighlightedCandidate NOTIFY highlightChanged)
    // The highlighted candidate's row in the list, or -1.
    Q_PROPERTY(int highlightedRow READ highlightedRow NOTIFY highlightChanged)
    // What CandidateDetailInspector shows for the highlighted candidate; empty without one.
    Q_PROPERTY(QVariantMap inspector READ inspector NOTIFY inspectorChanged)

    Q_PROPERTY(bool hasPendingIgnore READ hasPendingIgnore NOTIFY pendingIgnoreChanged)
    // The confirmation's texts; "确认忽略范围" and empty texts without a pending request.
    Q_PROPERTY(QString pendingIgnoreTitle READ pendingIgnoreTitle NOTIFY pendingIgnoreChanged)
    Q_PROPERTY(QString pendingIgnoreMessage READ pendingIgnoreMessage NOTIFY pendingIgnoreChanged)
    Q_PROPERTY(QString pendingIgnoreActionTitle READ pendingIgnoreActionTitle NOTIFY pendingIgnoreChanged)

public:
    explicit CandidateReviewModel(QObject *parent = nullptr);
    ~CandidateReviewModel() override;

    CleanupViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(CleanupViewModel *viewModel);
    IgnoreListStore *ignoreList() const;
    void setIgnoreList(IgnoreListStore *ignoreList);
    CandidateFileActionCoordinator *actionCoordinator() const { return m_coordinator; }
    void setActionCoordinator(CandidateFileActionCoordinator *coordinator);
    QString resultID() const { return m_resultID; }
    void setResultID(const QString &resultID);

    QString initialHighlightedCandidateID() const { return m_initialHighlightedID; }
    void setInitialHighlightedCandidateID(const QString &candidateID);

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString highlightedCandidateID() const { return m_highlightedID.value_or(QString()); }
    void setHighlightedCandidateID(const QString &candidateID);

    bool hasResult() const { return m_result.has_value(); }
    QString locationName() const;
    QString risk() const;
    CandidateReviewListModel *candidates() const { return m_list; }
    QString counterText() const;
    bool canClearSelection() const;
    bool canSelectAll() const;
    QVariantMap emptyState() const;
    bool hasHighlightedCandidate() const { return highlightedCandidate().has_value(); }
    QVariantMap inspector() const;
    // The highlighted candidate among those the search shows.
    std::optional<CleanupFileCandidate> highlightedCandidate() const;
    int highlightedRow() const;
    const std::optional<CleanupIgnoreRequest> &pendingIgnore() const { return m_pendingIgnore; }
    bool hasPendingIgnore() const { return m_pendingIgnore.has_value(); }
    QString pendingIgnoreTitle() const;
    QString pendingIgnoreMessage() const;
    QString pendingIgnoreActionTitle() const;

    Q_INVOKABLE void setCandidateSelected(const QString &candidateID, bool selected);
    // Both act on every visible candidate of the location, also those the search hides.
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSearch() { setSearchText(QString()); }
    // Moves the highlight by `step` rows (the arrow keys); from nothing, down starts at the first row
    // and up at the last.
    Q_INVOKABLE void moveHighlight(int step);
    // Opens the confirmation for the highlighted candidate; `scope` is "candidate" or "path".
    Q_INVOKABLE void requestIgnore(const QString &scope);
    Q_INVOKABLE void cancelIgnore();
    // Closes the confirmation at once and has the ignore list save the rule; afterwards the view
    // model drops ignored candidates from its selection, whether the save worked or not (a refusal
    // or failure shows through the list's persistenceError).
    Q_INVOKABLE void confirmIgnore();
    // Through the file-action coordinator, which checks the file's identity first.
    Q_INVOKABLE void revealHighlighted();
    Q_INVOKABLE void previewHighlighted();
    // The sheet opens (again): a fresh copy of the result, no search, no pending request, and the
    // initial highlight if the list shows it.
    Q_INVOKABLE void begin();
    // The sheet has closed: ends a preview started from it and clears a pending file-action alert.
    Q_INVOKABLE void endReview();

Q_SIGNALS:
    void configurationChanged();
    void searchTextChanged();
    void highlightChanged();
    void contentChanged();
    void inspectorChanged();
    void pendingIgnoreChanged();

private:
    void takeResultIfReady();
    void applyInitialHighlight();
    void refresh();
    void connectSources();
    QList<CleanupFileCandidate> visibleCandidates() const;
    int selectedCount() const;
    ReviewSelectionSummary selectionSummary() const;

    QPointer<CleanupViewModel> m_viewModel;
    QPointer<IgnoreListStore> m_ignoreList;
    QPointer<CandidateFileActionCoordinator> m_coordinator;
    QString m_resultID;
    QString m_initialHighlightedID;
    std::optional<CleanupScanResult> m_result;
    QString m_searchText;
    std::optional<QString> m_highlightedID;
    std::optional<CleanupIgnoreRequest> m_pendingIgnore;
    CandidateReviewListModel *m_list;
    QList<QMetaObject::Connection> m_sourceConnections;
};
