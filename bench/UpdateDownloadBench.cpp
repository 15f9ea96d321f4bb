// Downloads a 400 MiB package through the live HTTPS transport and, from the same local CONNECT
// and TLS server, with curl, alternating; reports wall time, throughput and the download's peak
// resident growth. The server runs in a child process (this program started again with --serve), so
// its buffers and processor time are not counted as the transport's. See bench/README.md.
//
//     mirelune_update_download_bench
//     mirelune_update_download_bench --serve <certificate file> <key file>   the server, started by the bench

#include "BenchMeasure.h"
#include "HttpsTunnelServer.h"
#include "SystemHttpsTransport.h"
#include "TestCertificateAuthority.h"
#include "UpdateDownloader.h"
#include "UpdateHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace BenchMeasure;

namespace {

// The server's route, the size given to downloadPackage, the check of curl's file and the
// throughput figures all use this one number, 419,430,400 bytes, so they cannot drift apart.
constexpr qint64 packageBytes = 400LL * 1024 * 1024;
constexpr int rounds = 3;

// Times below 1 ms count as 1 ms, which keeps the division defined. A run of 2000 ms gives 400 / 2
// = 200 MiB/s.
double mebibytesPerSecond(qint64 milliseconds)
{
    return double(packageBytes) / (1024.0 * 1024.0) / (double(std::max<qint64>(1, milliseconds)) / 1000.0);
}

// A file that cannot be opened gives an empty array, the same as an empty file, so the caller
// cannot tell the two apart.
QByteArray downloadBenchRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The permissions are narrowed to the owner after the file is opened and before the first byte
// goes in, because one of the files holds a private key. The chain stops at the first step that
// fails, and a short write counts as failure.
bool downloadBenchWrite(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(contents) == contents.size();
}

// The server's process: serves the package, prints its port, and ends when its standard input does.
int downloadBenchServe(const QString &certificateFile, const QString &keyFile)
{
    HttpsTunnelServer server(downloadBenchRead(certificateFile), downloadBenchRead(keyFile));
    server.route("/release/Mirelune-42.zip", {200, {}, {}, packageBytes, {}, {}});
    std::printf("port %u\n", unsigned(server.port()));
    // Standard output is a pipe to the bench here and therefore buffered in full. Without the
    // flush the port line would stay in this process while the bench waits for it.
    std::fflush(stdout);
    // Blocks until the bench closes the pipe or ends. No event loop runs meanwhile, so the server
    // has to handle its connections away from this thread.
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}

} // namespace

