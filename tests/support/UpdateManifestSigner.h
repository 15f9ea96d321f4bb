#pragma once

#include "UpdateManifest.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Signs update manifests the way a release is signed: an Ed25519 key pair made for this object by
// the openssl command-line tool, a signature made by that tool over the canonical payload that the
// application itself writes. No key is compiled into anything.
class UpdateManifestSigner
{
public:
    UpdateManifestSigner();

    // Whether the key pair was made; a test without it cannot sign anything.
    bool isValid() const { return m_publicKeyRaw.size() == 32; }
    // The 32 raw bytes of the public key.
    QByteArray publicKeyRaw() const { return m_publicKeyRaw; }

    // The 64-byte signature of the data, made by `openssl pkeyutl -sign -rawin`; empty on failure.
    QByteArray sign(const QByteArray &data) const;
    // The manifest with "signature" set to the signature of its canonical payload.
    UpdateManifest signedManifest(UpdateManifest manifest) const;

    // The document of a manifest as it is published: the eleven members, "schemaVersion" 1.
    static QByteArray document(const UpdateManifest &manifest);
    // A manifest every check accepts for a build below 300 on the release channel and a system of
    // 14.0 or later, with an unsigned signature text of the right form.
    static UpdateManifest sample();

private:
    QTemporaryDir m_folder;
    QString m_privateKeyPath;
    QByteArray m_publicKeyRaw;
};
