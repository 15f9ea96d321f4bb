#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A certificate authority made for one test by the openssl command-line tool: its key never leaves
// the test's temporary folder. Issues server certificates for a host name (subject alternative
// name, server use only). Every failure fails the current test.
class TestCertificateAuthority
{
public:
    struct Issued
    {
        QByteArray certificatePem;
        QByteArray keyPem;
    };

    TestCertificateAuthority();

    QByteArray certificatePem() const { return m_certificatePem; }
    Issued issue(const QString &hostName) const;

private:
    QTemporaryDir m_folder;
    QByteArray m_certificatePem;
};
