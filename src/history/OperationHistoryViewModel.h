#pragma once

#include "OperationHistoryLoadState.h"
#include "OperationHistoryReading.h"
#include "TrashOpening.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtQmlIntegration>

#include <memory>
#include <optional>

// The state behind the operation-history page: the records and notices as the store gave them, where
// loading stands, the record whose detail is shown, and the one-line result of the last clear or
// Trash request. Reads and clears only through OperationHistoryReading and opens the Trash only
// through TrashOpening; it never changes a record and never repeats or undoes an operation.
//
// A failed load is a state of its own with the failure's sentence, never an empty history. Every
// successful load (and clear) selects the newest record. Only one load runs at a time; clears are
// not serialised by the model (the store serialises the file work). Flows are coroutines on the UI
// thread; one still running when the model is destroyed finishes against the store and publishes
// nothing.
//
// Owned by the history page for as long as it is shown. Confined to the UI thread.
class OperationHistoryViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history page.")
    // "failed", "idle", "loading" or "loaded".
    Q_PROPERTY(QString loadState READ loadStateId NOTIFY loadStateChanged)
    // The failed load's sentence; empty otherwise.
    Q_PROPERTY(QString loadFailureMessage READ loadFailureMessage NOTIFY loadStateChanged)
    Q_PROPERTY(int entryCount READ entryCount NOTIFY entriesChanged)
    Q_PROPERTY(QStringList notices READ notices NOTIFY noticesChanged)
    Q_PROPERTY(QString feedback READ feedbackText NOTIFY feedbackChanged)
    Q_PROPERTY(bool hasFeedback READ hasFeedback NOTIFY feedbackChanged)
    // "success" or "failure".
    Q_PROPERTY(QString feedbackKind READ feedbackKindId NOTIFY feedbackChanged)
    // The selected record's id as upper-case UUID text; empty when none is selected.
    Q_PROPERTY(QString selectedID READ selectedIDText WRITE selectIDText NOTIFY selectedIDChanged)
    Q_PROPERTY(bool hasSelectedEntry READ hasSelectedEntry NOTIFY selectedIDChanged)

public:
    enum class FeedbackKind
    {
        success,
        failure
    };

    OperationHistoryViewModel(std::shared_ptr<OperationHistoryReading> store,
                              std::shared_ptr<TrashOpening> trashOpener, QObject *parent = nullptr);

    const QList<OperationHistoryRecord> &entries() const { return m_entries; }
    const QStringList &notices() const { return m_notices; }
    const OperationHistoryLoadState &loadState() const { return m_loadState; }
    const std::optional<QString> &feedback() const { return m_feedback; }
    FeedbackKind feedbackKind() const { return m_feedbackKind; }
    const std::optional<QUuid> &selectedID() const { return m_selectedID; }
    // The page's list selection.
    void setSelectedID(const std::optional<QUuid> &id);
    // The first record whose id is the selected one; nothing when none matches.
    std::optional<OperationHistoryRecord> selectedEntry() const;

    // Starts reading the records, unless a load is running already. Returns at once.
    Q_INVOKABLE void load();
    // Starts clearing the history and reading it again. Called only after the user has confirmed.
    Q_INVOKABLE void clearConfirmed();
    // Asks for the Trash to be shown and says how that went in the feedback.
    Q_INVOKABLE void openTrash();

    QString loadStateId() const;
    QString loadFailureMessage() const { return m_loadState.message(); }
    int entryCount() const { return int(m_entries.size()); }
    QString feedbackText() const { return m_feedback.value_or(QString()); }
    bool hasFeedback() const { return m_feedback.has_value(); }
    QString feedbackKindId() const;
    QString selectedIDText() const;
    void selectIDText(const QString &text);
    bool hasSelectedEntry() const { return selectedEntry().has_value(); }

Q_SIGNALS:
    void entriesChanged();
    void noticesChanged();
    void loadStateChanged();
    void feedbackChanged();
    void selectedIDChanged();

private:
    QCoro::Task<> runLoad();
    QCoro::Task<> runClear();

    // Takes a successful load's result: records, notices and the newest record selected.
    void takeOutcome(const OperationHistoryLoadOutcome &outcome);
    void setEntries(QList<OperationHistoryRecord> entries);
    void setNotices(QStringList notices);
    void setLoadState(const OperationHistoryLoadState &state);
    void setFeedback(const std::optional<QString> &feedback, FeedbackKind kind);

    std::shared_ptr<OperationHistoryReading> m_store;
    std::shared_ptr<TrashOpening> m_trashOpener;
    QList<OperationHistoryRecord> m_entries;
    QStringList m_notices;
    OperationHistoryLoadState m_loadState = OperationHistoryLoadState::idle();
    std::optional<QString> m_feedback;
    FeedbackKind m_feedbackKind = FeedbackKind::success;
    std::optional<QUuid> m_selectedID;
};
