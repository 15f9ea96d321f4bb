#pragma once

#include "CleanupFileCandidate.h"
#include "UninstallItemCandidate.h"

#include <QString>

// Candidates as a scan would have recorded them from the files that are on disk now (lstat: device,
// inode, sizes, modification time to the nanosecond), for tests of the re-check and the executors.
// A missing file fails the current test.
namespace RecordedCandidates {

CleanupFileCandidate cleanupFile(const QString &rootPath, const QString &path,
                                 const QString &locationID = QStringLiteral("user-caches"));

UninstallItemCandidate uninstallItem(UninstallItemKind kind, const QString &bundleIdentifier,
                                     const QString &rootPath, const QString &path);

} // namespace RecordedCandidates
