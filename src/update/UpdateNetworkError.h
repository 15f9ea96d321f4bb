#pragma once

#include <QString>
#include <QtGlobal>

// Why the downloader refused an address or a transfer. Payloads are English diagnostics (the
// address's scheme or host, a status code, the transport's own text); the user's sentence is made
// from the value elsewhere. Compared with its payloads.
struct UpdateNetworkError
{
    enum class Kind
    {
        manifestTooLarge,
        schemeNotHTTPS,
        hostNotWhitelisted,
        explicitPort,
        packageOriginMismatch,
        redirectRejected,
        serverStatus,
        transport,
        writeFailed,
        manifestURLMissing,
        userInfoPresent,
        manifestOriginUnknown,
        emptyBody,
    };

    Kind kind = Kind::transport;
    // manifestTooLarge: bytes received; explicitPort: the port; serverStatus: the status code.
    qint64 number = 0;
    // schemeNotHTTPS: the scheme; hostNotWhitelisted: the host; packageOriginMismatch: the
    // manifest host; redirectRejected: the original address; transport, writeFailed: the text.
    QString text;
    // packageOriginMismatch: the package host; redirectRejected: the target.
    QString secondText;

    bool operator==(const UpdateNetworkError &) const = default;

    static UpdateNetworkError withNumber(Kind kind, qint64 number) { return {kind, number, {}, {}}; }
    static UpdateNetworkError withText(Kind kind, QString text) { return {kind, 0, std::move(text), {}}; }
    static UpdateNetworkError withTexts(Kind kind, QString first, QString second)
    {
        return {kind, 0, std::move(first), std::move(second)};
    }
    static UpdateNetworkError plain(Kind kind) { return {kind, 0, {}, {}}; }
};
