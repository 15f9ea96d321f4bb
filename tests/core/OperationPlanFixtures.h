#pragma once

#include "AppResidueCandidate.h"
#include "CleanupFileCandidate.h"
#include "InstalledApplication.h"
#include "ScanContext.h"
#include "ScanCoverage.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Scan findings and coverage as the scanners would hand them to the plan builder: every value is
// fixed, so plans made from them are the same on every run.
namespace OperationPlanFixtures {

QDateTime utc(int year, int month, int day, int hour, int minute, int second);

ScanContext context(const char *uuid, const QDateTime &startedAt);

// "<location>|<device>|<inode>|<path>", device 16777220, 4096 allocated and 1000 logical bytes,
// modified at 2025-03-07T09:05:00Z plus `nanoseconds`; the root and rule of the location ("user-caches",
// "user-logs", "crash-reports" or "downloads") under /Users/me.
CleanupFileCandidate cleanupFile(const QString &locationID, const QString &path, quint64 inode,
                                 const ScanContext &scan, qint64 nanoseconds = 0);

// "com.example.Editor" in /Applications, device 16777220.
InstalledApplication application(const ScanContext &scan);

// A leftover of the fixture application with the rule of its kind, its root the folder that holds it.
AppResidueCandidate residue(AppResidueKind kind, const QString &path, quint64 inode, bool isDirectory,
                            const ScanContext &scan);

// The coverage of one scope with `retained` issue samples out of `issueCount`.
ScanCoverage coverage(const ScanContext &scan, const QString &scopeID, ScannerKind scanner, ScanPhase phase,
                      const QString &rootPath, CoverageStatus status, qint64 issueCount = 0,
                      qint64 accessIssueCount = 0, qsizetype retained = 0);

} // namespace OperationPlanFixtures
