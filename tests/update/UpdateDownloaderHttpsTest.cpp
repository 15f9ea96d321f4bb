/*
 * Runs the updater's manifest and package downloads over real TLS against a server on the loopback
 * address, reached through an HTTP proxy tunnel. The tests register routes on a setup, start a
 * transfer, wait for its future in the event loop and compare the result. Where it matters they
 * also read what the server recorded, so a request that should not have been sent shows up too.
 * The failure cases check the error kind and the sentence a user would read.
 */
#include "HttpsTunnelServer.h"
#include "LogCapture.h"
#include "SystemHttpsTransport.h"
#include "TestCertificateAuthority.h"
#include "UpdateDownloadTestSupport.h"
#include "UpdateDownloader.h"
#include "UpdateFailureMessages.h"
#include "UpdateHost.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

namespace {

using HttpsTestErrorKind = UpdateNetworkError::Kind;

// The host stays the real one because the CONNECT line carries its name to the local proxy, so the
// test needs no DNS entry for it. The paths must match the routes that the tests register.
const QString httpsManifestAddress = QStringLiteral("https://updates.mirelune.app/release/manifest.json");
const QString httpsPackageAddress = QStringLiteral("https://updates.mirelune.app/release/Mirelune-42.zip");

// The update host served through a local CONNECT proxy, with a certificate from a test CA that the
// transport trusts alone.
struct HttpsDownloadSetup
{
    // With `trustServer` false the transport gets the certificate of an authority that did not
    // issue the server's, so the handshake must fail while everything else stays the same.
    explicit HttpsDownloadSetup(std::chrono::milliseconds idle = UpdateDownloader::idleTimeout, bool trustServer = true)
        : issued(authority.issue(UpdateHost::allowedHostName())),
          server(issued.certificatePem, issued.keyPem),
          transport(SystemHttpsTransport::Options{idle,
                                                  QList<QByteArray>{trustServer ? authority.certificatePem() : other.certificatePem()},
                                                  SystemHttpsTransport::Proxy{QStringLiteral("127.0.0.1"), server.port()}})
    {
    }

    // The order of these members matters: they are built from top to bottom, and `issued` needs
    // `authority`, `server` needs `issued`, and `transport` needs the port of `server`. They are
    // destroyed in reverse, so the transport goes before its server.
    TestCertificateAuthority authority;
    TestCertificateAuthority other;
    TestCertificateAuthority::Issued issued;
    HttpsTunnelServer server;
    SystemHttpsTransport transport;
};

} // namespace

