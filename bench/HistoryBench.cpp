// Times the operation-history store at its cap: 50 cleanup records of 5,000 items each, an append
// that drops the oldest, and a cold load; beside them `cp` + `sync` of the same file and Python's
// json.load of it. Each phase runs in a child process of its own, so its peak memory is its own.
//
//     mirelune_history_bench [folder] [runs]
//
// The folder (a fresh temporary one by default) receives "operation-history.json" and a copy.

#include "BenchMeasure.h"
#include "OperationHistoryDetailText.h"
#include "OperationHistoryEnvelope.h"
#include "OperationHistoryPaths.h"
#include "OperationHistoryStore.h"
#include "UuidText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

// One program plays both parent and child. Without `--phase`, main writes the history file once,
// then for each run starts itself again for the append and load phases and runs cp, sync and
// python3 in between. The phases share nothing in memory: they meet only through the history file
// in the folder, so the write must come first, and each run works on the file the run before it
// left. A child reports its figures as "key value" lines on standard output, which the parent
// picks out by key and prints beside the times and peak memory measured from outside.
extern char **environ;

namespace {

// The load phase fails unless it finds exactly this many records, so the file must still hold this
// number after the append phase has added one.
constexpr int historyBenchRecordCount = 50;
constexpr int historyBenchItemCount = 5000;

// Counts from 2026-03-01 08:00 UTC, and a negative number goes back: -60 gives 07:00:00.375. The
// 375 ms give every date a fractional second. The cast comes before the multiplication, so the
// seconds are computed in 64 bits.
QDateTime historyBenchDate(int minutes)
{
    return QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(minutes) * 60).addMSecs(375);
}

// Builds the same id for the same arguments in every process: record 7 of kind 2 is
// 5A5A5A5A-0002-4000-8000-000000000007. Kinds 0 to 3 are the record, its plan, its receipt and its
// scan. The parse result is used unchecked, so both numbers must be non-negative and fit their 4
// and 12 digits.
QUuid historyBenchUuid(int record, int kind)
{
    return *UuidText::parse(QStringLiteral("5A5A5A5A-%1-4000-8000-%2")
                                .arg(kind, 4, 10, QLatin1Char('0'))
                                .arg(record, 12, 10, QLatin1Char('0')));
}

