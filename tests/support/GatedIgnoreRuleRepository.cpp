/*
 * Puts a gate in front of an in-memory repository: each load or save is answered at once or parked
 * as an unfinished promise, by the flags in force when it is called. The release methods finish
 * parked promises with results worked out at that moment. Finished entries stay in their lists, so
 * every pass over them has to skip those already done.
 */
#include "GatedIgnoreRuleRepository.h"

#include "SystemError.h"

#include <cerrno>

namespace {

// The future keeps the result after the local promise is gone. Finishing comes first, because a
// QPromise destroyed unfinished cancels its future.
template <typename T> QFuture<T> readyFuture(const T &result)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(result);
    promise.finish();
    return promise.future();
}

template <typename T> void finish(QPromise<T> &promise, const T &result)
{
    if (promise.future().isFinished())
        return;
    promise.addResult(result);
    promise.finish();
}

} // namespace

GatedIgnoreRuleRepository::~GatedIgnoreRuleRepository()
{
    for (auto &load : m_loads)
        finish(*load, LoadResult(std::unexpected(IgnoreRuleRepositoryError::unavailable())));
    for (HeldSave &save : m_saves)
        finish(*save.promise, SaveResult(std::unexpected(IgnoreRuleRepositoryError::unavailable())));
}

QFuture<IgnoreRuleRepository::LoadResult> GatedIgnoreRuleRepository::load()
{
    if (!holdLoads)
        return readyFuture(loadResult());
    m_loads.push_back(std::make_unique<QPromise<LoadResult>>());
    m_loads.back()->start();
    return m_loads.back()->future();
}

QFuture<IgnoreRuleRepository::SaveResult> GatedIgnoreRuleRepository::save(const IgnoreRuleDocument &document)
{
    // Tested before holdSaves, so with both set a save fails at once and is not held. Saves
    // already held are not affected by failSaves.
    if (failSaves)
        return readyFuture(SaveResult(std::unexpected(IgnoreRuleRepositoryError::writeFailed(
            QStringLiteral("/home/u/.local/share/Mire Lune/ignore-rules.json"),
            SystemError::fromErrno(ENOSPC)))));
    if (!holdSaves)
        return m_memory.save(document);
    m_saves.push_back({std::make_unique<QPromise<SaveResult>>(), document});
    m_saves.back().promise->start();
    return m_saves.back().promise->future();
}

qsizetype GatedIgnoreRuleRepository::heldSaves() const
{
    return std::ranges::count_if(m_saves,
                                 [](const HeldSave &save) { return !save.promise->future().isFinished(); });
}

void GatedIgnoreRuleRepository::releaseLoads()
{
    for (auto &load : m_loads) {
        // The result is made here, so a held load sees failLoads and the stored rules as they are
        // at release.
        if (!load->future().isFinished())
            finish(*load, loadResult());
    }
}

void GatedIgnoreRuleRepository::releaseSaves()
{
    for (HeldSave &save : m_saves) {
        // finish() has the same check, but its argument is evaluated first: without this one, a
        // second release would store old documents again over newer ones. Saves are released in
        // the order they came, so the last one wins.
        if (!save.promise->future().isFinished())
            finish(*save.promise, m_memory.save(save.document).result());
    }
}

IgnoreRuleRepository::LoadResult GatedIgnoreRuleRepository::loadResult()
{
    if (failLoads)
        return std::unexpected(IgnoreRuleRepositoryError::unknownSchema(2));
    return m_memory.load().result();
}