TEST(UpdateDownloaderHttps, FetchesManifestAndPackageThroughTheTunnelWithoutCookies)
{
    HttpsDownloadSetup setup;
    const QByteArray manifest = QByteArrayLiteral("{\"schemaVersion\":1}");
    setup.server.route("/release/manifest.json", {200, {{"Set-Cookie", "session=abc; Path=/"}}, manifest, {}, {}, {}});
    // The body is given by its size alone; the server generates the bytes, which
    // generatedDownloadBody repeats for the comparison below.
    setup.server.route("/release/Mirelune-42.zip", {200, {}, {}, 200'000, {}, {}});

    EXPECT_EQ(awaitDownload(UpdateDownloader::fetchManifest(setup.transport, httpsManifestAddress)), UpdateDownloader::Result<QByteArray>(manifest));

    QTemporaryDir staging;
    const QString destination = staging.filePath(QStringLiteral("update-package.zip"));
    // The lock keeps the list whole should the callback run on another thread than the test's.
    std::mutex mutex;
    QList<qint64> progress;
    const auto saved = awaitDownload(UpdateDownloader::downloadPackage(setup.transport, httpsPackageAddress, httpsManifestAddress,
                                                                    200'000, destination, [&](qint64 count) {
                                                                        const std::lock_guard lock(mutex);
                                                                        progress.append(count);
                                                                    }));
    EXPECT_EQ(saved, UpdateDownloader::Result<QString>(destination));
    // Progress comes in steps of 65'536 bytes: three steps make 196'608, and the last 3'392 of the
    // 200'000 bytes bring no report of their own.
    EXPECT_EQ(progress, QList<qint64>({65'536, 131'072, 196'608}));
    QFile file(destination);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a mismatch does not print both bodies.
    EXPECT_TRUE(file.readAll() == generatedDownloadBody(200'000));

    const QByteArray tunnel = QByteArrayLiteral("CONNECT updates.mirelune.app:443 HTTP/1.1");
    // Two equal lines mean that each transfer opened its own tunnel.
    EXPECT_EQ(setup.server.connectLines(), QList<QByteArray>({tunnel, tunnel}));
    const auto requests = setup.server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).line, QByteArrayLiteral("GET /release/manifest.json HTTP/1.1"));
    EXPECT_EQ(requests.at(1).line, QByteArrayLiteral("GET /release/Mirelune-42.zip HTTP/1.1"));
    // The manifest's cookie has the path "/", which covers the package too, so a client that kept
    // cookies would send it here.
    EXPECT_FALSE(requests.at(1).hasHeader("Cookie"));
}

TEST(UpdateDownloaderHttps, FollowsTheStatusRuleAndNoRedirect)
{
    HttpsDownloadSetup setup;
    setup.server.route("/release/manifest.json", {302, {{"Location", "https://updates.mirelune.app/elsewhere.json"}}, {}, {}, {}, {}});
    // The target exists, so following the redirect would succeed and be noticed.
    setup.server.route("/elsewhere.json", {200, {}, "{}", {}, {}, {}});
    std::mutex mutex;
    QList<QStringList> told;
    const auto redirected = awaitDownload(UpdateDownloader::fetchManifest(setup.transport, httpsManifestAddress,
                                                                       [&](const QString &original, const QString &target) {
                                                                           const std::lock_guard lock(mutex);
                                                                           told.append({original, target});
                                                                       }));
    const QString target = QStringLiteral("https://updates.mirelune.app/elsewhere.json");
    EXPECT_EQ(redirected, UpdateDownloader::Result<QByteArray>(std::unexpected(
                              UpdateNetworkError::withTexts(HttpsTestErrorKind::redirectRejected, httpsManifestAddress, target))));
    EXPECT_EQ(told, QList<QStringList>({{httpsManifestAddress, target}}));

    const auto missing = awaitDownload(UpdateDownloader::fetchManifest(setup.transport, QStringLiteral("https://updates.mirelune.app/none.json")));
    EXPECT_EQ(missing, UpdateDownloader::Result<QByteArray>(std::unexpected(UpdateNetworkError::withNumber(HttpsTestErrorKind::serverStatus, 404))));
    // One request for the redirecting manifest and one for the 404; a followed redirect would make
    // three.
    EXPECT_EQ(setup.server.requests().size(), 2);
}

TEST(UpdateDownloaderHttps, RefusesACertificateFromAnotherAuthority)
{
    HttpsDownloadSetup setup(UpdateDownloader::idleTimeout, false);
    setup.server.route("/release/manifest.json", {200, {}, "{}", {}, {}, {}});
    LogCapture log("mirelune.platform");
    const auto result = awaitDownload(UpdateDownloader::fetchManifest(setup.transport, httpsManifestAddress));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, HttpsTestErrorKind::transport);
    // What the failure means in Chinese; Qt's English text ("SSL handshake failed…") is only logged.
    EXPECT_EQ(UpdateFailureMessages::describe(result.error()),
              u"网络传输失败：无法与服务器建立安全连接（TLS 握手失败或证书不受信任）");
    EXPECT_TRUE(log.contains(u"HTTPS transfer failed: "_qs)) << log.messages().join(u'\n').toStdString();
    // The route is registered, yet no request arrives: the handshake fails before any HTTP is
    // sent.
    EXPECT_TRUE(setup.server.requests().isEmpty());
}

TEST(UpdateDownloaderHttps, AStalledOrResetBodyLeavesNoFile)
{
    // Both bodies announce 200'000 bytes and break off after 70'000, one by falling silent and the
    // other by a reset.
    const struct
    {
        const char *name;
        HttpsTunnelServer::Response response;
        // Only the stall has a fixed text; for the reset it is enough that the text is not the
        // time-out's.
        std::optional<QString> text;
    } cases[] = {
        {"stalled", {200, {}, {}, 200'000, 70'000, {}}, u"网络请求超时"_qs},
        {"reset", {200, {}, {}, 200'000, {}, 70'000}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // 1.5 seconds is far below the 30 seconds awaitDownload waits, so the stall ends by the
        // transport's own limit.
        HttpsDownloadSetup setup(std::chrono::milliseconds(1500));
        setup.server.route("/release/Mirelune-42.zip", c.response);
        QTemporaryDir staging;
        const QString destination = staging.filePath(QStringLiteral("update-package.zip"));
        const auto result = awaitDownload(UpdateDownloader::downloadPackage(setup.transport, httpsPackageAddress, httpsManifestAddress,
                                                                         200'000, destination));
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, HttpsTestErrorKind::transport);
        if (c.text) {
            EXPECT_EQ(result.error().text, *c.text);
        } else {
            EXPECT_NE(result.error().text, UpdateDownloader::timeOutText());
        }
        // Chinese end to end: no word of Qt's English reaches the sentence.
        EXPECT_FALSE(UpdateFailureMessages::describe(result.error()).contains(QRegularExpression(u"[A-Za-z]"_qs)))
            << UpdateFailureMessages::describe(result.error()).toStdString();
        EXPECT_FALSE(QFile::exists(destination));
    }
}