// A complete cleanup record whose items look like a real cleanup of a cache folder (paths with
// Chinese and Latin names, evidence texts as the scanner writes them).
OperationHistoryRecord historyBenchRecord(int index, int minutes)
{
    const QString root = QStringLiteral("/home/me/Library/Caches");
    OperationHistoryPlanSnapshot plan;
    plan.id = historyBenchUuid(index, 1);
    plan.state = QStringLiteral("frozen");
    plan.domain = QStringLiteral("cleanup");
    // The times keep a plausible order: scan three minutes before completion, plan two, start of
    // the run one.
    plan.createdAt = historyBenchDate(minutes - 2);
    plan.frozenAt = plan.createdAt;
    plan.sourceScanContexts = {{historyBenchUuid(index, 3), historyBenchDate(minutes - 3), QStringLiteral("fixed-rules-1")}};
    plan.warnings = {QStringLiteral("trashOnly"), QStringLiteral("executionIdentityRevalidationRequired")};
    OperationHistoryReceiptSnapshot receipt;
    receipt.id = historyBenchUuid(index, 2);
    receipt.planID = plan.id;
    receipt.domain = plan.domain;
    receipt.startedAt = historyBenchDate(minutes - 1);
    receipt.completedAt = historyBenchDate(minutes);
    receipt.warnings = {QStringLiteral("trashSpaceMayNotBeReleasedImmediately")};
    for (int item = 0; item < historyBenchItemCount; ++item) {
        // Spreads the items over 37 folders, while the item number and record index keep each path
        // unique: item 41 of record 3 lies in folder 4 as Cache.db-41-3.sqlite-wal. Passing all
        // the strings to one arg call fills the places in a single pass, so text inside a value is
        // not taken for a placeholder.
        const QString path = QStringLiteral("%1/com.example.应用%2/缓存数据/Cache.db-%3-%4.sqlite-wal")
                                 .arg(root, QString::number(item % 37), QString::number(item),
                                      QString::number(index));
        OperationHistoryPlanItemSnapshot planned;
        // The id repeats the two numbers given to the identity below, so item 12 starts with
        // "user-caches|16777220|900012|" and ends with its path. The receipt item reuses this id
        // and order to point back at the plan item.
        planned.id = QStringLiteral("user-caches|16777220|%1|%2").arg(QString::number(900000 + item), path);
        planned.state = QStringLiteral("planned");
        planned.category = {QStringLiteral("cleanup"), QStringLiteral("user-caches")};
        planned.order = item;
        // The multiples of 4096 and 4000 cycle every 50 items: item 49 gets 204800 and 200000,
        // item 50 starts again at 4096 and 4000.
        planned.identity = {path, root, QStringLiteral("cleanupRegularFile"), 16777220, quint64(900000 + item),
                            4096 * (item % 50 + 1), 4000 * (item % 50 + 1), 1741338300 + item, 123456789,
                            std::nullopt};
        planned.evidence = {QStringLiteral("cleanup:user-caches"),
                            QStringLiteral("cleanup.user-caches"),
                            QStringLiteral("cleanup.userCaches"),
                            QStringLiteral("位于用户缓存目录（~/Library/Caches）中的普通文件；应用通常可以重新生成缓存，"
                                           "但首次启动可能变慢，已登录的会话可能需要重新加载。"),
                            std::nullopt,
                            path,
                            std::nullopt,
                            historyBenchDate(-item),
                            std::nullopt,
                            QStringLiteral("low"),
                            QStringLiteral("移动缓存文件通常安全；相关应用下次启动时可能需要重建缓存，速度会暂时变慢。"),
                            QStringLiteral("trashRestorable"),
                            QStringLiteral("fixed-rules-1")};
        planned.estimatedBytes = planned.identity.allocatedBytes;
        planned.safetyBoundary = QStringLiteral("cleanupRegularFileOnly");
        plan.estimatedBytes += planned.estimatedBytes;
        plan.items.append(planned);

        // Every tenth item, starting with item 0, counts as skipped: 500 skipped and 4,500 moved
        // in each record.
        const bool moved = item % 10 != 0;
        // A skipped item keeps its estimated bytes but ends with 0 in the last field, which
        // matches the totals below: they grow only for moved items.
        receipt.items.append({planned.id, item, path, planned.category, planned.estimatedBytes,
                              moved ? QStringLiteral("succeeded") : QStringLiteral("skipped"),
                              moved ? QStringLiteral("execution.movedToTrash")
                                    : QStringLiteral("execution.skip.identityChanged"),
                              moved ? QStringLiteral("已移到废纸篓。")
                                    : QStringLiteral("执行前复核发现文件已变化（大小或修改时间不同），已跳过。"),
                              moved ? planned.estimatedBytes : 0});
        if (moved) {
            ++receipt.succeededCount;
            receipt.succeededBytes += planned.estimatedBytes;
        }
    }
    receipt.expectedItemCount = historyBenchItemCount;
    receipt.expectedBytes = plan.estimatedBytes;

    OperationHistoryRecord record;
    record.id = historyBenchUuid(index, 0);
    record.planID = plan.id;
    record.receiptID = receipt.id;
    record.domain = QStringLiteral("cleanup");
    record.completedAt = receipt.completedAt;
    // The counts come to 4,500 succeeded and 500 in the third place, which add up to the 5,000
    // items of the receipt.
    record.summary = {QStringLiteral("磁盘清理"),
                      {receipt.succeededCount, 0, historyBenchItemCount - receipt.succeededCount, 0, 0},
                      receipt.succeededBytes,
                      false};
    record.detailAvailability = OperationHistoryDetailAvailability::complete;
    // The moves come last because the ids, the completion time and the totals above are still read
    // from plan and receipt. They spare a copy of 5,000 items each.
    record.plan = std::move(plan);
    record.receipt = std::move(receipt);
    return record;
}

