/*
 * Opens the candidate once, compares the opened file's status with the scan's record and only then
 * reads content from that same source. A failure on the way is sorted into stale or unreadable.
 */
#include "CandidatePreviewReader.h"

#include "FilePreviewReading.h"

#include <QFileInfo>

#include <cerrno>

namespace {

CandidatePreviewFailure stale(CandidateFileIdentityFailure identity)
{
    return {CandidatePreviewFailure::Kind::stale, identity, 0};
}

CandidatePreviewFailure unreadable(int errorCode)
{
    // The identity keeps its default value here and says nothing about the file; only errorCode
    // counts.
    return {CandidatePreviewFailure::Kind::unreadable, {}, errorCode};
}

} // namespace

std::expected<FilePreview, CandidatePreviewFailure>
readCandidatePreview(const CleanupFileCandidate &candidate)
{
    using IdentityKind = CandidateFileIdentityFailure::Kind;
    std::expected<FilePreviewSource, int> source = openFilePreviewSource(candidate.path());
    if (!source) {
        const int error = source.error();
        // Gives the same failure that identityMismatch reports for a link.
        if (error == ELOOP)
            return std::unexpected(stale(CandidateFileIdentityFailure::of(IdentityKind::symbolicLink)));
        // The entry, or a directory on its path, is gone, so the record is stale. Other errors,
        // such as EACCES, count as unreadable.
        if (error == ENOENT || error == ENOTDIR)
            return std::unexpected(stale(CandidateFileIdentityFailure::unavailable(error)));
        return std::unexpected(unreadable(error));
    }
    if (const auto mismatch = identityMismatch(candidate, CandidateFileIdentity::fromStat(source->status)))
        return std::unexpected(stale(*mismatch));
    std::expected<FilePreview, int> preview =
        readFilePreview(*source, QFileInfo(candidate.path()).fileName());
    if (!preview)
        return std::unexpected(unreadable(preview.error()));
    return std::move(*preview);
}
