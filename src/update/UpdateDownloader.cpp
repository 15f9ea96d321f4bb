/*
 * Fetches an update manifest into memory and an update package into a file, after holding their
 * addresses to a fixed rule. The address is checked as text before the transport sees it, and a
 * refused one comes back as a future that is already finished. Otherwise a receiver goes to the
 * transport: it judges the response head, takes the body chunk by chunk, and turns the end of the
 * transfer into the result. A receiver that stops a transfer keeps its reason in `m_refusal`,
 * which finish() looks at before anything else. Manifest and package share the status rule and the
 * wording of failures.
 */
#include "UpdateDownloader.h"

#include "ApplicationBundle.h"
#include "DescriptorWrite.h"
#include "HttpsTransporting.h"
#include "SystemError.h"
#include "SystemErrorText.h"
#include "UniqueFileDescriptor.h"
#include "UpdateAddress.h"
#include "UpdateHost.h"
#include "UpdateLogging.h"

#include <QCoreApplication>
#include <QPromise>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

using DownloaderErrorKind = UpdateNetworkError::Kind;

const QString downloaderNilText = QStringLiteral("(nil)");

QString downloaderText(const char *source)
{
    return QCoreApplication::translate("UpdateDownloader", source);
}

UpdateNetworkError downloaderTransportError(const QString &text)
{
    return UpdateNetworkError::withText(DownloaderErrorKind::transport, text);
}

// A write to the staging file that failed: a disk failure, never a network one.
UpdateNetworkError downloaderWriteError(int errnoCode)
{
    return UpdateNetworkError::withText(
        DownloaderErrorKind::writeFailed,
        SystemError::fromErrno(errnoCode).loggedTo(lcUpdate(), "Writing the downloaded package failed").description);
}

// The verdict of the status rule, shared by manifest and package: nothing for a 200.
std::optional<UpdateNetworkError> downloaderStatusVerdict(const HttpsResponseHead &head, const QString &address)
{
    // The cases run from general to narrow: a 302 is reported with its target as a rejected
    // redirect, a 204 or 404 with its number, and 200 alone passes.
    if (!head.statusCode)
        return downloaderTransportError(downloaderText("服务器的应答不是 HTTP 应答"));
    const int status = *head.statusCode;
    if (status >= 300 && status <= 399)
        return UpdateNetworkError::withTexts(DownloaderErrorKind::redirectRejected, address,
                                             head.location.value_or(QStringLiteral("(no location header)")));
    if (status != 200)
        return UpdateNetworkError::withNumber(DownloaderErrorKind::serverStatus, status);
    return std::nullopt;
}

// A transfer that did not complete: the caller's cancellation, a time-out or any other failure.
UpdateNetworkError downloaderTransferFailure(const HttpsTransferEnd &end, const QString &address)
{
    switch (end.kind) {
    case HttpsTransferEnd::Kind::cancelled:
        // A cancelled transfer shares its kind with a rejected redirect; the second text tells the
        // two apart.
        return UpdateNetworkError::withTexts(DownloaderErrorKind::redirectRejected, address, QStringLiteral("(cancelled at delegate)"));
    case HttpsTransferEnd::Kind::timedOut:
        return downloaderTransportError(UpdateDownloader::timeOutText());
    case HttpsTransferEnd::Kind::failed:
        return downloaderTransportError(end.description);
    // Both finish() functions handle a completed transfer themselves, so what arrives here is a
    // stop for which no refusal was kept. The cases are listed without a default so that a
    // compiler can point out a new kind.
    case HttpsTransferEnd::Kind::completed:
    case HttpsTransferEnd::Kind::stoppedByReceiver:
        break;
    }
    return downloaderTransportError(downloaderText("传输已中止"));
}

HttpsRequest downloaderRequest(const QString &address, std::chrono::seconds resourceTimeout,
                               UpdateDownloader::RedirectCallback onRedirect, std::stop_token cancellation)
{
    return {QUrl(address, QUrl::StrictMode), resourceTimeout, std::move(onRedirect), std::move(cancellation)};
}

template <typename T>
QFuture<UpdateDownloader::Result<T>> downloaderReady(UpdateDownloader::Result<T> result)
{
    return QtFuture::makeReadyFuture(std::move(result));
}

// A receiver that makes the download's result from how its transfer ended, on the transport's thread
// as the transfer's last call, and hands it over through a future of its own.
template <typename T>
class DownloaderReceiver : public HttpsBodyReceiving
{
public:
    // The promise is started at once, so the future taken from result() is already running before
    // the transport makes its first call.
    DownloaderReceiver() { m_result.start(); }

