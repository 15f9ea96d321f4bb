#pragma once

#include "StoredWords.h"

#include <QString>

// The small alert the review sheet shows when a reveal or preview cannot be done: the scan result
// is stale (the file was deleted, replaced, turned into a link or rewritten), the preview could not
// be shown, or nothing on the desktop would show the file (`revealFailed`, whose message names the
// file's folder; the system's own words go only to the log). Plain value, any thread; texts are
// translated for the current locale.
struct CandidateFileActionAlert
{
    enum class Kind
    {
        staleResult,
        quickLookUnavailable,
        revealFailed
    };

    CandidateFileActionAlert() = default;
    CandidateFileActionAlert(Kind kind, QString systemDescription = {})
        : kind(kind), systemDescription(std::move(systemDescription))
    {
    }

    Kind kind = Kind::staleResult;
    // Only for revealFailed: the sentence that names the file's folder and what to do instead.
    QString systemDescription;

    QString title() const;
    QString message() const;

    bool operator==(const CandidateFileActionAlert &) const = default;
};

template <> struct StoredWords<CandidateFileActionAlert::Kind>
{
    static constexpr StoredWord<CandidateFileActionAlert::Kind> table[]{
        {CandidateFileActionAlert::Kind::staleResult, u"staleResult"},
        {CandidateFileActionAlert::Kind::quickLookUnavailable, u"quickLookUnavailable"},
        {CandidateFileActionAlert::Kind::revealFailed, u"revealFailed"},
    };
};
