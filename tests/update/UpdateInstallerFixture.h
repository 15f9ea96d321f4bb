#pragma once

#include "FileTreeBuilder.h"
#include "InjectedCodeTrustChecker.h"
#include "UpdateInstaller.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

// A fake installation for the installer's tests, all inside one temporary folder: the installed
// bundle "Applications/Mirelune.app" (build 41, its executable a script that exits 0 unless the
// test gives one of its own), an attempt folder below "Caches/Mirelune/Updates",
// the rollback log, and update packages made from a new bundle (build 42) by `zip -r -y`. The
// default services trust the new bundle through the double, put everything on one volume and
// report plenty of free space.
class UpdateInstallerFixture
{
public:
    // The script each bundle of a build runs; the bundles' executables add padding of their own.
    using ExecutableScript = std::function<QByteArray(qint64 build)>;

    explicit UpdateInstallerFixture(ExecutableScript script = {});

    QString root() const { return m_directory.path(); }
    QString applications() const { return root() + u"/Applications"; }
    QString currentBundle() const { return applications() + u"/Mirelune.app"; }
    QString staging() const { return m_staging; }
    QString package() const { return m_staging + u"/update-package.zip"; }
    QString newBundleSource() const { return root() + u"/source/Mirelune.app"; }
    // Bytes of the files in each bundle as the fixture wrote them.
    qint64 currentBundleBytes() const { return m_currentBytes; }
    qint64 newBundleBytes() const { return m_newBytes; }

    // Builds the new bundle (changed by `change` before zipping) and zips it into `zipPath`
    // (default: package()).
    void writePackage(const std::function<void(FileTreeBuilder &)> &change = {}, const QString &zipPath = {});

    // Folders below the fixture: the cache is "Caches", so the attempt folder lies in its staging root.
    StandardLocations locations() const;
    UpdateInstaller::InstallRequest request() const;
    UpdateInstaller::InstallServices services() const;
    InjectedCodeTrustChecker trust;

    // The rollback log's lines, and their categories in order.
    QStringList logLines() const;
    QStringList logCategories() const;
    // The names beside the installed bundle that begin with the backup prefix.
    QStringList backupNames() const;
    // Whether the bundle at `bundlePath` starts: its executable run in its check mode exits 0.
    static bool starts(const QString &bundlePath);

    // Every item below `folder` by relative path: its kind, permission bits and content digest
    // (files) or target (links); nothing for a missing folder.
    static QMap<QString, QString> snapshot(const QString &folder);

private:
    QTemporaryDir m_directory;
    ExecutableScript m_script;
    QString m_staging;
    qint64 m_currentBytes = 0;
    qint64 m_newBytes = 0;
};

// Case and payloads in failure messages.
void PrintTo(const UpdateInstallError &error, std::ostream *out);
