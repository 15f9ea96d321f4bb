/*
 * Runs the manifest fetch and the package download of the updater against transports that play
 * prepared replies, and compares the exact result, the requests sent and the file left on disk. A
 * reply is built as a script of status, body chunks and ending, handed to the transport, and then
 * consumed by the call under test, whose future is awaited. Package cases go mostly through one
 * shared runner, which plants an old file at the destination and copies out what it finds there
 * afterwards. The last test uses its own transport to control the moment at which the transfer's
 * future completes.
 */
#include "CancellationToken.h"
#include "ScriptedHttpsTransport.h"
#include "SteppedWork.h"
#include "UpdateDownloadTestSupport.h"
#include "LogCapture.h"
#include "PrivateMountNamespace.h"
#include "SystemErrorText.h"
#include "UpdateFailureMessages.h"
#include "UpdateDownloader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

using DownloaderTestErrorKind = UpdateNetworkError::Kind;
using DownloaderScript = ScriptedHttpsTransport::Script;
using DownloaderEnd = HttpsTransferEnd;

// The manifest and package addresses share one host. The package address is checked against the
// manifest address, so a different host here would turn the package cases into address refusals
// before any request is made.
const QString downloaderManifestAddress = QStringLiteral("https://updates.mirelune.app/release/manifest.json");
const QString downloaderPackageAddress = QStringLiteral("https://updates.mirelune.app/release/Mirelune-42.zip");

// Cuts the body into consecutive slices; `mid` stops at the end of the data, so the last slice may
// be shorter. 1001 bytes at 300 give 300, 300, 300 and 101. An empty body gives an empty list, and
// the chunk size must be positive or the loop would not advance.
QList<QByteArray> downloaderChunks(const QByteArray &body, qsizetype chunkSize)
{
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < body.size(); at += chunkSize)
        chunks.append(body.mid(at, chunkSize));
    return chunks;
}

// An empty status plays a reply that has no HTTP status at all. Leaving out the ending gives a
// transfer that completes normally, so a case names an ending only when it should fail or time
// out.
DownloaderScript downloaderScript(std::optional<int> status, QList<QByteArray> chunks = {}, DownloaderEnd end = {})
{
    DownloaderScript script;
    script.head.statusCode = status;
    script.chunks = std::move(chunks);
    script.end = std::move(end);
    return script;
}

// The text comes before the number in the parameters, while the error itself takes the number
// first. Most cases carry a text or a number but not both, so swapping the order here would need
// every caller checked.
UpdateNetworkError downloaderError(DownloaderTestErrorKind kind, QString text = {}, qint64 number = 0, QString second = {})
{
    return {kind, number, std::move(text), std::move(second)};
}

} // namespace

