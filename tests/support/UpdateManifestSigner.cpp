/*
 * Makes a throwaway Ed25519 key pair and signs manifests with it by running the openssl tool, with
 * files in a temporary folder carrying key and data between runs. The constructor writes the
 * private key and reads the public half back; signing a manifest takes its canonical payload,
 * signs those bytes and stores the result as Base64. A failed run shows as an empty key or
 * signature, so check validity first.
 */
#include "UpdateManifestSigner.h"

#include <QFile>
#include <QProcess>

#include <nlohmann/json.hpp>

namespace {

// Runs the openssl tool with an argument list; its standard output, or nothing when it failed.
std::optional<QByteArray> runUpdateSignerTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("openssl"), arguments);
    // The exit code means something only after a normal exit, so a crash is ruled out before it is
    // read. A tool that never started also fails the wait.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

} // namespace

UpdateManifestSigner::UpdateManifestSigner()
    : m_privateKeyPath(m_folder.filePath(QStringLiteral("signer.pem")))
{
    if (!runUpdateSignerTool({QStringLiteral("genpkey"), QStringLiteral("-algorithm"),
                              QStringLiteral("ed25519"), QStringLiteral("-out"), m_privateKeyPath}))
        return;
    // The DER form of an Ed25519 public key ends with its 32 raw bytes.
    const std::optional<QByteArray> der =
        runUpdateSignerTool({QStringLiteral("pkey"), QStringLiteral("-in"), m_privateKeyPath,
                             QStringLiteral("-pubout"), QStringLiteral("-outform"), QStringLiteral("DER")});
    // The whole DER form has 44 bytes, so this drops a 12-byte prefix.
    if (der && der->size() >= 32)
        m_publicKeyRaw = der->right(32);
}

QByteArray UpdateManifestSigner::sign(const QByteArray &data) const
{
    // Each call overwrites the same file, so two signatures must not be made at once with one
    // signer.
    const QString dataPath = m_folder.filePath(QStringLiteral("payload.bin"));
    QFile payload(dataPath);
    if (!payload.open(QIODevice::WriteOnly) || payload.write(data) != data.size())
        return {};
    // Closing flushes the buffered bytes; without it openssl could read a shorter file and sign
    // that.
    payload.close();
    return runUpdateSignerTool({QStringLiteral("pkeyutl"), QStringLiteral("-sign"), QStringLiteral("-rawin"),
                                QStringLiteral("-inkey"), m_privateKeyPath, QStringLiteral("-in"), dataPath})
        .value_or(QByteArray());
}

UpdateManifest UpdateManifestSigner::signedManifest(UpdateManifest manifest) const
{
    manifest.signatureBase64 =
        QString::fromLatin1(sign(manifest.canonicalPayload().value_or(QByteArray())).toBase64());
    return manifest;
}

QByteArray UpdateManifestSigner::document(const UpdateManifest &manifest)
{
    // This JSON type keeps its members sorted by name, so the text does not follow the order
    // written here.
    const nlohmann::json object{
        {"schemaVersion", 1},
        {"channel", storedForm(manifest.channel).toStdString()},
        {"version", manifest.version.toStdString()},
        {"build", manifest.build},
        {"minSystemVersion", manifest.minSystemVersion.toStdString()},
        {"packageURL", manifest.packageURL.toStdString()},
        {"packageSHA256", manifest.packageSHA256.toStdString()},
        {"packageBytes", manifest.packageBytes},
        {"publishedAt", manifest.publishedAt.toStdString()},
        {"notes", manifest.notes.toStdString()},
        {"signature", manifest.signatureBase64.toStdString()},
    };
    return QByteArray::fromStdString(object.dump(2));
}

UpdateManifest UpdateManifestSigner::sample()
{
    return UpdateManifest{UpdateChannel::release,
                          QStringLiteral("2.0.0"),
                          300,
                          QStringLiteral("14.0"),
                          QStringLiteral("https://updates.example.com/Mirelune-2.0.0.zip"),
                          QString(64, u'a'),
                          1024,
                          QStringLiteral("2026-12-01T08:00:00Z"),
                          QStringLiteral("修复与改进"),
                          QString::fromLatin1(QByteArray(64, '\x01').toBase64())};
}
