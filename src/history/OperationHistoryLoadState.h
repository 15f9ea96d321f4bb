#pragma once

#include "StoredWords.h"

#include <QString>

// Where the history page's loading stands: the last load failed (with the sentence shown), nothing
// loaded yet, a load running, or the last load or clear succeeded. Equal when the phase and, for a
// failure, the message are equal. Plain value.
class OperationHistoryLoadState
{
public:
    enum class Phase
    {
        failed,
        idle,
        loading,
        loaded
    };

    static OperationHistoryLoadState failed(const QString &message) { return {Phase::failed, message}; }
    static OperationHistoryLoadState idle() { return {Phase::idle, {}}; }
    static OperationHistoryLoadState loading() { return {Phase::loading, {}}; }
    static OperationHistoryLoadState loaded() { return {Phase::loaded, {}}; }

    Phase phase() const { return m_phase; }
    // The failure's sentence; empty in the other phases.
    const QString &message() const { return m_message; }

    bool operator==(const OperationHistoryLoadState &) const = default;

private:
    OperationHistoryLoadState(Phase phase, QString message) : m_phase(phase), m_message(std::move(message)) {}

    Phase m_phase;
    QString m_message;
};

template <> struct StoredWords<OperationHistoryLoadState::Phase>
{
    static constexpr StoredWord<OperationHistoryLoadState::Phase> table[]{
        {OperationHistoryLoadState::Phase::failed, u"failed"},
        {OperationHistoryLoadState::Phase::idle, u"idle"},
        {OperationHistoryLoadState::Phase::loading, u"loading"},
        {OperationHistoryLoadState::Phase::loaded, u"loaded"},
    };
};
