#pragma once

#include "UpdateChannel.h"
#include "UpdateManifestError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>

#include <expected>
#include <optional>

// An accepted update manifest: the small signed JSON document that announces one update (its
// channel, version and build, the oldest system it runs on, where its package lies with the
// package's digest and size, when it was published, its notes and the Ed25519 signature over the
// canonical payload). Reading is strict and refuses with the first failed check; nothing is read
// from disk, cached or logged. Plain value; the static functions are pure and thread-safe.
struct UpdateManifest
{
    // The document as decoded, member by member, before the checks of the values.
    struct RawManifest
    {
        qint64 schemaVersion = 0;
        QString channel;
        QString version;
        qint64 build = 0;
        QString minSystemVersion;
        QString packageURL;
        QString packageSHA256;
        qint64 packageBytes = 0;
        QString publishedAt;
        QString notes;
        QString signature;
    };

    // The largest document read.
    static constexpr qsizetype maximumBytes = 65536;

    UpdateChannel channel = UpdateChannel::release;
    QString version;
    qint64 build = 0;
    QString minSystemVersion;
    // Kept as text; the caller makes it an address and checks it.
    QString packageURL;
    QString packageSHA256;
    qint64 packageBytes = 0;
    QString publishedAt;
    QString notes;
    // The base64 text as received.
    QString signatureBase64;

    bool operator==(const UpdateManifest &) const = default;

    static std::expected<UpdateManifest, UpdateManifestError> parse(QByteArrayView data);

    // The first top-level key that occurs a second time (keys compared after NFC), or nothing. Works
    // on the bytes and gives up, returning nothing, wherever they do not look like an object; the
    // JSON reader then refuses them.
    static std::optional<QString> firstDuplicateTopLevelKey(QByteArrayView data);

    // The exact bytes the signature covers: the ten signed members (all but "signature", with
    // "schemaVersion" 1) as compact UTF-8 JSON with sorted keys. Fails when a text cannot be
    // written as UTF-8.
    std::expected<QByteArray, QString> canonicalPayload() const;

    // The eleven keys of the document.
    static const QSet<QString> &fieldNames();
};