// Sets up a certificate authority, a server process and a proxy address, then lets both clients
// fetch the same package in turn. The --serve branch comes first because the child must use the
// certificate files it is given instead of making its own and starting another child.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 4 && QByteArrayView(argv[1]) == "--serve")
        return downloadBenchServe(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestCertificateAuthority authority;
    // curl verifies the certificate against the authority's file, so the name it is issued for has
    // to be the host in the URLs below.
    const auto issued = authority.issue(UpdateHost::allowedHostName());
    QTemporaryDir folder;
    const QString authorityFile = folder.filePath(QStringLiteral("ca.pem"));
    const QString certificateFile = folder.filePath(QStringLiteral("server.pem"));
    const QString keyFile = folder.filePath(QStringLiteral("server.key"));
    if (!downloadBenchWrite(authorityFile, authority.certificatePem()) ||
        !downloadBenchWrite(certificateFile, issued.certificatePem) || !downloadBenchWrite(keyFile, issued.keyPem))
        return 1;
    QProcess serverProcess;
    // Only the child's standard output is left for reading, where the port line is expected; its
    // error messages go straight to the bench's own standard error.
    serverProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    serverProcess.start(QCoreApplication::applicationFilePath(), {u"--serve"_qs, certificateFile, keyFile});
    // The child prints its port only once the server has been constructed, so the first readable
    // output also shows that the server exists. The wait for it ends after 30 seconds.
    if (!serverProcess.waitForStarted() || !serverProcess.waitForReadyRead(30000)) {
        std::fprintf(stderr, "the server process did not start\n");
        return 1;
    }
    const QByteArray portLine = serverProcess.readLine().trimmed();
    // "port 40123" gives 40123. A line with another start, or with text that is no number, gives
    // 0, which the next check treats as no port.
    const quint16 port = portLine.startsWith("port ") ? quint16(portLine.mid(5).toUInt()) : 0;
    if (port == 0) {
        std::fprintf(stderr, "the server process named no port\n");
        return 1;
    }
    const QString manifest = QStringLiteral("https://updates.mirelune.app/release/manifest.json");
    const QString package = QStringLiteral("https://updates.mirelune.app/release/Mirelune-42.zip");
    const QString destination = folder.filePath(QStringLiteral("update-package.zip"));
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(port);
    std::printf("package %lld bytes; load %.1f\n", static_cast<long long>(packageBytes), loadAverage());
    std::printf("aims: throughput at least 0.4 of curl's; peak resident growth of the download under 16384 KiB\n");

    std::vector<Timing> live;
    std::vector<Timing> curl;
    qint64 growth = 0;
    for (int round = 0; round < rounds; ++round) {
        {
            // A new transport for each round keeps a connection from being reused across rounds.
            // It is built before the clock starts, and the enclosing block destroys it before curl
            // runs.
            SystemHttpsTransport transport(SystemHttpsTransport::Options{UpdateDownloader::idleTimeout,
                                                                         QList<QByteArray>{authority.certificatePem()},
                                                                         SystemHttpsTransport::Proxy{QStringLiteral("127.0.0.1"), port}});
            // The peak mark is reset before the resident size is read, so the later difference
            // covers this round's download and not an earlier peak.
            resetPeakMemory();
            const qint64 before = statusKilobytes("VmRSS:");
            const qint64 processor = selfProcessorMilliseconds();
            QElapsedTimer timer;
            timer.start();
            auto download = UpdateDownloader::downloadPackage(transport, package, manifest, packageBytes, destination);
            // This blocks the main thread without running an event loop, so the download has to
            // make its progress on other threads.
            download.waitForFinished();
            live.push_back({timer.elapsed(), selfProcessorMilliseconds() - processor});
            // The largest growth of the rounds is kept, not the median, since the aim is an upper
            // limit.
            growth = std::max(growth, statusKilobytes("VmHWM:") - before);
            if (!download.result()) {
                std::fprintf(stderr, "download failed: %s\n", qPrintable(download.result().error().text));
                return 1;
            }
        }
        // Each client starts without a file at the destination, so neither run finds the other's
        // output there.
        QFile::remove(destination);
        // The temporaries behind the qPrintable pointers live until the end of this full
        // expression, so they outlast the call. Splitting the argument list into a variable of its
        // own would leave those pointers dangling.
        const ChildRun child = runChild({"curl", "-sS", "--fail", "--proxy", proxy.constData(), "--cacert", qPrintable(authorityFile),
                                         "-o", qPrintable(destination), qPrintable(package)});
        // The size is checked as well as the exit status, because the time of a shorter file could
        // not be compared.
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
    // Closing the child's standard input ends its fgetc loop, and with it the server; the wait
    // gives it up to 10 seconds. On the early returns above, the destructor of QProcess kills the
    // child instead.
    serverProcess.closeWriteChannel();
    serverProcess.waitForFinished(10000);
    std::printf("transport: median %lld ms, %.0f MiB/s (this process, without the server: %lld ms processor)\n",
                static_cast<long long>(liveMedian.wall), mebibytesPerSecond(liveMedian.wall), static_cast<long long>(liveMedian.processor));
    std::printf("curl: median %lld ms, %.0f MiB/s (curl's own processor: %lld ms)\n", static_cast<long long>(curlMedian.wall),
                mebibytesPerSecond(curlMedian.wall), static_cast<long long>(curlMedian.processor));
    // Both move the same bytes, so the throughput ratio is the inverse ratio of the times: curl at
    // 1000 ms and the transport at 2500 ms give 0.40.
    std::printf("throughput transport / curl: %.2f (aim at least 0.4); peak resident growth %lld KiB (aim under 16384)\n",
                double(curlMedian.wall) / double(std::max<qint64>(1, liveMedian.wall)), static_cast<long long>(growth));
    return 0;
}
