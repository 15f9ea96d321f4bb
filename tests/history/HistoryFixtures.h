#pragma once

#include "CleanupHistoryEntry.h"
#include "ExecutionReceipt.h"
#include "ExecutionResultSet.h"
#include "OperationHistoryRecord.h"
#include "OperationPlan.h"
#include "UninstallHistoryEntry.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

// Fixed plans, receipts and results of one cleanup and one uninstall run, as the planning core would
// have made them, with the values the history must keep exactly: an inode above 2^63, dates with
// fractions of a second, optional fields both present and absent.
namespace HistoryFixtures {

QDateTime utc(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);
QUuid uuid(const char *text);

// 2^63 + 5: beyond what a signed 64-bit number or a double holds exactly.
constexpr quint64 largeInode = 9223372036854775813ULL;

// Two cleanup items: the first with a modification date, no matched value and no restriction; the
// second with a matched value, a restriction and no modification date. One coverage record without
// and one with a target path.
OperationPlan cleanupPlan();
// The application bundle first, then one leftover with its parent application.
OperationPlan uninstallPlan();

// The first cleanup item moved, the second skipped by its re-check.
ExecutionResultSet cleanupResults();
ExecutionReceipt cleanupReceipt();
ExecutionResultSet uninstallResults();
ExecutionReceipt uninstallReceipt();

CleanupHistoryEntry cleanupEntry();
UninstallHistoryEntry uninstallEntry();

// A record of the given domain, completion and ids, with nothing but a summary.
OperationHistoryRecord record(const char *id, const QString &domain, const QDateTime &completedAt,
                              const char *planID = nullptr, const char *receiptID = nullptr);

// A cleanup record with the frozen plan of cleanupPlan() and a receipt that rebuilds: every part of
// the detail shows, its warnings, scan contexts and coverage snapshots included.
OperationHistoryRecord completeRecord(const char *id, const QDateTime &completedAt, const QString &title);
// An uninstall record with the frozen plan of uninstallPlan() and its receipt.
OperationHistoryRecord completeUninstallRecord(const char *id, const QDateTime &completedAt, const QString &title);

} // namespace HistoryFixtures
