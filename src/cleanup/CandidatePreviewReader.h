#pragma once

#include "CandidateFileIdentity.h"
#include "FilePreview.h"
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

// Makes the preview of one candidate: the live CandidatePreviewReading. The file is opened without following a final symbolic link,
// and the open descriptor's own status (device, inode, modification time, regular file) is compared
// with the scan's record; every byte shown is read from that same descriptor, so a file swapped in
// after a check by path is never read. Reads at most the text limit for text and the image limit
// for images, and decodes a picture there too. Runs on the calling thread and blocks it for those
// bounded reads and the decoding, so callers run it on a worker.
std::expected<FilePreview, CandidatePreviewFailure>
readCandidatePreview(const CleanupFileCandidate &candidate);

// How the candidate file actions make a preview; called on a worker thread, never on the UI thread.
class CandidatePreviewReading
{
public:
    virtual ~CandidatePreviewReading() = default;

    virtual std::expected<FilePreview, CandidatePreviewFailure>
    read(const CleanupFileCandidate &candidate) const = 0;
};

// The live reading: readCandidatePreview. Stateless; any thread.
class CandidatePreviewReader final : public CandidatePreviewReading
{
public:
    std::expected<FilePreview, CandidatePreviewFailure>
    read(const CleanupFileCandidate &candidate) const override
    {
        return readCandidatePreview(candidate);
    }
};
