#pragma once

#include "StoredWords.h"

#include <QString>

// Whether the ignore list's rules are loaded: still loading, ready, or failed with the sentence shown
// to the user. Equal when the phase and, for a failure, the message are equal. Plain value.
class IgnoreListLoadState
{
public:
    enum class Phase
    {
        loading,
        ready,
        failed
    };

    static IgnoreListLoadState loading() { return IgnoreListLoadState(Phase::loading, {}); }
    static IgnoreListLoadState ready() { return IgnoreListLoadState(Phase::ready, {}); }
    static IgnoreListLoadState failed(const QString &message)
    {
        return IgnoreListLoadState(Phase::failed, message);
    }

    Phase phase() const { return m_phase; }
    // The failure's sentence; empty in the other phases.
    const QString &message() const { return m_message; }

    bool operator==(const IgnoreListLoadState &) const = default;

private:
    IgnoreListLoadState(Phase phase, QString message) : m_phase(phase), m_message(std::move(message)) {}

    Phase m_phase;
    QString m_message;
};

template <> struct StoredWords<IgnoreListLoadState::Phase>
{
    static constexpr StoredWord<IgnoreListLoadState::Phase> table[]{
        {IgnoreListLoadState::Phase::loading, u"loading"},
        {IgnoreListLoadState::Phase::ready, u"ready"},
        {IgnoreListLoadState::Phase::failed, u"failed"},
    };
};
