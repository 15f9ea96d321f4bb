/*
 * Reduces a stat result to the few values that identify a file and checks them against what a
 * candidate recorded. The caller decides how the stat is taken, by path or from an open
 * descriptor, so both routes share one set of rules. The comparison ends at the first difference,
 * and that difference names the failure.
 */
#include "CandidateFileIdentity.h"

CandidateFileIdentity CandidateFileIdentity::fromStat(const struct stat &status)
{
    CandidateFileIdentity identity;
    // S_IFMT drops the permission bits: mode 0100644 becomes 0100000, which is S_IFREG.
    switch (status.st_mode & S_IFMT) {
    case S_IFREG:
        identity.kind = Kind::regularFile;
        break;
    case S_IFDIR:
        identity.kind = Kind::directory;
        break;
    case S_IFLNK:
        identity.kind = Kind::symbolicLink;
        break;
    default:
        identity.kind = Kind::other;
        break;
    }
    identity.deviceID = quint64(status.st_dev);
    identity.inode = quint64(status.st_ino);
    identity.modifiedSeconds = qint64(status.st_mtim.tv_sec);
    identity.modifiedNanoseconds = qint64(status.st_mtim.tv_nsec);
    return identity;
}

std::optional<CandidateFileIdentityFailure> identityMismatch(const CleanupFileCandidate &candidate,
                                                             const CandidateFileIdentity &current)
{
    using Kind = CandidateFileIdentityFailure::Kind;
    switch (current.kind) {
    case CandidateFileIdentity::Kind::symbolicLink:
        return CandidateFileIdentityFailure::of(Kind::symbolicLink);
    case CandidateFileIdentity::Kind::directory:
    case CandidateFileIdentity::Kind::other:
        return CandidateFileIdentityFailure::of(Kind::notRegularFile);
    case CandidateFileIdentity::Kind::regularFile:
        break;
    }
    // An inode number is unique only within its device, so a file with both changed is reported as
    // deviceChanged.
    if (current.deviceID != candidate.deviceID())
        return CandidateFileIdentityFailure::of(Kind::deviceChanged);
    if (current.inode != candidate.inode())
        return CandidateFileIdentityFailure::of(Kind::inodeChanged);
    // Both parts must match: 100 s 5 ns against 100 s 9 ns counts as modified.
    if (current.modifiedSeconds != candidate.modifiedSeconds() ||
        current.modifiedNanoseconds != candidate.modifiedNanoseconds())
        return CandidateFileIdentityFailure::of(Kind::modificationTimeChanged);
    return std::nullopt;
}
