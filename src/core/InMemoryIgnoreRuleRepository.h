#pragma once

#include "IgnoreRuleRepository.h"
#include "SerialExecutor.h"

#include <memory>
#include <mutex>

// Keeps one document in memory: load() hands it out, save() replaces it without any check. Backs
// the private, always-empty list of a cleanup screen that was given none, and stands in for the file
// in tests. Serialised: loads and saves run one at a time on its own worker; document() may be read
// from any thread.
class InMemoryIgnoreRuleRepository final : public IgnoreRuleRepository
{
public:
    explicit InMemoryIgnoreRuleRepository(IgnoreRuleDocument document = {});

    QFuture<LoadResult> load() override;
    QFuture<SaveResult> save(const IgnoreRuleDocument &document) override;

    // The document as the last finished save left it.
    IgnoreRuleDocument document() const;

private:
    struct State
    {
        mutable std::mutex mutex;
        IgnoreRuleDocument document;
    };

    std::shared_ptr<State> m_state;
    SerialExecutor m_executor;
};