    QFuture<UpdateDownloader::Result<T>> result() { return m_result.future(); }

    void ended(const HttpsTransferEnd &end) final
    {
        // The result is added before the promise is finished; a waiter released without one would
        // find nothing to read. This must happen once per transfer.
        m_result.addResult(finish(end));
        m_result.finish();
    }

protected:
    virtual UpdateDownloader::Result<T> finish(const HttpsTransferEnd &end) = 0;

private:
    QPromise<UpdateDownloader::Result<T>> m_result;
};

class DownloaderManifestReceiver final : public DownloaderReceiver<QByteArray>
{
public:
    explicit DownloaderManifestReceiver(QString address) : m_address(std::move(address)) {}

    bool acceptHead(const HttpsResponseHead &head) override
    {
        // The verdict is kept because the end of the transfer tells only that the receiver stopped
        // it, not why.
        m_refusal = downloaderStatusVerdict(head, m_address);
        return !m_refusal;
    }

    bool acceptChunk(QByteArrayView chunk) override
    {
        // The size is checked before the chunk is added, so the buffer never grows past the limit.
        // A body of exactly the limit passes. The error carries the limit plus one, the smallest
        // size that is too large, and not the real size.
        if (m_bytes.size() + chunk.size() > UpdateDownloader::manifestByteLimit) {
            m_refusal = UpdateNetworkError::withNumber(DownloaderErrorKind::manifestTooLarge, UpdateDownloader::manifestByteLimit + 1);
            return false;
        }
        m_bytes.append(chunk);
        return true;
    }

private:
    UpdateDownloader::Result<QByteArray> finish(const HttpsTransferEnd &end) override
    {
        // A refusal goes first: after one the transfer did not complete, and the general text for
        // an aborted transfer would hide the real reason.
        if (m_refusal)
            return std::unexpected(*m_refusal);
        if (end.kind != HttpsTransferEnd::Kind::completed)
            return std::unexpected(downloaderTransferFailure(end, m_address));
        if (m_bytes.isEmpty())
            return std::unexpected(UpdateNetworkError::plain(DownloaderErrorKind::emptyBody));
        return m_bytes;
    }

    QString m_address;
    QByteArray m_bytes;
    std::optional<UpdateNetworkError> m_refusal;
};

// Counts the body against the announced size and writes it in full blocks, reporting progress
// after each; what is left over is appended when the body has ended.
class DownloaderPackageReceiver final : public DownloaderReceiver<QString>
{
public:
    DownloaderPackageReceiver(QString address, QString destination, qint64 expectedBytes,
                              UpdateDownloader::ProgressCallback progress, UniqueFileDescriptor file)
        : m_address(std::move(address)),
          m_destination(std::move(destination)),
          m_expectedBytes(expectedBytes),
          m_progress(std::move(progress)),
          m_file(std::move(file))
    {
        m_buffer.reserve(UpdateDownloader::packageBlockBytes);
    }

    bool acceptHead(const HttpsResponseHead &head) override
    {
        // A refused response leaves the empty file for the caller, who clears the staging folder.
        m_refusal = downloaderStatusVerdict(head, m_address);
        return !m_refusal;
    }

