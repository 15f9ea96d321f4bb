/*
 * Makes a complete update in a temporary folder: an installed bundle, a newer one zipped as the
 * package, a signed manifest and a local HTTPS server. The constructor's order is fixed by what
 * each step needs: Info.plist is edited before zipping, and the zip is finished before its hash
 * and size go into the manifest. The server starts without routes, so a test calls publish()
 * before it drives the flow. The other methods mostly read back what the flow left on disk.
 */
#include "UpdateJourneyFixture.h"

#include "ApplicationBundle.h"
#include "BundleTreeSnapshot.h"
#include "InfoPlistFixture.h"
#include "StandardLocations.h"
#include "UpdateFlowModel.h"
#include "UpdateHost.h"
#include "UpdateInstaller.h"
#include "UpdateJourneyServices.h"
#include "UpdateVerifier.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Output and errors are merged so that a non-zero exit shows all the program wrote. An empty
// `folder` keeps the test's own working directory.
void run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(300'000)) << program.toStdString() << " did not finish";
    ASSERT_EQ(process.exitCode(), 0) << process.readAll().constData();
}

// The built bundle at `to`: its folders made anew, its files hard links to the built ones, so that
// the journeys running side by side do not each write the executable's hundreds of megabytes twice.
// Nothing writes into an installed bundle's files (an update moves and removes whole bundles), and a
// file the journey edits is written anew (writeInfo). Where the temporary folder lies on another file
// system than the build, the bundle is copied.
void copyBuiltBundle(const QString &to)
{
    // Makes the parent only. If `to` itself existed, cp would put the bundle inside it, which is
    // also why the fallback first removes a partly linked tree.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
    run(QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("cp -a --link \"$0\" \"$1\" 2>/dev/null || { rm -rf \"$1\" && cp -a \"$0\" \"$1\"; }"),
         QStringLiteral(MIRELUNE_BUILT_BUNDLE), to});
}

QVariantMap readInfo(const QString &bundle)
{
    QFile file(bundle + u"/Contents/Info.plist");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return readPropertyList(file.readAll()).value_or(QVariant()).toMap();
}

void writeInfo(const QString &bundle, const QVariantMap &info)
{
    // A new file, never the built bundle's through a link.
    const QString path = bundle + u"/Contents/Info.plist";
    // Removing drops this name only and leaves the built bundle's file alone. NewOnly then fails
    // if the name is still there, where a plain open would truncate the shared file.
    ASSERT_TRUE(QFile::remove(path)) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    file.write(InfoPlistFixture::values(info));
}

} // namespace

UpdateJourneyFixture::UpdateJourneyFixture(const std::function<void(QVariantMap &)> &changeNewInfo)
{
    copyBuiltBundle(installedBundle());
    copyBuiltBundle(newBundle());
    const QVariantMap current = readInfo(installedBundle());
    // A built bundle of version 1.2, build 41, gives an update of version 1.2.1, build 42.
    currentBuild = current.value(QStringLiteral("CFBundleVersion")).toString().toLongLong();
    newBuild = currentBuild + 1;
    newVersion = current.value(QStringLiteral("CFBundleShortVersionString")).toString() + u".1";
    // `changeNewInfo` edits this map after newBuild and newVersion are set, so a test can make the
    // bundle disagree with the manifest, which is filled from those two members.
    QVariantMap next = current;
    next.insert(QStringLiteral("CFBundleVersion"), QString::number(newBuild));
    next.insert(QStringLiteral("CFBundleShortVersionString"), newVersion);
    if (changeNewInfo)
        changeNewInfo(next);
    writeInfo(newBundle(), next);

    const QString zipPath = root() + u"/Mirelune-next.zip";
    // Zipping "." from inside the folder makes the entries start at Mirelune.app, without the
    // temporary path; -y stores symbolic links as links.
    run(QStringLiteral("zip"),
        {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-y"), zipPath, QStringLiteral(".")},
        root() + u"/new");
    QFile zip(zipPath);
    EXPECT_TRUE(zip.open(QIODevice::ReadOnly));
    package = zip.readAll();
    manifest = signer.signedManifest(UpdateManifest{
        UpdateChannel::release, newVersion, newBuild, QStringLiteral("1.0"),
        u"https://" + UpdateHost::allowedHostName() + packagePath(),
        UpdateVerifier::sha256(zipPath).value_or(QString()), package.size(),
        QStringLiteral("2026-12-01T08:00:00Z"), QStringLiteral("修复与改进\n更快的扫描"), QString()});

    // Must be the host named in the package address above, or the certificate would not match the
    // download.
    const TestCertificateAuthority::Issued issued = authority.issue(UpdateHost::allowedHostName());
    server = std::make_unique<HttpsTunnelServer>(issued.certificatePem, issued.keyPem);
}

// The two are not checked against each other, so a test can serve a package that its manifest does
// not describe. A later call routes the same two paths again.
void UpdateJourneyFixture::publish(const QByteArray &manifestDocument, const QByteArray &packageBytes)
{
    HttpsTunnelServer::Response manifestResponse;
    manifestResponse.body = manifestDocument;
    server->route(manifestPath().toLatin1(), manifestResponse);
    HttpsTunnelServer::Response packageResponse;
    packageResponse.body = packageBytes;
    server->route(packagePath().toLatin1(), packageResponse);
}

// Made afresh at each call, so a test can alter its copy. It carries the raw public key of this
// fixture's signer, which is why a manifest signed by another key is refused.
UpdateFlowServices UpdateJourneyFixture::services() const
{
    return updateJourneyServices(installedBundle(), server->port(), authority.certificatePem(),
                                 signer.publicKeyRaw());
}

QString UpdateJourneyFixture::logPath() const
{
    return UpdateFlowModel::rollbackLogPath(StandardLocations::live());
}

// A log that cannot be opened, such as one not yet written, reads as no lines.
QStringList UpdateJourneyFixture::logLines() const
{
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Hidden entries count too, so a leftover whose name starts with a dot is seen. A missing folder
// gives an empty list.
QStringList UpdateJourneyFixture::attemptFolders() const
{
    return QDir(StandardLocations::live().mireluneCachesDirectory() + u"/Updates")
        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QStringList UpdateJourneyFixture::applicationsEntries() const
{
    return QDir(root() + u"/Applications").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

QMap<QString, QString> UpdateJourneyFixture::snapshot(const QString &folder)
{
    return bundleTreeSnapshot(folder);
}

// The new bundle is first moved to the backup name, then swapped with the installed one, so the
// old bundle ends up there. This uses up newBundle(), so it works once per fixture.
QString UpdateJourneyFixture::exchangeByHand(const QString &transactionID)
{
    const QString backup = root() + u"/Applications/" + UpdateInstaller::backupPrefix + transactionID;
    UpdateInstaller::writeJournal(backup, {transactionID, installedBundle(), QStringLiteral("release"), newVersion,
                                           newBuild, QStringLiteral("2026-12-16T09:30:05Z"),
                                           QStringLiteral("VOLUME-A"), QStringLiteral("VOLUME-A")});
    EXPECT_FALSE(UpdateInstaller::moveWithoutReplacing(newBundle(), backup).has_value());
    EXPECT_FALSE(UpdateInstaller::exchangeItems(backup, installedBundle()).has_value());
    return backup;
}
