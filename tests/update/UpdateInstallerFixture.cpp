/*
 * Sets up a small installation on disk and hands tests the requests, services and packages to run
 * the installer on it. The constructor writes the installed bundle and creates the attempt folder;
 * writePackage has to run before anything reads package(). Both bundles come from the same helpers
 * and differ in build number, filler and size, so snapshots and byte counts tell them apart. The
 * remaining methods read back the log, the backup names and the bundles after the code under test
 * has run.
 */
#include "UpdateInstallerFixture.h"

#include "BundleTreeSnapshot.h"
#include "ExecutableCheckRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The build number is the only part that varies; the identifier has to match the one request()
// passes.
QByteArray fixtureInfo(qint64 build)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>app.mirelune.Mirelune</string>"
           "<key>CFBundleExecutable</key><string>Mirelune</string>"
           "<key>CFBundleVersion</key><string>" +
           QByteArray::number(build) + "</string></dict></plist>\n";
}

// An executable that runs `script` (by default it exits 0), padded with a comment to `padding` more
// bytes.
QByteArray fixtureExecutable(const QByteArray &script, char filler, qsizetype padding)
{
    // A script of the test's own has to end with a newline, or the '#' would join its last word
    // instead of starting a comment. With the default script and a padding of 3000 the result is
    // 10 + 7 + 1 + 3000 + 1 = 3019 bytes.
    return "#!/bin/sh\n" + (script.isEmpty() ? QByteArray("exit 0\n") : script) + '#' + QByteArray(padding, filler) +
           '\n';
}

// Writes a bundle of the given build below the tree's root; the bytes of its files.
qint64 fixtureBundle(FileTreeBuilder &tree, qint64 build, const QByteArray &executable)
{
    const QByteArray info = fixtureInfo(build);
    const QByteArray ticket(513, '\x30');
    const QByteArray notes = "release notes for build " + QByteArray::number(build);
    tree.file(QStringLiteral("Mirelune.app/Contents/Info.plist"), info)
        .file(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), executable)
        .mode(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), 0755)
        .file(QStringLiteral("Mirelune.app/Contents/CodeResources"), ticket)
        .file(QStringLiteral("Mirelune.app/Contents/Resources/notes.txt"), notes)
        .directory(QStringLiteral("Mirelune.app/Contents/Resources/Empty"));
    // Counts these four files only; the empty folder adds nothing.
    return info.size() + executable.size() + ticket.size() + notes.size();
}

} // namespace

UpdateInstallerFixture::UpdateInstallerFixture(ExecutableScript script) : m_script(std::move(script))
{
    FileTreeBuilder applicationsTree(applications());
    // An empty std::function throws when called, so it is tested first; an empty script then
    // selects the default one.
    m_currentBytes = fixtureBundle(applicationsTree, 41, fixtureExecutable(m_script ? m_script(41) : QByteArray(), 'o', 3000));
    m_staging = root() + u"/Caches/Mirelune/Updates/6F1C2B0E-4B7A-4F3C-9D52-0A5E7C1B9D11";
    // EXPECT, because GoogleTest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(QDir().mkpath(m_staging));
    // Gives the double the team the installer expects. The member is public, so a test can change
    // it afterwards to have trust refused.
    trust.signingInformation.teamIdentifier = UpdateInstaller::expectedTeamIdentifier.toString();
}