    bool acceptChunk(QByteArrayView chunk) override
    {
        // With 100 bytes expected and 90 received, a chunk of 15 has 10 allowed: those are taken
        // in and the transfer is then refused. The lower bound of 0 keeps a negative expected size
        // from giving a negative length to first().
        const qint64 allowed = std::max<qint64>(0, m_expectedBytes - m_received);
        const bool exceeds = chunk.size() > allowed;
        QByteArrayView accepted = exceeds ? chunk.first(allowed) : chunk;
        while (!accepted.isEmpty()) {
            // Takes no more than the block still has room for. If a block were 10 bytes, with 7
            // buffered and a chunk of 15, the loop would take 3 and write, take 10 and write, and
            // keep 2 for later.
            const qsizetype take = std::min<qsizetype>(accepted.size(),
                                                       UpdateDownloader::packageBlockBytes - m_buffer.size());
            m_buffer.append(accepted.first(take));
            m_received += take;
            accepted = accepted.sliced(take);
            if (m_buffer.size() == UpdateDownloader::packageBlockBytes) {
                // A code other than 0 is the write's error number. It ends the transfer as a disk
                // failure, before the check for excess below.
                if (const int code = writeWhole(m_file.get(), m_buffer); code != 0)
                    return refuseAndRemove(downloaderWriteError(code));
                m_buffer.clear();
                // Progress moves in whole blocks. The rest written by finish() is not reported, so
                // a package smaller than one block makes no call here.
                if (m_progress)
                    m_progress(m_received);
            }
        }
        // This comes after the loop, so blocks of an overlong body may already be on disk; the
        // file is removed with the refusal.
        if (exceeds)
            return refuseAndRemove(downloaderTransportError(
                downloaderText("下载内容超过更新清单所写的 %1 字节").arg(m_expectedBytes)));
        return true;
    }

private:
    UpdateDownloader::Result<QString> finish(const HttpsTransferEnd &end) override
    {
        // No clearing up is needed here: refuseAndRemove() has already deleted the file, and a
        // refused head leaves it empty.
        if (m_refusal)
            return std::unexpected(*m_refusal);
        if (end.kind != HttpsTransferEnd::Kind::completed) {
            removeFile();
            return std::unexpected(downloaderTransferFailure(end, m_address));
        }
        // The descriptor used for the blocks is closed first, and the remainder goes through a new
        // one. O_APPEND puts it after the blocks, O_NOFOLLOW refuses a link at that name, and
        // without O_CREAT a file that has gone is an error, not a new file holding just the tail.
        m_file.reset();
        if (!m_buffer.isEmpty()) {
            UniqueFileDescriptor again(::open(m_destination.toLocal8Bit().constData(),
                                              O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
            if (!again.isValid())
                return std::unexpected(downloaderWriteError(errno));
            if (const int code = writeWhole(again.get(), m_buffer); code != 0) {
                again.reset();
                removeFile();
                return std::unexpected(downloaderWriteError(code));
            }
        }
        // An empty body is tested before the length, so that it gets its own error and not the
        // text about too few bytes.
        if (m_received == 0) {
            removeFile();
            return std::unexpected(UpdateNetworkError::plain(DownloaderErrorKind::emptyBody));
        }
        // acceptChunk() has already refused anything longer, so a difference here means too few
        // bytes: 90 of 100, for example.
        if (m_received != m_expectedBytes) {
            removeFile();
            return std::unexpected(downloaderTransportError(
                downloaderText("下载内容只有 %1 字节，少于更新清单所写的 %2 字节")
                    .arg(QString::number(m_received), QString::number(m_expectedBytes))));
        }
        return m_destination;
    }

    bool refuseAndRemove(UpdateNetworkError error)
    {
        // The error is stored for finish(), which runs later. The return value is false so that
        // acceptChunk() can pass it straight on to stop the transfer.
        m_refusal = std::move(error);
        removeFile();
        return false;
    }

    void removeFile()
    {
        // Closes the file before its name goes. The result of the unlink is not looked at, so a
        // file that is already gone does no harm.
        m_file.reset();
        ::unlink(m_destination.toLocal8Bit().constData());
    }

    QString m_address;
    QString m_destination;
    // The size the caller expects; a body must match it to the byte.
    qint64 m_expectedBytes;
    UpdateDownloader::ProgressCallback m_progress;
    UniqueFileDescriptor m_file;
    QByteArray m_buffer;
    // Bytes accepted so far, whether written or still in `m_buffer`.
    qint64 m_received = 0;
    std::optional<UpdateNetworkError> m_refusal;
};

} // namespace

namespace UpdateDownloader {

QString timeOutText()
{
    return SystemErrorText::forNetworkError(QNetworkReply::TimeoutError);
}

Result<QString> manifestURL(const ApplicationBundle &bundle)
{
    const QVariant value = bundle.infoValue(QStringLiteral("MireluneUpdateManifestURL"));
    // A value of another type, an empty text and one that QUrl cannot read strictly are all
    // reported as no manifest address. A readable one must still pass the request rule.
    if (value.typeId() != QMetaType::QString)
        return std::unexpected(UpdateNetworkError::plain(DownloaderErrorKind::manifestURLMissing));
    const QString text = value.toString();
    if (text.isEmpty() || !QUrl(text, QUrl::StrictMode).isValid())
        return std::unexpected(UpdateNetworkError::plain(DownloaderErrorKind::manifestURLMissing));
    return validateRequestURL(text);
}

Result<QString> validateRequestURL(const QString &address)
{
    // The order of the checks decides which error is told when several apply: scheme, user info,
    // port, host, path. On success the address is returned exactly as it came in.
    const UpdateAddress parts = UpdateAddress::split(address);
    // The scheme is compared without regard to case, the host further down exactly as written.
    if (!parts.scheme || parts.scheme->toLower() != u"https")
        return std::unexpected(UpdateNetworkError::withText(DownloaderErrorKind::schemeNotHTTPS, parts.scheme.value_or(downloaderNilText)));
    if (parts.userInfo)
        return std::unexpected(UpdateNetworkError::plain(DownloaderErrorKind::userInfoPresent));
    if (parts.port) {
        bool isNumber = false;
        const qint64 port = parts.port->toLongLong(&isNumber);
        // toLongLong() also accepts a sign, so "+443" would count as a port number without this
        // test.
        const bool digitsOnly = std::all_of(parts.port->cbegin(), parts.port->cend(),
                                            [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (isNumber && digitsOnly)
            return std::unexpected(UpdateNetworkError::withNumber(DownloaderErrorKind::explicitPort, port));
        // Not a port at all: the host as written is no allowed host.
        return std::unexpected(UpdateNetworkError::withText(DownloaderErrorKind::hostNotWhitelisted, parts.host + u':' + *parts.port));
    }
    const QString allowed = UpdateHost::allowedHostName();
    if (parts.host != allowed)
        return std::unexpected(UpdateNetworkError::withText(DownloaderErrorKind::hostNotWhitelisted,
                                                            parts.host.isEmpty() ? downloaderNilText : parts.host));
    if (parts.path.isEmpty() || parts.path == u"/")
        return std::unexpected(UpdateNetworkError::withText(DownloaderErrorKind::hostNotWhitelisted, allowed));
    return address;
}

Result<QString> validateSameOrigin(const QString &packageURL, const QString &manifestURL)
{
    // The package address must pass the request rule by itself first; its error is returned before
    // the manifest's address is looked at.
    Result<QString> package = validateRequestURL(packageURL);
    if (!package)
        return package;
    const UpdateAddress manifest = UpdateAddress::split(manifestURL);
    if (manifest.host.isEmpty())
        return std::unexpected(UpdateNetworkError::plain(DownloaderErrorKind::manifestOriginUnknown));
    const UpdateAddress packageParts = UpdateAddress::split(packageURL);
    // The hosts are compared as written, and a port on either side counts as a mismatch.
    if (packageParts.host != manifest.host || packageParts.port || manifest.port)
        return std::unexpected(UpdateNetworkError::withTexts(
            DownloaderErrorKind::packageOriginMismatch, manifest.host, packageParts.host.isEmpty() ? downloaderNilText : packageParts.host));
    return package;
}

QFuture<Result<QByteArray>> fetchManifest(HttpsTransporting &transport, const QString &address,
                                          RedirectCallback onRedirect, std::stop_token cancellation)
{
    Result<QString> valid = validateRequestURL(address);
    if (!valid)
        return downloaderReady<QByteArray>(std::unexpected(valid.error()));
    auto receiver = std::make_shared<DownloaderManifestReceiver>(*valid);
    HttpsRequest request = downloaderRequest(*valid, manifestResourceTimeout, std::move(onRedirect), std::move(cancellation));
    // The future is taken before the receiver is moved into the transport, because the pointer is
    // empty afterwards.
    QFuture<Result<QByteArray>> result = receiver->result();
    transport.get(std::move(request), std::move(receiver));
    return result;
}

QFuture<Result<QString>> downloadPackage(HttpsTransporting &transport, const QString &packageURL,
                                         const QString &manifestOrigin, qint64 expectedBytes,
                                         const QString &destination, ProgressCallback progress,
                                         std::stop_token cancellation)
{
    Result<QString> valid = validateSameOrigin(packageURL, manifestOrigin);
    if (!valid)
        return downloaderReady<QString>(std::unexpected(valid.error()));
    // Clears a leftover of an earlier download. O_EXCL then makes the open fail if something has
    // taken the name in between, so the download starts in a file it created itself.
    const QByteArray path = destination.toLocal8Bit();
    ::unlink(path.constData());
    UniqueFileDescriptor file(::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    // The file is opened before the request is made, so a folder that cannot be written is
    // reported without any network traffic.
    if (!file.isValid())
        return downloaderReady<QString>(std::unexpected(downloaderWriteError(errno)));
    // The descriptor moves into the receiver, which writes to it and closes it.
    auto receiver = std::make_shared<DownloaderPackageReceiver>(*valid, destination, expectedBytes,
                                                                std::move(progress), std::move(file));
    // No redirect callback is given for a package; a 3xx head that reaches the receiver is refused
    // by the status rule.
    HttpsRequest request = downloaderRequest(*valid, packageResourceTimeout, {}, std::move(cancellation));
    QFuture<Result<QString>> result = receiver->result();
    transport.get(std::move(request), std::move(receiver));
    return result;
}

} // namespace UpdateDownloader
