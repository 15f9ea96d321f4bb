#pragma once

#include "IgnoreRuleRepository.h"
#include "InMemoryIgnoreRuleRepository.h"

#include <QPromise>

#include <memory>
#include <vector>

// An in-memory rule file that the test can slow down or break: with `holdLoads` or `holdSaves` set,
// loads or saves wait until released; with `failSaves` set, every save fails as a write would; with
// `failLoads` set, every load (held or not) fails as a file of a later layout version would. A
// released save is kept in memory like any other. Whatever is still held at the end fails as
// unavailable, so that no coroutine is left waiting. Confined to the test's thread.
class GatedIgnoreRuleRepository final : public IgnoreRuleRepository
{
public:
    ~GatedIgnoreRuleRepository() override;

    QFuture<LoadResult> load() override;
    QFuture<SaveResult> save(const IgnoreRuleDocument &document) override;

    qsizetype heldSaves() const;
    void releaseLoads();
    void releaseSaves();
    // The rules as the last finished save left them.
    QList<IgnoreRule> storedRules() const { return m_memory.document().rules; }

    bool holdLoads = false;
    bool holdSaves = false;
    bool failSaves = false;
    bool failLoads = false;

private:
    LoadResult loadResult();

    struct HeldSave
    {
        std::unique_ptr<QPromise<SaveResult>> promise;
        IgnoreRuleDocument document;
    };

    InMemoryIgnoreRuleRepository m_memory;
    std::vector<std::unique_ptr<QPromise<LoadResult>>> m_loads;
    std::vector<HeldSave> m_saves;
};
