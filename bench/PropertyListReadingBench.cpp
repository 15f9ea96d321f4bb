// Hostile property lists through the three readers of lists from outside (the application scan, the
// association scan and the relaunch host), each against an ordinary list of the same size and form:
// wall time and peak memory of the reading, each in a process of its own. Run by hand:
//   mirelune_property_list_reading_bench [name filter]
// See bench/README.md.

#include "ApplicationScanner.h"
#include "AppAssociationScanner.h"
#include "BenchMeasure.h"
#include "FakeApplicationBuilder.h"
#include "FileTreeBuilder.h"
#include "HostilePropertyLists.h"
#include "StandardLocations.h"
#include "SystemUpdateRelaunchHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace BenchMeasure;

namespace {

struct Case
{
    QByteArray name;
    QByteArray bytes;
};

QList<Case> cases()
{
    QList<Case> all;
    for (const HostilePropertyLists::Row &row : HostilePropertyLists::table())
        all.append({row.name, row.bytes});
    for (const HostilePropertyLists::Row &row : HostilePropertyLists::boundedTable())
        all.append({row.name, row.bytes});
    all.append({"&amp; 800,000 times", HostilePropertyLists::escapedAmpersands(800000)});
    all.append({"text nested 550,000 deep after \"<?>\"", HostilePropertyLists::nestingAfterEmptyInstruction(550000)});
    // At the application scan's limit and at the association scan's.
    for (const qsizetype size : {qsizetype(4 * 1024 * 1024), qsizetype(2'000'000)}) {
        const QByteArray bytes = size == 2'000'000 ? QByteArray("2 MB") : QByteArray("4 MiB");
        all.append({"one comment of " + bytes, HostilePropertyLists::oneComment(size)});
        all.append({"one CDATA section of " + bytes, HostilePropertyLists::oneCharacterDataSection(size)});
        all.append({"one processing instruction of " + bytes, HostilePropertyLists::oneProcessingInstruction(size)});
    }
    return all;
}

// An Info.plist-like dictionary as long as `size`, in the same form: keys "Key…" and strings long
// enough that the list stays well within the reader's bound on values (at most 40,000 entries).
QByteArray ordinaryList(qsizetype size, bool binary)
{
    const qsizetype entryBytes = std::max<qsizetype>(64, size / 40000);
    const QByteArray value(entryBytes - 28, 'v');
    if (!binary) {
        QByteArray body("<dict>");
        for (int entry = 0; body.size() + entryBytes + 80 < size; ++entry)
            body += "<key>Key" + QByteArray::number(entry) + "</key><string>" + value + "</string>";
        return HostilePropertyLists::textList(body + "</dict>");
    }
    // Keys and values of 4-byte references: the dictionary, then each key and its value (about 31
    // bytes besides the value: the key, two markers with their counts, two references, two offsets).
    const int entries = int(std::max<qsizetype>(1, size / (value.size() + 31)));
    QByteArray dictionary = QByteArray(1, char(0xDF)) + char(0x12) + HostilePropertyLists::bigEndian(entries, 4);
    for (int entry = 0; entry < entries; ++entry)
        dictionary += HostilePropertyLists::bigEndian(quint64(1 + 2 * entry), 4);
    for (int entry = 0; entry < entries; ++entry)
        dictionary += HostilePropertyLists::bigEndian(quint64(2 + 2 * entry), 4);
    QList<QByteArray> objects{dictionary};
    for (int entry = 0; entry < entries; ++entry) {
        const QByteArray key = "Key" + QByteArray::number(entry);
        objects.append(char(0x50 | key.size()) + key);
        objects.append(QByteArray(1, char(0x5F)) + char(0x12) + HostilePropertyLists::bigEndian(quint64(value.size()), 4) +
                       value);
    }
    return HostilePropertyLists::binaryList(objects, 4, 4);
}

// The same dictionary as HostilePropertyLists::collidingKeys(count), its keys of the same length
// spread over the hash instead.
QByteArray spreadKeys(int count)
{
    QByteArray body("<dict>");
    std::uint64_t state = 88172645463325252ULL;
    for (int key = 0; key < count; ++key) {
        body += "<key>";
        for (int letter = 0; letter < 32; ++letter) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            body += char('a' + state % 26);
        }
        body += "</key><true/>";
    }
    return HostilePropertyLists::textList(body + "</dict>");
}

