#pragma once

#include "CandidateFileIdentity.h"
#include "CandidatePreview.h"
#include "CleanupFileCandidate.h"

#include <expected>

// Why a preview could not be made: the file is not the scanned one any more (`stale`, with the
// identity failure), or it is but could not be read (`unreadable`, with the errno value).
struct CandidatePreviewFailure
{
    enum class Kind
    {
        stale,
        unreadable
    };

    Kind kind = Kind::stale;
    CandidateFileIdentityFailure identity;
    int errorCode = 0;

    bool operator==(const CandidatePreviewFailure &) const = default;
};

// Makes the preview of one candidate. The file is opened without following a final symbolic link,
// and the open descriptor's own status (device, inode, modification time, regular file) is compared
// with the scan's record; every byte shown is read from that same descriptor, so a file swapped in
// after a check by path is never read. Reads at most the text limit for text and the image limit
// for images. Runs on the calling thread and blocks it only for those bounded reads.
std::expected<CandidatePreview, CandidatePreviewFailure>
readCandidatePreview(const CleanupFileCandidate &candidate);
