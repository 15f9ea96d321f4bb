/*
 * Keeps the document in a state block behind a mutex. load() and save() run as tasks on the
 * executor, while document() locks and copies on the calling thread.
 */
#include "InMemoryIgnoreRuleRepository.h"

InMemoryIgnoreRuleRepository::InMemoryIgnoreRuleRepository(IgnoreRuleDocument document)
    : m_state(std::make_shared<State>()), m_executor(QStringLiteral("InMemoryIgnoreRuleRepository"))
{
    m_state->document = std::move(document);
}

QFuture<IgnoreRuleRepository::LoadResult> InMemoryIgnoreRuleRepository::load()
{
    // The task holds its own share of the state and never touches this object, so the mutex and
    // document stay alive until the task is done with them.
    return m_executor.run([state = m_state]() -> LoadResult {
        const std::lock_guard lock(state->mutex);
        return state->document;
    });
}

QFuture<IgnoreRuleRepository::SaveResult>
InMemoryIgnoreRuleRepository::save(const IgnoreRuleDocument &document)
{
    return m_executor.run([state = m_state, document]() -> SaveResult {
        const std::lock_guard lock(state->mutex);
        state->document = document;
        return {};
    });
}

IgnoreRuleDocument InMemoryIgnoreRuleRepository::document() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->document;
}