// The ordinary list a case is measured against: for colliding keys, as many keys without collisions.
QByteArray ordinaryTwin(const Case &chosen)
{
    if (chosen.name.contains("keys of one hash"))
        return spreadKeys(49000);
    return ordinaryList(chosen.bytes.size(), chosen.bytes.startsWith("bplist00"));
}

enum class Reader
{
    applicationScan,
    associationScan,
    relaunchHost,
};

const char *readerName(Reader reader)
{
    switch (reader) {
    case Reader::applicationScan:
        return "application scan";
    case Reader::associationScan:
        return "association scan";
    case Reader::relaunchHost:
        return "relaunch host";
    }
    return "";
}

// Reads `bytes` through `reader` in this process; prints the wall milliseconds and the growth of the
// peak resident size over the size before the read, in KiB.
int measureHere(Reader reader, const QByteArray &bytes)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    FakeApplicationBuilder bundle(tree, u"Applications/Notes.app"_qs);
    bundle.executable().standardInfo(u"com.example.notes"_qs, u"Notes"_qs);
    StandardLocations locations{dir.path() + u"/home", dir.path() + u"/data", dir.path() + u"/cache",
                                dir.path() + u"/config"};
    locations.setSystemBackgroundItemDirectories({dir.path() + u"/system/LaunchAgents",
                                                  dir.path() + u"/system/LaunchDaemons",
                                                  dir.path() + u"/system/PrivilegedHelperTools",
                                                  dir.path() + u"/system/receipts"});
    SystemUpdateRelaunchHost host(ApplicationBundle::atPath(bundle.path()));
    InstalledApplication application;
    application.id = u"7|8|" + bundle.path();
    application.name = QStringLiteral("Notes");
    application.path = bundle.path();
    application.bundleIdentifier = QStringLiteral("com.example.notes");
    if (reader == Reader::associationScan)
        tree.file(locations.userLaunchAgentsDirectory().mid(dir.path().size() + 1) + u"/com.example.notes.agent.plist",
                  bytes);
    else
        bundle.rawInfo(bytes);

    resetPeakMemory();
    const qint64 before = statusKilobytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    switch (reader) {
    case Reader::applicationScan: {
        ApplicationScanner scanner({tree.path(u"Applications"_qs)}, {});
        scanner.scan({}, {}).waitForFinished();
        break;
    }
    case Reader::associationScan: {
        AppAssociationScanner scanner(locations);
        scanner.scan(application, true, {}).waitForFinished();
        break;
    }
    case Reader::relaunchHost:
        (void)host.prepare(2);
        break;
    }
    const qint64 wall = timer.elapsed();
    std::printf("%lld %lld\n", qlonglong(wall), qlonglong(statusKilobytes("VmHWM:") - before));
    return 0;
}

struct Measured
{
    qint64 wall = 0;
    qint64 growthKilobytes = 0;
};

