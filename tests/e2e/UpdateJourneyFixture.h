#pragma once

#include "HttpsTunnelServer.h"
#include "TestCertificateAuthority.h"
#include "UpdateFlowServices.h"
#include "UpdateManifest.h"
#include "UpdateManifestSigner.h"

#include <QMap>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// One update of the real application: a copy of the built Mirelune.app installed in a temporary
// folder, a second copy with the next build number and version zipped by `zip -r -y` as the
// package, its manifest signed by a test key, and both served over HTTPS by the local test server
// with a certificate for the update host from a test authority. The folders of the home in force
// (a TemporaryHome of the test's) hold the attempt folders and the rollback log. Owned by one test,
// on its thread.
class UpdateJourneyFixture
{
public:
    // `changeNewInfo` edits the new copy's Info.plist before it is zipped.
    explicit UpdateJourneyFixture(const std::function<void(QVariantMap &)> &changeNewInfo = {});

    TestCertificateAuthority authority;
    UpdateManifestSigner signer;
    std::unique_ptr<HttpsTunnelServer> server;
    qint64 currentBuild = 0;
    qint64 newBuild = 0;
    QString newVersion;
    UpdateManifest manifest;
    QByteArray package;

    QString root() const { return m_folder.path(); }
    QString installedBundle() const { return root() + u"/Applications/Mirelune.app"; }
    QString newBundle() const { return root() + u"/new/Mirelune.app"; }
    static QString manifestPath() { return QStringLiteral("/release/manifest.json"); }
    static QString packagePath() { return QStringLiteral("/release/Mirelune-next.zip"); }

    // Serves this manifest document and these package bytes.
    void publish(const QByteArray &manifestDocument, const QByteArray &packageBytes);
    void publish() { publish(UpdateManifestSigner::document(manifest), package); }

    UpdateFlowServices services() const;
    QString logPath() const;
    QStringList logLines() const;
    // The attempt folders below the home's update staging folder.
    QStringList attemptFolders() const;
    // What stands beside the installed bundle.
    QStringList applicationsEntries() const;

    // The update as an install leaves it when nothing has started the new build yet: the journal
    // beside the backup name, the new bundle exchanged into the installed path and the old one under
    // the backup name; no ready mark, no watch. The backup's path.
    QString exchangeByHand(const QString &transactionID);

    // Every path below `folder` with its kind, permissions and, for a file, its SHA-256; links are
    // not followed.
    static QMap<QString, QString> snapshot(const QString &folder);

private:
    QTemporaryDir m_folder;
};