// Processor time of the whole process so far (user and system, all threads).
double historyBenchProcessorSeconds()
{
    return double(BenchMeasure::selfProcessorMilliseconds()) / 1e3;
}

// Lets the peak resident size start again from what is resident now, with freed memory given back.
void historyBenchResetPeak()
{
    // The trim has to come first: free heap pages still resident at the reset would count in the
    // new peak.
    malloc_trim(0);
    BenchMeasure::resetPeakMemory();
}

template <typename T> T historyBenchAwait(QFuture<T> future)
{
    // Waits with events being processed, so work that needs this thread's event loop can finish.
    // After an hour the process aborts, as result() would otherwise block on an unfinished future.
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 3600 * 1000))
        std::abort();
    return future.result();
}

struct HistoryBenchChild
{
    double wallSeconds = 0;
    double processorSeconds = 0;
    qint64 peakKiB = 0;
    QByteArray output;
    // Stays -1 until a run has filled it in, so an unset result does not look like success.
    int status = -1;
};

// Runs `arguments` (an argument list, no shell), keeping its output.
HistoryBenchChild historyBenchRun(const std::vector<std::string> &arguments)
{
    // Holds only pointers into the caller's strings, which must stay alive and unchanged until
    // runChild returns.
    std::vector<const char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(argument.c_str());
    HistoryBenchChild child;
    const BenchMeasure::ChildRun run = BenchMeasure::runChild(argv, &child.output);
    child.wallSeconds = double(run.timing.wall) / 1e3;
    child.processorSeconds = double(run.timing.processor) / 1e3;
    child.peakKiB = run.peakKilobytes;
    child.status = run.exitStatus;
    return child;
}

OperationHistoryPaths historyBenchPaths(const QString &folder)
{
    return OperationHistoryPaths::in(folder);
}

// Child phases. Each prints "key value" lines for the parent.
int historyBenchWrite(const QString &folder)
{
    OperationHistoryEnvelope envelope;
    envelope.migrationNotes = {QStringLiteral("已迁移 0 条旧版清理摘要；逐项详情不可用。")};
    // Entries go in newest first, one hour apart: record 1 completes at the base time, record 50
    // is the oldest at 49 hours earlier.
    for (int index = 0; index < historyBenchRecordCount; ++index)
        envelope.entries.append(historyBenchRecord(index + 1, -index * 60));
    // Started after the records are built, so the figure covers encoding, opening and writing
    // only.
    QElapsedTimer timer;
    timer.start();
    QFile file(historyBenchPaths(folder).historyFilePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(envelope.encoded()) < 0)
        return 1;
    // Closing pushes QFile's buffer out before the time is read; it does not wait for the disk.
    file.close();
    std::printf("write %.3f\n", double(timer.nsecsElapsed()) / 1e9);
    return 0;
}

int historyBenchAppend(const QString &folder)
{
    OperationHistoryStore store(historyBenchPaths(folder), OperationHistoryStore::standardMaximumEntryCount);
    QElapsedTimer timer;
    timer.start();
    // The history is loaded before the append, so the append is measured on a store that already
    // holds its records.
    if (!historyBenchAwait(store.load()))
        return 1;
    std::printf("warm-load %.3f\n", double(timer.nsecsElapsed()) / 1e9);
    // Completed an hour after the newest written record, so it is the latest. It is built before
    // the memory reset and the timer restart, which keeps the cost of making 5,000 items out of
    // the append's time.
    const OperationHistoryRecord record = historyBenchRecord(9999, 60);
    historyBenchResetPeak();
    // Read after the reset, so this is the level from which the append's peak rises.
    const qint64 before = BenchMeasure::statusKilobytes("VmRSS:");
    const double processor = historyBenchProcessorSeconds();
    timer.restart();
    if (!historyBenchAwait(store.append(record)))
        return 1;
    std::printf("append %.3f\nappend-processor %.3f\nappend-rss-before-kib %lld\nappend-peak-kib %lld\n",
                double(timer.nsecsElapsed()) / 1e9, historyBenchProcessorSeconds() - processor, before,
                BenchMeasure::statusKilobytes("VmHWM:"));
    return 0;
}

