#pragma once

#include "CleanupFileCandidate.h"

#include <QtGlobal>

#include <optional>

#include <sys/stat.h>

// What a file's entry says about it now, read without following a final symbolic link: its type,
// device, inode and modification time. Both the reveal check (by path) and the preview check (through
// the open descriptor) compare it with what the scan recorded. Plain value, any thread.
struct CandidateFileIdentity
{
    enum class Kind
    {
        regularFile,
        directory,
        symbolicLink,
        other
    };

    Kind kind = Kind::other;
    quint64 deviceID = 0;
    quint64 inode = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    static CandidateFileIdentity fromStat(const struct stat &status);

    bool operator==(const CandidateFileIdentity &) const = default;
};

// Why a candidate no longer is the file that the scan saw. Every case leads the screens to the same
// "stale result" alert; the case itself is kept for tests and logs.
struct CandidateFileIdentityFailure
{
    enum class Kind
    {
        unavailable,
        symbolicLink,
        notRegularFile,
        deviceChanged,
        inodeChanged,
        modificationTimeChanged
    };

    Kind kind = Kind::unavailable;
    // The errno value of the failed look-up; 0 for the other kinds.
    int errorCode = 0;

    static CandidateFileIdentityFailure unavailable(int errorCode) { return {Kind::unavailable, errorCode}; }
    static CandidateFileIdentityFailure of(Kind kind) { return {kind, 0}; }

    bool operator==(const CandidateFileIdentityFailure &) const = default;
};

// Compares what a file is now with the scan's record of the candidate, in this order: a link, not a
// regular file, another device, another inode, another modification time. The size is not compared:
// a file that only grew is still the scanned one. Nothing when the file is unchanged.
std::optional<CandidateFileIdentityFailure> identityMismatch(const CleanupFileCandidate &candidate,
                                                             const CandidateFileIdentity &current);
