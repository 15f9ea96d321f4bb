#pragma once

#include <QList>
#include <QMutex>

#include <functional>

// Collects the progress records that a worker sends from its own thread, for the test to read once
// the run is over. Thread-safe.
template <typename Record> class ProgressRecorder
{
public:
    std::function<void(const Record &)> handler()
    {
        return [this](const Record &record) {
            const QMutexLocker locker(&m_lock);
            m_records.append(record);
        };
    }
    QList<Record> records() const
    {
        const QMutexLocker locker(&m_lock);
        return m_records;
    }

private:
    mutable QMutex m_lock;
    QList<Record> m_records;
};
