/*
 * Answers loads and clears from contents kept in one mutex-guarded state. Each call is counted at
 * once on the caller's thread, while its result is worked out later by a task on the executor. The
 * result therefore reflects the contents at the time the task runs, including a setContents made
 * in between.
 */
#include "InMemoryOperationHistoryStore.h"

#include "OperationHistoryEnvelope.h"

InMemoryOperationHistoryStore::InMemoryOperationHistoryStore(Contents contents)
    : m_state(std::make_shared<State>()), m_executor(QStringLiteral("InMemoryOperationHistoryStore"))
{
    m_state->contents = std::move(contents);
}

QFuture<OperationHistoryReading::LoadResult> InMemoryOperationHistoryStore::load()
{
    {
        // The lock ends with this block, before the task that takes the same mutex is queued.
        const std::lock_guard lock(m_state->mutex);
        ++m_state->loads;
    }
    // The task holds the shared state and not `this`, so the state lives as long as a task needs
    // it.
    return m_executor.run([state = m_state]() -> LoadResult {
        const std::lock_guard lock(state->mutex);
        if (state->contents.loadError)
            return std::unexpected(OperationHistoryStoreError::unifiedFileCorrupt(*state->contents.loadError));
        return OperationHistoryLoadOutcome{state->contents.entries, state->contents.notices};
    });
}

QFuture<OperationHistoryReading::ChangeResult> InMemoryOperationHistoryStore::clear()
{
    {
        const std::lock_guard lock(m_state->mutex);
        ++m_state->clears;
    }
    return m_executor.run([state = m_state]() -> ChangeResult {
        const std::lock_guard lock(state->mutex);
        // A failing clear returns before any change, so the entries and notices stay as they were.
        if (state->contents.clearError)
            return std::unexpected(OperationHistoryStoreError::persistenceFailed(*state->contents.clearError));
        state->contents.entries.clear();
        state->contents.notices = {OperationHistoryEnvelope::clearedNotice()};
        state->contents.loadError.reset();
        return {};
    });
}

InMemoryOperationHistoryStore::Contents InMemoryOperationHistoryStore::contents() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->contents;
}

void InMemoryOperationHistoryStore::setContents(Contents contents)
{
    const std::lock_guard lock(m_state->mutex);
    // The counters lie outside Contents, so new contents do not reset them.
    m_state->contents = std::move(contents);
}

int InMemoryOperationHistoryStore::loadCount() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->loads;
}

int InMemoryOperationHistoryStore::clearCount() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->clears;
}
