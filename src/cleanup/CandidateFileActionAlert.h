#pragma once

#include "StoredWords.h"

#include <QString>

// The small alert the review sheet shows when a reveal or preview cannot be done: the scan result
// is stale (the file was deleted, replaced, turned into a link or rewritten), or the preview could
// not be shown. Plain value, any thread; texts are translated for the current locale.
struct CandidateFileActionAlert
{
    enum class Kind
    {
        staleResult,
        quickLookUnavailable
    };

    Kind kind = Kind::staleResult;

    QString title() const;
    QString message() const;

    bool operator==(const CandidateFileActionAlert &) const = default;
};

template <> struct StoredWords<CandidateFileActionAlert::Kind>
{
    static constexpr StoredWord<CandidateFileActionAlert::Kind> table[]{
        {CandidateFileActionAlert::Kind::staleResult, u"staleResult"},
        {CandidateFileActionAlert::Kind::quickLookUnavailable, u"quickLookUnavailable"},
    };
};