TEST(UpdateDownloaderManifest, AcceptsOnlyAWholeBodyOfAtMostTheLimitFromA200)
{
    // The two bodies sit on either side of the limit: 65'536 bytes must be returned whole, 65'537
    // must be refused.
    const QByteArray limit = generatedDownloadBody(65'536);
    const QByteArray over = generatedDownloadBody(65'537);
    // The location is a relative path on purpose: the expected error carries it as the server sent
    // it, not resolved against the manifest address.
    DownloaderScript redirect = downloaderScript(302);
    redirect.head.location = QStringLiteral("/elsewhere.json");
    const DownloaderEnd reset{DownloaderEnd::Kind::failed, QStringLiteral("Connection closed")};
    // Ends before any head arrives. The expected error is then the transport's own text, which
    // keeps this case apart from a reply that arrives without an HTTP status.
    DownloaderScript failsFirst = downloaderScript(std::nullopt, {}, DownloaderEnd{DownloaderEnd::Kind::failed, QStringLiteral("Host unreachable")});
    failsFirst.failBeforeHead = true;
    // Each oversized body appears both in pieces and as one chunk, so the limit has to hold for
    // the running total as well as for a single large delivery. A refusal for size reports 65'537
    // either way. Statuses other than 200 are refused even with a body, including 206, whose body
    // here would have fitted the limit.
    const struct
    {
        const char *name;
        DownloaderScript script;
        UpdateDownloader::Result<QByteArray> expected;
    } cases[] = {
        {"small", downloaderScript(200, {QByteArrayLiteral("{\"a\":"), QByteArrayLiteral("1}")}), QByteArrayLiteral("{\"a\":1}")},
        {"limit in chunks", downloaderScript(200, downloaderChunks(limit, 1000)), limit},
        {"limit in one chunk", downloaderScript(200, {limit}), limit},
        {"one over in chunks", downloaderScript(200, downloaderChunks(over, 4096)),
         std::unexpected(downloaderError(DownloaderTestErrorKind::manifestTooLarge, {}, 65'537))},
        {"one over in one chunk", downloaderScript(200, {over}), std::unexpected(downloaderError(DownloaderTestErrorKind::manifestTooLarge, {}, 65'537))},
        {"empty", downloaderScript(200), std::unexpected(downloaderError(DownloaderTestErrorKind::emptyBody))},
        {"empty chunks", downloaderScript(200, {QByteArray(), QByteArray()}), std::unexpected(downloaderError(DownloaderTestErrorKind::emptyBody))},
        {"204", downloaderScript(204), std::unexpected(downloaderError(DownloaderTestErrorKind::serverStatus, {}, 204))},
        {"206", downloaderScript(206, {limit}), std::unexpected(downloaderError(DownloaderTestErrorKind::serverStatus, {}, 206))},
        {"404", downloaderScript(404, {QByteArrayLiteral("not found")}), std::unexpected(downloaderError(DownloaderTestErrorKind::serverStatus, {}, 404))},
        {"302 with location", redirect,
         std::unexpected(downloaderError(DownloaderTestErrorKind::redirectRejected, downloaderManifestAddress, 0, QStringLiteral("/elsewhere.json")))},
        {"302 without location", downloaderScript(302),
         std::unexpected(downloaderError(DownloaderTestErrorKind::redirectRejected, downloaderManifestAddress, 0, QStringLiteral("(no location header)")))},
        {"not HTTP", downloaderScript(std::nullopt, {QByteArrayLiteral("x")}),
         std::unexpected(downloaderError(DownloaderTestErrorKind::transport, QStringLiteral("服务器的应答不是 HTTP 应答")))},
        {"fails before the head", failsFirst, std::unexpected(downloaderError(DownloaderTestErrorKind::transport, QStringLiteral("Host unreachable")))},
        {"fails mid-body", downloaderScript(200, {QByteArrayLiteral("{\"a\"")}, reset),
         std::unexpected(downloaderError(DownloaderTestErrorKind::transport, QStringLiteral("Connection closed")))},
        {"times out", downloaderScript(200, {QByteArrayLiteral("{")}, DownloaderEnd{DownloaderEnd::Kind::timedOut, {}}),
         std::unexpected(downloaderError(DownloaderTestErrorKind::transport, UpdateDownloader::timeOutText()))},
    };
    // Each case gets a new transport, so the request count and the first request belong to that
    // case alone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpsTransport transport;
        transport.add(c.script);
        EXPECT_EQ(awaitDownload(UpdateDownloader::fetchManifest(transport, downloaderManifestAddress)), c.expected);
        // Must stop the test on failure, because `first()` on an empty list is not allowed in the
        // lines below.
        ASSERT_EQ(transport.requests().size(), 1);
        EXPECT_EQ(transport.requests().first().url, QUrl(downloaderManifestAddress));
        // The manifest gets 30 seconds for the whole transfer; the package runner expects 600.
        EXPECT_EQ(transport.requests().first().resourceTimeout, std::chrono::seconds(30));
    }
}

TEST(UpdateDownloaderManifest, ReportsARefusedRedirectAndSendsNothingForABadAddress)
{
    ScriptedHttpsTransport transport;
    DownloaderScript redirect = downloaderScript(301);
    redirect.head.location = QStringLiteral("https://mirror.example/manifest.json");
    transport.add(redirect);
    // Guards the list in case the callback runs on a thread other than the test's.
    std::mutex mutex;
    QList<QStringList> told;
    const auto onRedirect = [&](const QString &original, const QString &target) {
        const std::lock_guard lock(mutex);
        told.append({original, target});
    };
    const auto result = awaitDownload(UpdateDownloader::fetchManifest(transport, downloaderManifestAddress, onRedirect));
    EXPECT_EQ(result, UpdateDownloader::Result<QByteArray>(std::unexpected(downloaderError(
                          DownloaderTestErrorKind::redirectRejected, downloaderManifestAddress, 0, QStringLiteral("https://mirror.example/manifest.json")))));
    // Comparing the whole list also proves that the callback ran exactly once, with the original
    // address first and the target second.
    EXPECT_EQ(told, QList<QStringList>({{downloaderManifestAddress, QStringLiteral("https://mirror.example/manifest.json")}}));

    // The address fails its scheme check, and the error names the scheme found. The request count
    // stays at 1 from the redirect above, so nothing was sent for this call.
    const auto refused = awaitDownload(UpdateDownloader::fetchManifest(transport, QStringLiteral("http://updates.mirelune.app/m.json")));
    EXPECT_EQ(refused, UpdateDownloader::Result<QByteArray>(std::unexpected(downloaderError(DownloaderTestErrorKind::schemeNotHTTPS, QStringLiteral("http")))));
    EXPECT_EQ(transport.requests().size(), 1);
}

TEST(UpdateDownloaderManifest, CancellationByTheCallerIsTheCancelledRedirectCase)
{
    ScriptedHttpsTransport transport;
    // The transfer delivers one byte and then stays open, so it cannot finish by itself and the
    // result can only come from the token.
    DownloaderScript held = downloaderScript(200, {QByteArrayLiteral("{")});
    held.holdUntilCancelled = true;
    transport.add(held);
    CancellationToken token;
    auto future = UpdateDownloader::fetchManifest(transport, downloaderManifestAddress, {}, token.stopToken());
    token.cancel();
    // Cancellation has no error kind of its own here: it arrives as a rejected redirect with the
    // requested address as the first text and a fixed marker where the target would stand. Code
    // that tells the two apart has to look at that second text.
    EXPECT_EQ(awaitDownload(future), UpdateDownloader::Result<QByteArray>(std::unexpected(downloaderError(
                                           DownloaderTestErrorKind::redirectRejected, downloaderManifestAddress, 0, QStringLiteral("(cancelled at delegate)")))));
}

namespace {

// Holds copies of what the download left behind, because the temporary directory is deleted when
// the runner returns. `fileExists` is needed beside the bytes: a missing file and an empty one
// both give empty `fileBytes`.
struct DownloaderPackageRun
{
    UpdateDownloader::Result<QString> result;
    QList<qint64> progress;
    bool fileExists = false;
    QByteArray fileBytes;
};

// Runs one package download to its end and records its result, progress reports and remaining
// file. `alsoOnProgress` lets a test act in the middle of the transfer, for example to cancel it.
DownloaderPackageRun downloaderRunPackage(DownloaderScript script, qint64 expectedBytes, CancellationToken *token = nullptr,
                                          std::function<void(qint64)> alsoOnProgress = {})
{
    QTemporaryDir staging;
    const QString destination = staging.filePath(QStringLiteral("update-package.zip"));
    // An old file already lies at the destination. A download that appended to it, or left it in
    // place after a refusal, would show up in `fileBytes`.
    QFile stale(destination);
    EXPECT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("left from before");
    stale.close();
    ScriptedHttpsTransport transport;
    transport.add(std::move(script));
    std::mutex mutex;
    DownloaderPackageRun run;
    const auto progress = [&](qint64 count) {
        {
            const std::lock_guard lock(mutex);
            run.progress.append(count);
        }
        // Called after the lock is released. The hook may cancel the download, and if that led to
        // another report on this thread, the non-recursive mutex would deadlock.
        if (alsoOnProgress)
            alsoOnProgress(count);
    };
    // Without a token a default `std::stop_token` is passed, for which a stop can never be
    // requested.
    run.result = awaitDownload(UpdateDownloader::downloadPackage(transport, downloaderPackageAddress, downloaderManifestAddress,
                                                                   expectedBytes, destination, progress,
                                                                   token ? token->stopToken() : std::stop_token()));
    // This function returns a value, so gtest's `ASSERT_` macros cannot be used in it; the check
    // for an empty list takes their place before `first()`.
    EXPECT_EQ(transport.requests().size(), 1);
    if (!transport.requests().isEmpty()) {
        EXPECT_EQ(transport.requests().first().resourceTimeout, std::chrono::seconds(600));
    }
    QFile file(destination);
    run.fileExists = file.exists();
    // Opening for reading does not create the file, so a removed package stays absent and the
    // bytes stay empty.
    if (file.open(QIODevice::ReadOnly))
        run.fileBytes = file.readAll();
    if (run.result) {
        EXPECT_EQ(*run.result, destination);
    }
    return run;
}

} // namespace

TEST(UpdateDownloaderPackage, KeepsExactlyTheAnnouncedBytesAndLeavesNoFileOtherwise)
{
    // 200'000 bytes hold three full blocks of 65'536 and a rest of 3'392. Progress is expected at
    // 65'536, 131'072 and 196'608, and the rest brings no report of its own.
    const QByteArray body = generatedDownloadBody(200'000);
    const QByteArray small = generatedDownloadBody(1000);
    const DownloaderEnd reset{DownloaderEnd::Kind::failed, QStringLiteral("Connection reset by peer")};
    const struct
    {
        const char *name;
        DownloaderScript script;
        qint64 expectedBytes;
        // Empty means the download must succeed; otherwise it holds the exact error expected.
        std::optional<UpdateNetworkError> refusal;
        // Reports depend on the bytes written, not on how they arrived: 200'000 bytes in chunks of
        // 7'000 and in one chunk give the same three. The 70'000 bytes before the failure pass
        // only the first mark, and 1000 bytes pass none.
        QList<qint64> progress;
    } cases[] = {
        {"exact", downloaderScript(200, downloaderChunks(small, 300)), 1000, std::nullopt, {}},
        {"exact in one chunk", downloaderScript(200, {small}), 1000, std::nullopt, {}},
        {"one over", downloaderScript(200, downloaderChunks(small + "x", 300)), 1000,
         downloaderError(DownloaderTestErrorKind::transport, QStringLiteral("下载内容超过更新清单所写的 1000 字节")), {}},
        {"one short", downloaderScript(200, downloaderChunks(small.first(999), 300)), 1000,
         downloaderError(DownloaderTestErrorKind::transport, QStringLiteral("下载内容只有 999 字节，少于更新清单所写的 1000 字节")), {}},
        {"announced 0, empty", downloaderScript(200), 0, downloaderError(DownloaderTestErrorKind::emptyBody), {}},
        {"announced 0, one byte", downloaderScript(200, {QByteArrayLiteral("x")}), 0,
         downloaderError(DownloaderTestErrorKind::transport, QStringLiteral("下载内容超过更新清单所写的 0 字节")), {}},
        {"empty body", downloaderScript(200, {QByteArray()}), 1000, downloaderError(DownloaderTestErrorKind::emptyBody), {}},
        {"200,000 bytes", downloaderScript(200, downloaderChunks(body, 7000)), 200'000, std::nullopt, {65'536, 131'072, 196'608}},
        {"200,000 bytes in one chunk", downloaderScript(200, {body}), 200'000, std::nullopt, {65'536, 131'072, 196'608}},
        {"over by one past full blocks", downloaderScript(200, {body + "x"}), 200'000,
         downloaderError(DownloaderTestErrorKind::transport, QStringLiteral("下载内容超过更新清单所写的 200000 字节")), {65'536, 131'072, 196'608}},
        {"fails mid-body", downloaderScript(200, downloaderChunks(body.first(70'000), 7000), reset), 200'000,
         downloaderError(DownloaderTestErrorKind::transport, QStringLiteral("Connection reset by peer")), {65'536}},
        {"times out mid-body", downloaderScript(200, {small}, DownloaderEnd{DownloaderEnd::Kind::timedOut, {}}), 200'000,
         downloaderError(DownloaderTestErrorKind::transport, UpdateDownloader::timeOutText()), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DownloaderPackageRun run = downloaderRunPackage(c.script, c.expectedBytes);
        // Checked for refused downloads too: blocks completed before the failure have already been
        // reported, as in the body that runs one byte over after three full blocks.
        EXPECT_EQ(run.progress, c.progress);
        if (c.refusal) {
            EXPECT_EQ(run.result, UpdateDownloader::Result<QString>(std::unexpected(*c.refusal)));
            // Once a 200 response has been accepted, a failed download must remove its file, even
            // when no body byte arrived.
            EXPECT_FALSE(run.fileExists);
        } else {
            ASSERT_TRUE(run.result.has_value()) << ::testing::PrintToString(run.result);
            EXPECT_EQ(run.fileBytes.size(), c.expectedBytes);
            // The runner took a copy of the script, so the chunks here are still complete.
            // Comparing inside `EXPECT_TRUE` keeps a failure from printing up to 200'000 bytes.
            EXPECT_TRUE(run.fileBytes == QByteArray(c.script.chunks.join()));
        }
    }
}

TEST(UpdateDownloaderPackage, AFullDiskIsAWriteFailureWithItsChineseReasonNotANetworkOne)
{
    // A false return ends the test here, before anything is mounted.
    if (!PrivateMountNamespace::enter())
        return;
    QTemporaryDir root;
    const QString staging = root.filePath(u"staging"_qs);
    // The volume's 32 * 1024 = 32'768 is far below the 200'000 bytes to be written, so the space
    // runs out during the transfer.
    ASSERT_TRUE(PrivateMountNamespace::mountFreshVolume(staging, 32 * 1024));
    const QString destination = staging + u"/update-package.zip";
    ScriptedHttpsTransport transport;
    transport.add(downloaderScript(200, {generatedDownloadBody(200'000)}));

    // Has to exist before the download starts in order to catch what it logs.
    LogCapture log("mirelune.update");
    const auto result = awaitDownload(UpdateDownloader::downloadPackage(
        transport, downloaderPackageAddress, downloaderManifestAddress, 200'000, destination));

    // The user gets the translated reason, while the system's own text for `ENOSPC` is looked for
    // in the log only.
    const UpdateNetworkError full = downloaderError(DownloaderTestErrorKind::writeFailed, u"磁盘空间不足"_qs);
    EXPECT_EQ(result, UpdateDownloader::Result<QString>(std::unexpected(full)));
    EXPECT_EQ(UpdateFailureMessages::describe(full), u"写入暂存文件失败：磁盘空间不足");
    EXPECT_TRUE(log.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << log.messages().join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(destination));
}

// These responses are refused at the head, before any body is taken. The file is opened before the
// request is made, so the old content is already gone, and unlike a failure during the body the
// refusal does not remove the file. Whoever calls the download has to clean it up.
TEST(UpdateDownloaderPackage, ARefusedResponseLeavesTheEmptyFileForTheCaller)
{
    DownloaderScript redirect = downloaderScript(302);
    redirect.head.location = QStringLiteral("https://mirror.example/p.zip");
    const struct
    {
        const char *name;
        DownloaderScript script;
        UpdateNetworkError refusal;
    } cases[] = {
        {"404", downloaderScript(404, {QByteArrayLiteral("missing")}), downloaderError(DownloaderTestErrorKind::serverStatus, {}, 404)},
        {"206", downloaderScript(206, {QByteArrayLiteral("part")}), downloaderError(DownloaderTestErrorKind::serverStatus, {}, 206)},
        {"302", redirect,
         downloaderError(DownloaderTestErrorKind::redirectRejected, downloaderPackageAddress, 0, QStringLiteral("https://mirror.example/p.zip"))},
        {"not HTTP", downloaderScript(std::nullopt), downloaderError(DownloaderTestErrorKind::transport, QStringLiteral("服务器的应答不是 HTTP 应答"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DownloaderPackageRun run = downloaderRunPackage(c.script, 1000);
        EXPECT_EQ(run.result, UpdateDownloader::Result<QString>(std::unexpected(c.refusal)));
        EXPECT_TRUE(run.fileExists);
        EXPECT_TRUE(run.fileBytes.isEmpty());
    }
}

TEST(UpdateDownloaderPackage, CancellationMidBodyLeavesNoFile)
{
    // Exactly one full block, which is just enough for one progress report. The transfer then
    // stays open, well short of the announced 200'000 bytes.
    DownloaderScript held = downloaderScript(200, {generatedDownloadBody(65'536)});
    held.holdUntilCancelled = true;
    CancellationToken token;
    // Cancelling from the progress report guarantees that the body has begun and a block has been
    // counted, so this covers cancelling with a partly written file.
    const DownloaderPackageRun run = downloaderRunPackage(held, 200'000, &token, [&](qint64) { token.cancel(); });
    EXPECT_EQ(run.progress, QList<qint64>({65'536}));
    EXPECT_EQ(run.result, UpdateDownloader::Result<QString>(std::unexpected(downloaderError(
                              DownloaderTestErrorKind::redirectRejected, downloaderPackageAddress, 0, QStringLiteral("(cancelled at delegate)")))));
    EXPECT_FALSE(run.fileExists);
}

TEST(UpdateDownloaderPackage, RefusesBeforeAnyRequestWhenTheAddressOrTheFileFails)
{
    ScriptedHttpsTransport transport;
    QTemporaryDir staging;
    // The address is HTTPS but on another host than the manifest, and the error names that host.
    const auto foreign = awaitDownload(UpdateDownloader::downloadPackage(
        transport, QStringLiteral("https://mirror.example/p.zip"), downloaderManifestAddress, 10,
        staging.filePath(QStringLiteral("update-package.zip"))));
    EXPECT_EQ(foreign, UpdateDownloader::Result<QString>(std::unexpected(downloaderError(DownloaderTestErrorKind::hostNotWhitelisted, QStringLiteral("mirror.example")))));
    // The directory `gone` was never created, so opening the file fails with `ENOENT`. Since no
    // request follows, the file must be opened before the transport is asked.
    const auto unopenable = awaitDownload(UpdateDownloader::downloadPackage(
        transport, downloaderPackageAddress, downloaderManifestAddress, 10, staging.filePath(QStringLiteral("gone/update-package.zip"))));
    EXPECT_EQ(unopenable, UpdateDownloader::Result<QString>(std::unexpected(downloaderError(DownloaderTestErrorKind::writeFailed, SystemErrorText::forErrno(ENOENT)))));
    EXPECT_TRUE(transport.requests().isEmpty());
}

namespace {

// Plays a whole 200 response to the receiver at once, then ends its future as a pool thread does, in
// two steps, of which the second (running what is attached to the future) waits for the test: the
// download is asked for while its transfer is marked finished but not yet done with.
class EndingAsAskedTransport final : public HttpsTransporting
{
public:
    explicit EndingAsAskedTransport(QByteArray body) : m_body(std::move(body)) {}

    // Everything happens before the return: the receiver has the head, the body and the end, and
    // the future handed back is already marked finished. What the caller attaches to it therefore
    // meets a finished transfer.
    QFuture<HttpsTransferEnd> get(HttpsRequest, std::shared_ptr<HttpsBodyReceiving> receiver) override
    {
        HttpsResponseHead head;
        head.statusCode = 200;
        // The body follows only if the receiver accepts the head, as it would be skipped for a
        // refused response.
        if (receiver->acceptHead(head))
            receiver->acceptChunk(m_body);
        receiver->ended({});
        m_end.markFinished({});
        return m_end.future();
    }

    // To be called once the download has been asked for; it runs what is attached to the future at
    // that point.
    void endStepTwo() const { m_end.runContinuations(); }

private:
    QByteArray m_body;
    SteppedWork<HttpsTransferEnd> m_end;
};

} // namespace

TEST(UpdateDownloader, ATransferEndingJustAsItIsAskedForGivesItsResultOnce)
{
    // Above the manifest limit of 65'536, so the manifest part uses only the first 1'000 bytes
    // while the package part takes them all.
    const QByteArray body = generatedDownloadBody(100'000);

    EndingAsAskedTransport manifestTransport(body.first(1'000));
    const auto manifest = UpdateDownloader::fetchManifest(manifestTransport, downloaderManifestAddress);
    // Comes after `fetchManifest` has returned, so the download attached itself between the two
    // steps. A result lost in that gap would leave the await below without an answer.
    manifestTransport.endStepTwo();
    EXPECT_EQ(awaitDownload(manifest), UpdateDownloader::Result<QByteArray>(body.first(1'000)));

    QTemporaryDir staging;
    const QString destination = staging.filePath(QStringLiteral("update-package.zip"));
    EndingAsAskedTransport packageTransport(body);
    // The two empty arguments are the progress callback and the stop token.
    const auto package = UpdateDownloader::downloadPackage(packageTransport, downloaderPackageAddress,
                                                           downloaderManifestAddress, body.size(), destination, {}, {});
    packageTransport.endStepTwo();
    EXPECT_EQ(awaitDownload(package), UpdateDownloader::Result<QString>(destination));
    // Reading the file back shows that the body was written in full and once only, not just that a
    // path was returned.
    QFile file(destination);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), body);
}