// `index` is a case, or -1 for a list of about 100 bytes, which measures the reader's own cost.
Measured measureInChild(const char *self, int index, Reader reader, bool ordinary)
{
    const QByteArray caseArgument = QByteArray::number(index);
    const QByteArray readerArgument = QByteArray::number(int(reader));
    QByteArray output;
    const ChildRun run = runChild({self, "--child", caseArgument.constData(), readerArgument.constData(),
                                   ordinary ? "ordinary" : "hostile"},
                                  &output);
    Measured measured;
    const QList<QByteArray> fields = output.trimmed().split(' ');
    if (run.exitStatus != 0 || fields.size() != 2) {
        std::printf("  the child ended with status %d\n", run.exitStatus);
        return {-1, -1};
    }
    measured.wall = fields[0].toLongLong();
    measured.growthKilobytes = fields[1].toLongLong();
    return measured;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QList<Case> all = cases();
    if (argc == 5 && QByteArrayView(argv[1]) == "--child") {
        const int index = std::atoi(argv[2]);
        if (index < 0)
            return measureHere(Reader(std::atoi(argv[3])), ordinaryList(100, false));
        const Case &chosen = all.at(index);
        const QByteArray bytes = QByteArrayView(argv[4]) == "ordinary" ? ordinaryTwin(chosen) : chosen.bytes;
        return measureHere(Reader(std::atoi(argv[3])), bytes);
    }
    const QByteArray filter = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    std::printf("load average %.2f\n", loadAverage());
    // What each reader's peak grows by with a list of about 100 bytes: its own cost, not the list's.
    qint64 baselines[3]{};
    for (const Reader reader : {Reader::applicationScan, Reader::associationScan, Reader::relaunchHost}) {
        std::vector<qint64> growths;
        for (int run = 0; run < 5; ++run)
            growths.push_back(measureInChild(argv[0], -1, reader, true).growthKilobytes);
        baselines[int(reader)] = median(growths);
        std::printf("%s with a list of about 100 bytes: peak grows by %lld KiB\n", readerName(reader),
                    qlonglong(baselines[int(reader)]));
    }
    std::printf("%-48s %8s  %-16s %6s %8s %6s %8s %8s %6s\n", "list", "bytes", "reader", "ms", "ordinary", "ratio",
                "peak KiB", "ordinary", "×size");
    for (int index = 0; index < all.size(); ++index) {
        const Case &chosen = all[index];
        if (!filter.isEmpty() && !chosen.name.contains(filter))
            continue;
        for (const Reader reader : {Reader::applicationScan, Reader::associationScan, Reader::relaunchHost}) {
            // Two runs of each; the faster counts.
            Measured hostile = measureInChild(argv[0], index, reader, false);
            Measured ordinary = measureInChild(argv[0], index, reader, true);
            const Measured again = measureInChild(argv[0], index, reader, false);
            const Measured ordinaryAgain = measureInChild(argv[0], index, reader, true);
            hostile.wall = std::min(hostile.wall, again.wall);
            ordinary.wall = std::min(ordinary.wall, ordinaryAgain.wall);
            hostile.growthKilobytes = std::max(hostile.growthKilobytes, again.growthKilobytes);
            ordinary.growthKilobytes = std::max(ordinary.growthKilobytes, ordinaryAgain.growthKilobytes);
            // The list's own cost: the peak's growth past the reader's own, against the list's size.
            // Below 64 KiB it is lost in the noise of the reader's own; the peak is shown, not its ratio.
            const double sizeKilobytes = double(chosen.bytes.size()) / 1024.0;
            const qint64 listKilobytes = std::max<qint64>(0, hostile.growthKilobytes - baselines[int(reader)]);
            const QByteArray times = sizeKilobytes >= 64
                                         ? QByteArray::number(double(listKilobytes) / sizeKilobytes, 'f', 2)
                                         : QByteArray("-");
            std::printf("%-48s %8lld  %-16s %6lld %8lld %6.2f %8lld %8lld %6s\n", chosen.name.constData(),
                        qlonglong(chosen.bytes.size()), readerName(reader), qlonglong(hostile.wall),
                        qlonglong(ordinary.wall), double(hostile.wall) / double(std::max<qint64>(1, ordinary.wall)),
                        qlonglong(hostile.growthKilobytes), qlonglong(ordinary.growthKilobytes), times.constData());
        }
    }
    return 0;
}
