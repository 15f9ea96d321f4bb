#pragma once

#include "UpdateNetworkError.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <chrono>
#include <expected>
#include <functional>
#include <stop_token>

class ApplicationBundle;
class HttpsTransporting;

// The updater's only network code: the manifest address of the bundle, the address rule every
// address must pass (HTTPS, no user information, no explicit port, exactly the one update host, a
// real path), the manifest fetched into memory under a hard limit and the package streamed to a
// file of exactly the announced size. Redirects are never followed. Stateless; any thread. The
// transfers run on the transport's own thread, where `progress` and `onRedirect` are called too.
namespace UpdateDownloader {

using RedirectCallback = std::function<void(const QString &original, const QString &target)>;
using ProgressCallback = std::function<void(qint64 bytesReceived)>;
template <typename T> using Result = std::expected<T, UpdateNetworkError>;

inline constexpr qint64 manifestByteLimit = 65'536;
inline constexpr qint64 packageBlockBytes = 65'536;
// The request's own time-out. The HTTP client has one idle limit, 30 seconds, which governs.
inline constexpr std::chrono::seconds requestTimeout{60};
inline constexpr std::chrono::seconds idleTimeout{30};
inline constexpr std::chrono::seconds manifestResourceTimeout{30};
inline constexpr std::chrono::seconds packageResourceTimeout{600};

// The clause shown for a transfer that ran out of time.
QString timeOutText();

// "MireluneUpdateManifestURL" of the bundle's Info.plist, checked by the address rule.
Result<QString> manifestURL(const ApplicationBundle &bundle);

// The address unchanged when it passes the address rule.
Result<QString> validateRequestURL(const QString &address);

// The package address when it passes the address rule and has the manifest's origin.
Result<QString> validateSameOrigin(const QString &packageURL, const QString &manifestURL);

// The manifest's bytes: at most manifestByteLimit of them, from a 200 response.
QFuture<Result<QByteArray>> fetchManifest(HttpsTransporting &transport, const QString &address,
                                          RedirectCallback onRedirect = {}, std::stop_token cancellation = {});

// Streams the package to `destination`, which ends up holding exactly `expectedBytes` bytes, and
// returns its path. `progress` hears the count after every full block of packageBlockBytes. A body
// of the wrong length or a failed transfer leaves no file; a refused response leaves it empty.
QFuture<Result<QString>> downloadPackage(HttpsTransporting &transport, const QString &packageURL,
                                         const QString &manifestOrigin, qint64 expectedBytes,
                                         const QString &destination, ProgressCallback progress = {},
                                         std::stop_token cancellation = {});

} // namespace UpdateDownloader
