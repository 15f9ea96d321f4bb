// Times the package digest of the updater against sha256sum and `openssl dgst -sha256` (which, like
// the updater, hashes through libcrypto): a file of 400 MiB of random bytes, its pages warm in the
// cache, digested alternately by UpdateVerifier::sha256, sha256sum and openssl, five runs each (or
// `runs`), medians of wall time. Also the growth of this process's peak resident size while it
// digests. The aims: at least 0.9 times the throughput of each tool; under 2 MiB of peak growth.
//
//     taskset -c 0,1 mirelune_update_digest_bench [folder] [runs]

#include "BenchMeasure.h"
#include "UpdateVerifier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace BenchMeasure;

namespace {

constexpr qint64 digestBenchBytes = qint64(400) * 1048576;

void writeRandomFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::mt19937_64 random(20261214);
    std::vector<quint64> block(131072);
    for (qint64 written = 0; written < digestBenchBytes; written += qint64(block.size() * sizeof(quint64))) {
        for (quint64 &word : block)
            word = random();
        file.write(reinterpret_cast<const char *>(block.data()), qint64(block.size() * sizeof(quint64)));
    }
}

double mibPerSecond(qint64 milliseconds)
{
    return milliseconds > 0 ? double(digestBenchBytes) / 1048576.0 / (double(milliseconds) / 1000.0) : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary(argc > 1 ? QString::fromLocal8Bit(argv[1]) + u"/digest-XXXXXX" : QString());
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const QString path = temporary.filePath(QStringLiteral("update-package.zip"));
    std::printf("writing %lld MiB of random bytes to %s …\n", digestBenchBytes / 1048576, qPrintable(path));
    writeRandomFile(path);
    const QByteArray pathBytes = QFile::encodeName(path);
    const std::vector<const char *> sha256sum{"sha256sum", pathBytes.constData()};

    const std::vector<const char *> openssl{"openssl", "dgst", "-sha256", "-r", pathBytes.constData()};

    // Warm the cache and check that all three give the same digest.
    QByteArray toolOutput;
    runChild(sha256sum, &toolOutput);
    const QString expected = QString::fromLatin1(toolOutput.left(64));
    QByteArray opensslOutput;
    runChild(openssl, &opensslOutput);
    if (UpdateVerifier::sha256(path) != expected || QString::fromLatin1(opensslOutput.left(64)) != expected) {
        std::fprintf(stderr, "the digests differ\n");
        return 1;
    }
    std::printf("aims: throughput at least 0.90 times sha256sum's and openssl's; peak resident growth under "
                "2048 KiB\n");

    std::printf("load average (1 min) before the runs: %.2f\n", loadAverage());
    const qint64 residentBefore = statusKilobytes("VmRSS:");
    resetPeakMemory();
    std::vector<qint64> ownTimes;
    std::vector<qint64> toolTimes;
    std::vector<qint64> opensslTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<QString> digest = UpdateVerifier::sha256(path);
        ownTimes.push_back(timer.elapsed());
        if (digest != expected)
            return 1;
        toolTimes.push_back(runChild(sha256sum).timing.wall);
        opensslTimes.push_back(runChild(openssl).timing.wall);
    }
    const qint64 peakGrowth = statusKilobytes("VmHWM:") - residentBefore;

    const qint64 own = median(ownTimes);
    const qint64 tool = median(toolTimes);
    std::printf("UpdateVerifier::sha256: %lld ms, %.0f MiB/s (median of %d)\n", own, mibPerSecond(own), runs);
    std::printf("sha256sum:              %lld ms, %.0f MiB/s (median of %d)\n", tool, mibPerSecond(tool),
                runs);
    const qint64 viaOpenssl = median(opensslTimes);
    std::printf("openssl dgst -sha256:   %lld ms, %.0f MiB/s (median of %d)\n", viaOpenssl,
                mibPerSecond(viaOpenssl), runs);
    std::printf("throughput ratio to sha256sum: %.2f (aim: at least 0.90)\n",
                own > 0 ? double(tool) / double(own) : 0.0);
    std::printf("throughput ratio to openssl dgst -sha256: %.2f (aim: at least 0.90)\n",
                own > 0 ? double(viaOpenssl) / double(own) : 0.0);
    std::printf("peak resident growth while digesting: %lld KiB (aim: under 2048 KiB)\n", peakGrowth);
    return 0;
}
