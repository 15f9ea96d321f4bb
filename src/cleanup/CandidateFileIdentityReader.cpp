/*
 * Turns one lstat of the path into an identity, or hands back errno when the call fails.
 */
#include "CandidateFileIdentityReader.h"

#include <QFile>

#include <cerrno>

std::expected<CandidateFileIdentity, int>
POSIXCandidateFileIdentityReader::identity(const QString &path) const
{
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::unexpected(errno);
    return CandidateFileIdentity::fromStat(status);
}