int historyBenchLoad(const QString &folder)
{
    OperationHistoryStore store(historyBenchPaths(folder), OperationHistoryStore::standardMaximumEntryCount);
    QElapsedTimer timer;
    timer.start();
    // Kept in a variable to the end, so the resident size printed below includes the loaded
    // records.
    const auto loaded = historyBenchAwait(store.load());
    if (!loaded || loaded->records.size() != historyBenchRecordCount)
        return 1;
    std::printf("load %.3f\nload-peak-kib %lld\nload-held-kib %lld\n", double(timer.nsecsElapsed()) / 1e9,
                BenchMeasure::statusKilobytes("VmHWM:"), BenchMeasure::statusKilobytes("VmRSS:"));
    // What selecting a record costs the history page: its detail texts, on the UI thread.
    timer.restart();
    // The size check above makes index 1 valid. A record without plan or receipt text fails the
    // phase, as its time would not stand for a full detail.
    const OperationHistoryDetailText detail = OperationHistoryDetailText::of(loaded->records[1]);
    if (!detail.plan || !detail.receipt)
        return 1;
    std::printf("detail %.3f\n", double(timer.nsecsElapsed()) / 1e9);
    return 0;
}

// Takes the first line of exactly two parts whose first is the key: "append 1.250" gives 1.25 for
// "append". A missing key gives -1, which shows up as a negative figure in the report.
double historyBenchValue(const QByteArray &output, const char *key)
{
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2 && parts[0] == key)
            return parts[1].toDouble();
    }
    return -1;
}

