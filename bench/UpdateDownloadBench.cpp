// Downloads a 400 MiB package through the live HTTPS transport and, from the same local CONNECT
// and TLS server, with curl, alternating; reports wall time, throughput and the download's peak
// resident growth. See bench/README.md.

#include "BenchMeasure.h"
#include "HttpsTunnelServer.h"
#include "SystemHttpsTransport.h"
#include "TestCertificateAuthority.h"
#include "UpdateDownloader.h"
#include "UpdateHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace BenchMeasure;

namespace {

constexpr qint64 packageBytes = 400LL * 1024 * 1024;
constexpr int rounds = 3;

double mebibytesPerSecond(qint64 milliseconds)
{
    return double(packageBytes) / (1024.0 * 1024.0) / (double(std::max<qint64>(1, milliseconds)) / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    TestCertificateAuthority authority;
    const auto issued = authority.issue(UpdateHost::allowedHostName());
    HttpsTunnelServer server(issued.certificatePem, issued.keyPem);
    server.route("/release/Mirelune-42.zip", {200, {}, {}, packageBytes, {}, {}});
    QTemporaryDir folder;
    const QString authorityFile = folder.filePath(QStringLiteral("ca.pem"));
    {
        QFile file(authorityFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(authority.certificatePem()) < 0)
            return 1;
    }
    const QString manifest = QStringLiteral("https://updates.mirelune.app/release/manifest.json");
    const QString package = QStringLiteral("https://updates.mirelune.app/release/Mirelune-42.zip");
    const QString destination = folder.filePath(QStringLiteral("update-package.zip"));
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(server.port());
    std::printf("package %lld bytes; load %.1f\n", static_cast<long long>(packageBytes), loadAverage());

    std::vector<Timing> live;
    std::vector<Timing> curl;
    qint64 growth = 0;
    for (int round = 0; round < rounds; ++round) {
        {
            SystemHttpsTransport transport(SystemHttpsTransport::Options{UpdateDownloader::idleTimeout,
                                                                         QList<QByteArray>{authority.certificatePem()},
                                                                         SystemHttpsTransport::Proxy{QStringLiteral("127.0.0.1"), server.port()}});
            resetPeakMemory();
            const qint64 before = statusKilobytes("VmRSS:");
            const qint64 processor = selfProcessorMilliseconds();
            QElapsedTimer timer;
            timer.start();
            auto download = UpdateDownloader::downloadPackage(transport, package, manifest, packageBytes, destination);
            download.waitForFinished();
            live.push_back({timer.elapsed(), selfProcessorMilliseconds() - processor});
            growth = std::max(growth, statusKilobytes("VmHWM:") - before);
            if (!download.result()) {
                std::fprintf(stderr, "download failed: %s\n", qPrintable(download.result().error().text));
                return 1;
            }
        }
        QFile::remove(destination);
        const ChildRun child = runChild({"curl", "-sS", "--fail", "--proxy", proxy.constData(), "--cacert", qPrintable(authorityFile),
                                         "-o", qPrintable(destination), qPrintable(package)});
        if (child.exitStatus != 0 || QFile(destination).size() != packageBytes) {
            std::fprintf(stderr, "curl failed\n");
            return 1;
        }
        curl.push_back(child.timing);
        QFile::remove(destination);
        std::printf("round %d: transport %lld ms, curl %lld ms\n", round + 1, static_cast<long long>(live.back().wall),
                    static_cast<long long>(curl.back().wall));
    }
    const Timing liveMedian = median(live);
    const Timing curlMedian = median(curl);
    std::printf("transport: median %lld ms, %.0f MiB/s (this process, server included: %lld ms processor)\n",
                static_cast<long long>(liveMedian.wall), mebibytesPerSecond(liveMedian.wall), static_cast<long long>(liveMedian.processor));
    std::printf("curl: median %lld ms, %.0f MiB/s (curl's own processor: %lld ms)\n", static_cast<long long>(curlMedian.wall),
                mebibytesPerSecond(curlMedian.wall), static_cast<long long>(curlMedian.processor));
    std::printf("throughput transport / curl: %.2f (aim at least 0.4); peak resident growth %lld KiB (aim under 16384)\n",
                double(curlMedian.wall) / double(std::max<qint64>(1, liveMedian.wall)), static_cast<long long>(growth));
    return 0;
}
