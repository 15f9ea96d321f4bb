/*
 * Makes short-lived certificates by running the openssl command-line tool. The constructor writes
 * the authority's key and self-signed certificate to a folder, and each later issue reads both
 * files from there, so it depends on the constructor having succeeded. A failed run is reported as
 * a test failure with the tool's output.
 */
#include "TestCertificateAuthority.h"

#include <QFile>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

bool certificateAuthorityRun(const QStringList &arguments)
{
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    // waitForFinished() is also false when the program could not be started. The exit status is
    // tested before the exit code, which means nothing after a crash.
    if (!openssl.waitForFinished(60'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        ADD_FAILURE() << "openssl " << arguments.join(u' ').toStdString() << ": " << openssl.readAll().toStdString();
        return false;
    }
    return true;
}

QByteArray certificateAuthorityRead(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QStringList certificateAuthorityNewKey(const QString &keyPath)
{
    // -nodes leaves the key unencrypted; otherwise openssl would ask for a passphrase and the run
    // would wait for an answer.
    return {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
            QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyPath, QStringLiteral("-days"), QStringLiteral("2")};
}

} // namespace

TestCertificateAuthority::TestCertificateAuthority()
{
    const QString key = m_folder.filePath(QStringLiteral("ca.key"));
    const QString certificate = m_folder.filePath(QStringLiteral("ca.pem"));
    // The random part gives each authority a subject of its own, so certificates of two
    // authorities are not matched by name.
    if (certificateAuthorityRun(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + certificateAuthorityNewKey(key)
                                + QStringList{QStringLiteral("-out"), certificate, QStringLiteral("-subj"),
                                              QStringLiteral("/CN=Mirelune Test CA ") + QUuid::createUuid().toString(QUuid::WithoutBraces)}))
        m_certificatePem = certificateAuthorityRead(certificate);
}

TestCertificateAuthority::Issued TestCertificateAuthority::issue(const QString &hostName) const
{
    // A fresh stem for each call keeps two certificates for the same host from overwriting each
    // other's files.
    const QString stem = m_folder.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const QString key = stem + QStringLiteral(".key");
    const QString certificate = stem + QStringLiteral(".pem");
    // With -CA and -CAkey the certificate is signed by the authority instead of by its own key.
    // The host name is also given as subjectAltName, because current TLS clients match that and
    // not the common name. CA:FALSE marks it as unable to issue others.
    const bool made = certificateAuthorityRun(
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + certificateAuthorityNewKey(key)
        + QStringList{QStringLiteral("-out"), certificate, QStringLiteral("-subj"), QStringLiteral("/CN=") + hostName,
                      QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:") + hostName,
                      QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:FALSE"),
                      QStringLiteral("-addext"), QStringLiteral("extendedKeyUsage=serverAuth"),
                      QStringLiteral("-CA"), m_folder.filePath(QStringLiteral("ca.pem")),
                      QStringLiteral("-CAkey"), m_folder.filePath(QStringLiteral("ca.key"))});
    // The caller gets a default-made value here, and the test has already been marked as failed.
    if (!made)
        return {};
    return {certificateAuthorityRead(certificate), certificateAuthorityRead(key)};
}