HistoryBenchChild historyBenchPhase(const char *phase, const QString &folder)
{
    // With the program's own path these make the four arguments main expects of a child. A phase
    // that fails ends the whole benchmark, since later figures would rest on a missing or wrong
    // file.
    HistoryBenchChild child = historyBenchRun({QCoreApplication::applicationFilePath().toStdString(),
                                               std::string("--phase"), phase, folder.toStdString()});
    if (child.status != 0) {
        std::fprintf(stderr, "phase %s failed\n", phase);
        std::exit(1);
    }
    return child;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Decided before the temporary folder is made, so a child works only in the folder it is
    // given. An unknown phase returns 2, which the parent treats as a failure.
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--phase")) {
        const QString phase = arguments[2];
        if (phase == QStringLiteral("write"))
            return historyBenchWrite(arguments[3]);
        if (phase == QStringLiteral("append"))
            return historyBenchAppend(arguments[3]);
        if (phase == QStringLiteral("load"))
            return historyBenchLoad(arguments[3]);
        return 2;
    }

    // Removed with its contents when main returns, so the files outlast the benchmark only in a
    // folder named on the command line.
    QTemporaryDir temporary;
    const QString folder = arguments.size() > 1 ? arguments[1] : temporary.path();
    // Text that is not a number becomes 0: the file is then written and its size reported, but no
    // run follows.
    const int runs = arguments.size() > 2 ? arguments[2].toInt() : 1;
    QDir().mkpath(folder);
    const QString file = historyBenchPaths(folder).historyFilePath;
    const std::string copy = QString(folder + QStringLiteral("/copy.json")).toStdString();

    const HistoryBenchChild written = historyBenchPhase("write", folder);
    std::printf("history file: %.1f MB, %d records of %d items (written in %.2f s, encoding included)\n",
                double(QFileInfo(file).size()) / 1e6, historyBenchRecordCount, historyBenchItemCount,
                historyBenchValue(written.output, "write"));
    // Taken once, before any append, and in units of 1,048,576 bytes to match the memory figures;
    // the size printed above is in millions of bytes.
    const double fileMiB = double(QFileInfo(file).size()) / 1048576.0;
    std::printf("aims: an append at the cap within 3 times cp + sync; a cold load no slower than Python's "
                "json.load; at most the file's size plus 100 MB of memory during an append\n");
    for (int run = 0; run < runs; ++run) {
        // Flushes data left from the write or the previous run, so that its disk work does not
        // fall into the append's time.
        historyBenchRun({"sync"});
        const HistoryBenchChild appended = historyBenchPhase("append", folder);
        const HistoryBenchChild copied = historyBenchRun({"cp", file.toStdString(), copy});
        // cp can return while the data is still only in the page cache, so the copy is synced and
        // both times are added. With 0.1 s and 0.4 s, an append of 1.2 s is 2.4 times as long and
        // within the aim of 3.
        const HistoryBenchChild synced = historyBenchRun({"sync", copy});
        // Cold means a new process with an empty store; the page cache is not dropped, and cp has
        // just read the same file.
        const HistoryBenchChild loaded = historyBenchPhase("load", folder);
        const HistoryBenchChild python = historyBenchRun(
            {"python3", "-c", "import json,sys; json.load(open(sys.argv[1]))", file.toStdString()});
        const double copyWall = copied.wallSeconds + synced.wallSeconds;
        const double append = historyBenchValue(appended.output, "append");
        const double load = historyBenchValue(loaded.output, "load");
        const double appendPeakMiB = historyBenchValue(appended.output, "append-peak-kib") / 1024.0;
        std::printf("run %d\n", run + 1);
        std::printf("  cp + sync:        %7.2f s wall, %.2f s processor\n", copyWall,
                    copied.processorSeconds + synced.processorSeconds);
        std::printf("  append at cap:    %7.2f s wall (%.2f x cp + sync), %.2f s processor; warm load before it %.2f s\n",
                    append, append / copyWall, historyBenchValue(appended.output, "append-processor"),
                    historyBenchValue(appended.output, "warm-load"));
        std::printf("  append memory:    resident %.0f MiB before, peak %.0f MiB (file %.0f MiB, peak - file %.0f MiB)\n",
                    historyBenchValue(appended.output, "append-rss-before-kib") / 1024.0, appendPeakMiB, fileMiB,
                    appendPeakMiB - fileMiB);
        // The first time is the load alone, measured inside the child. The process time and peak
        // also cover start-up and the detail texts made after the load.
        std::printf("  cold load:        %7.2f s wall in the store, process %.2f s wall, %.2f s processor, "
                    "peak %.0f MiB, held %.0f MiB\n",
                    load, loaded.wallSeconds, loaded.processorSeconds, double(loaded.peakKiB) / 1024.0,
                    historyBenchValue(loaded.output, "load-held-kib") / 1024.0);
        std::printf("  python json.load: %7.2f s wall, %.2f s processor, peak %.0f MiB\n", python.wallSeconds,
                    python.processorSeconds, double(python.peakKiB) / 1024.0);
        // Compares whole processes, so start-up counts on both sides; a figure of 1 or less meets
        // the aim.
        std::printf("  cold load / python (process wall): %.2f; processor %.2f\n", loaded.wallSeconds / python.wallSeconds,
                    loaded.processorSeconds / python.processorSeconds);
        std::printf("  detail of one record (selection on the page): %.2f s\n", historyBenchValue(loaded.output, "detail"));
        // Shows each run as it ends, even when the output goes to a pipe or file and is buffered
        // in blocks.
        std::fflush(stdout);
    }
    return 0;
}