void UpdateInstallerFixture::writePackage(const std::function<void(FileTreeBuilder &)> &change,
                                          const QString &zipPath)
{
    const QString source = root() + u"/source";
    // Clears the source of an earlier call, so that files added by its `change` do not end up in
    // this bundle.
    std::filesystem::remove_all(QFile::encodeName(source).toStdString());
    FileTreeBuilder tree(source);
    // Taken before `change` runs, so newBundleBytes() leaves out whatever the test adds or alters.
    m_newBytes = fixtureBundle(tree, 42, fixtureExecutable(m_script ? m_script(42) : QByteArray(), 'n', 5000));
    if (change)
        change(tree);
    QProcess zip;
    zip.setWorkingDirectory(source);
    // readAll() reads standard output, so merging brings zip's error messages into the failure
    // text below.
    zip.setProcessChannelMode(QProcess::MergedChannels);
    // Zipping "." from inside the source folder makes the entry names start at Mirelune.app. With
    // -y links are stored as links, not as copies of their targets. A relative `zipPath` would be
    // resolved against the source folder.
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("-y"),
                                      zipPath.isEmpty() ? package() : zipPath, QStringLiteral(".")});
    ASSERT_TRUE(zip.waitForFinished(60000)) << "zip did not finish";
    ASSERT_EQ(zip.exitCode(), 0) << zip.readAll().constData();
}

StandardLocations UpdateInstallerFixture::locations() const
{
    return StandardLocations(root(), root() + u"/data", root() + u"/Caches", root() + u"/config");
}

UpdateInstaller::InstallRequest UpdateInstallerFixture::request() const
{
    // Filled by position, so the order has to follow InstallRequest's fields. Build 42 is the one
    // writePackage gives the new bundle.
    return {package(),
            staging(),
            currentBundle(),
            QStringLiteral("app.mirelune.Mirelune"),
            UpdateRollbackLog(root() + u"/update-rollback.log"),
            UpdateChannel::rc,
            QStringLiteral("2.1.0"),
            42,
            QDateTime(QDate(2026, 12, 14), QTime(20, 30, 5, 250), Qt::UTC)};
}

UpdateInstaller::InstallServices UpdateInstallerFixture::services() const
{
    UpdateInstaller::InstallServices services;
    services.volumeIdentifier = [](const QString &) {
        return std::optional<QString>(QStringLiteral("VOLUME-A"));
    };
    // Points at the fixture's own member: the fixture has to outlive the services, and later
    // changes to `trust` reach them.
    services.trust = &trust;
    services.availableBytes = [](const QString &) { return std::optional<qint64>(qint64(1) << 40); };
    return services;
}

QStringList UpdateInstallerFixture::logLines() const
{
    QFile file(root() + u"/update-rollback.log");
    // A log that was never written reads like an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList UpdateInstallerFixture::logCategories() const
{
    QStringList categories;
    for (const QString &line : logLines()) {
        // The 10 is the length of " category=", so " category=launch-restored reason=x" yields
        // "launch-restored". Each line has to hold both fields in this order.
        const qsizetype start = line.indexOf(u" category=") + 10;
        categories.append(line.mid(start, line.indexOf(u" reason=") - start));
    }
    return categories;
}

QStringList UpdateInstallerFixture::backupNames() const
{
    // The pattern also matches what lies beside a backup under its name, so a backup with its
    // journal counts as two. QDir::System makes dangling links show up as well.
    return QDir(applications())
        .entryList({QStringLiteral("Mirelune.app.backup-*")}, QDir::AllEntries | QDir::Hidden | QDir::System,
                   QDir::Name);
}

bool UpdateInstallerFixture::starts(const QString &bundlePath)
{
    // The check returns an optional that holds a value only on failure.
    return !ExecutableCheckRun::run(bundlePath + u"/Contents/MacOS/Mirelune").has_value();
}

QMap<QString, QString> UpdateInstallerFixture::snapshot(const QString &folder)
{
    return bundleTreeSnapshot(folder);
}

// GoogleTest finds this overload by argument-dependent lookup when an EXPECT_EQ on two errors
// fails, so it has to stay in the namespace of UpdateInstallError.
void PrintTo(const UpdateInstallError &error, std::ostream *out)
{
    *out << error.typeAndCase().toStdString() << "(\"" << error.text.toStdString() << "\", \""
         << error.secondText.toStdString() << "\", " << error.required << ", " << error.available
         << ", guard " << int(error.guardError.kind) << " \"" << error.guardError.text.toStdString() << "\")";
}
