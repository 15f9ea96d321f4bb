/*
 * Runs the store's load and clear as coroutines and publishes their results through setters that
 * signal only a real change. Each flow keeps a guarded pointer to the model and its own share of
 * the store, and checks the pointer after waiting before it touches the model again. Successful
 * flows meet in takeOutcome(); a failed load empties the page, while a failed clear leaves the
 * records shown and reports through the feedback.
 */
#include "OperationHistoryViewModel.h"

#include "UuidText.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QPointer>

OperationHistoryViewModel::OperationHistoryViewModel(std::shared_ptr<OperationHistoryReading> store,
                                                     std::shared_ptr<TrashOpening> trashOpener,
                                                     QObject *parent)
    : QObject(parent), m_store(std::move(store)), m_trashOpener(std::move(trashOpener))
{
}

void OperationHistoryViewModel::load()
{
    if (m_loadState.phase() == OperationHistoryLoadState::Phase::loading)
        return;
    // Set before runLoad(), because a QCoro task starts running at once: if the load finished
    // without suspending, setting the state afterwards would overwrite its result. It also makes
    // the check above turn away a second call.
    setLoadState(OperationHistoryLoadState::loading());
    // Passing the current kind means nothing is signalled when no feedback was showing.
    setFeedback(std::nullopt, m_feedbackKind);
    runLoad();
}

QCoro::Task<> OperationHistoryViewModel::runLoad()
{
    const QPointer<OperationHistoryViewModel> self(this);
    // This local share keeps the store alive if the model, and m_store with it, is destroyed
    // during the wait.
    const std::shared_ptr<OperationHistoryReading> store = m_store;
    const OperationHistoryReading::LoadResult loaded = co_await store->load();
    if (!self)
        co_return;
    if (loaded) {
        // The records go in before the state changes, so whoever reacts to "loaded" already finds
        // them.
        takeOutcome(*loaded);
        setLoadState(OperationHistoryLoadState::loaded());
    } else {
        // The old records are dropped first, so the failed state is never announced beside them.
        setEntries({});
        setNotices({});
        setSelectedID(std::nullopt);
        setLoadState(OperationHistoryLoadState::failed(loaded.error().description()));
    }
}

void OperationHistoryViewModel::clearConfirmed()
{
    setFeedback(std::nullopt, m_feedbackKind);
    runClear();
}

QCoro::Task<> OperationHistoryViewModel::runClear()
{
    const QPointer<OperationHistoryViewModel> self(this);
    const std::shared_ptr<OperationHistoryReading> store = m_store;
    const OperationHistoryReading::ChangeResult cleared = co_await store->clear();
    std::optional<OperationHistoryStoreError> failure;
    if (cleared) {
        if (!self)
            co_return;
        // The page shows what the store now returns instead of assuming an empty history, which
        // also brings in the notices.
        const OperationHistoryReading::LoadResult reloaded = co_await store->load();
        if (reloaded) {
            if (!self)
                co_return;
            takeOutcome(*reloaded);
            setLoadState(OperationHistoryLoadState::loaded());
            setFeedback(QCoreApplication::translate(
                            "OperationHistoryViewModel",
                            "操作记录已清空。迁移标记已保留，旧版文件不会在下次启动时重新导入。"),
                        FeedbackKind::success);
            co_return;
        }
        failure = reloaded.error();
    } else {
        failure = cleared.error();
    }
    // Both failure paths arrive here without having checked the model since their last wait.
    if (!self)
        co_return;
    // Only the feedback changes here; records, selection and load state stay as they were.
    setFeedback(QCoreApplication::translate("OperationHistoryViewModel", "操作记录未能清空：%1")
                    .arg(failure->description()),
                FeedbackKind::failure);
}

void OperationHistoryViewModel::openTrash()
{
    if (m_trashOpener->openTrash())
        setFeedback(QCoreApplication::translate("OperationHistoryViewModel", "已请求文件管理器打开废纸篓。"),
                    FeedbackKind::success);
    else
        setFeedback(m_trashOpener->failureText(), FeedbackKind::failure);
}

void OperationHistoryViewModel::takeOutcome(const OperationHistoryLoadOutcome &outcome)
{
    // Entries come before the selection, since a selection signal makes readers look the id up in
    // m_entries.
    setEntries(outcome.records);
    setNotices(outcome.notices);
    // Records arrive newest first, so the first is the newest; an empty list selects nothing.
    setSelectedID(outcome.records.isEmpty() ? std::nullopt : std::optional<QUuid>(outcome.records.first().id));
}

void OperationHistoryViewModel::setSelectedID(const std::optional<QUuid> &id)
{
    if (m_selectedID == id)
        return;
    m_selectedID = id;
    Q_EMIT selectedIDChanged();
}

std::optional<OperationHistoryRecord> OperationHistoryViewModel::selectedEntry() const
{
    if (!m_selectedID)
        return std::nullopt;
    // Returns a copy, so the result stays valid when m_entries is replaced. hasSelectedEntry()
    // runs this search too, on each read.
    for (const OperationHistoryRecord &record : m_entries) {
        if (record.id == *m_selectedID)
            return record;
    }
    // An id may stay selected without a matching record; selectedID() then still gives it, while
    // hasSelectedEntry() is false.
    return std::nullopt;
}

void OperationHistoryViewModel::setEntries(QList<OperationHistoryRecord> entries)
{
    if (m_entries == entries)
        return;
    m_entries = std::move(entries);
    Q_EMIT entriesChanged();
    // The selected record may have come or gone.
    Q_EMIT selectedIDChanged();
}

void OperationHistoryViewModel::setNotices(QStringList notices)
{
    if (m_notices == notices)
        return;
    m_notices = std::move(notices);
    Q_EMIT noticesChanged();
}

void OperationHistoryViewModel::setLoadState(const OperationHistoryLoadState &state)
{
    if (m_loadState == state)
        return;
    m_loadState = state;
    Q_EMIT loadStateChanged();
}

void OperationHistoryViewModel::setFeedback(const std::optional<QString> &feedback, FeedbackKind kind)
{
    // The kind counts too: the same sentence going from success to failure is signalled.
    if (m_feedback == feedback && m_feedbackKind == kind)
        return;
    m_feedback = feedback;
    m_feedbackKind = kind;
    Q_EMIT feedbackChanged();
}

QString OperationHistoryViewModel::loadStateId() const
{
    return storedForm(m_loadState.phase());
}

QString OperationHistoryViewModel::feedbackKindId() const
{
    return m_feedbackKind == FeedbackKind::success ? QStringLiteral("success") : QStringLiteral("failure");
}

QString OperationHistoryViewModel::selectedIDText() const
{
    return m_selectedID ? UuidText::of(*m_selectedID) : QString();
}

void OperationHistoryViewModel::selectIDText(const QString &text)
{
    // Goes through the common setter, so writing back the id already selected signals nothing and
    // a binding cannot loop.
    setSelectedID(UuidText::parse(text));
}
