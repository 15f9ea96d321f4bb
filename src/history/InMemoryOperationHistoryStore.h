#pragma once

#include "OperationHistoryReading.h"
#include "SerialExecutor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

// The history held in memory only, for the history page without any file (tests and previews; the
// application never builds it). A load fails as a damaged file while `loadError` is set; a clear
// fails as a failed write while `clearError` is set and otherwise empties the records, leaves the
// single clearing notice and removes `loadError`.
//
// Serialised object: loads and clears run one at a time on its own worker; the accessors may be used
// from any thread.
class InMemoryOperationHistoryStore final : public OperationHistoryReading
{
public:
    struct Contents
    {
        QList<OperationHistoryRecord> entries;
        QStringList notices;
        std::optional<QString> loadError;
        std::optional<QString> clearError;
    };

    explicit InMemoryOperationHistoryStore(Contents contents = {});

    QFuture<LoadResult> load() override;
    QFuture<ChangeResult> clear() override;

    Contents contents() const;
    void setContents(Contents contents);
    // How many loads and clears have been started.
    int loadCount() const;
    int clearCount() const;

private:
    struct State
    {
        mutable std::mutex mutex;
        Contents contents;
        int loads = 0;
        int clears = 0;
    };

    std::shared_ptr<State> m_state;
    SerialExecutor m_executor;
};
