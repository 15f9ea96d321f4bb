#pragma once

#include "FileTreeBuilder.h"

#include <QMap>
#include <QString>

// Builds a fake application bundle for the uninstaller's tests inside a FileTreeBuilder's tree:
// Contents/Info.plist (XML or binary), an executable in Contents/MacOS, frameworks with the internal
// links real frameworks have, a nested application, hidden files and a file without allocated
// blocks. Paths given to it are relative to the bundle. Every call fails the current test on error.
class FakeApplicationBuilder
{
public:
    // The bundle at `bundle`, relative to the tree's root (for example "Applications/Notes.app").
    FakeApplicationBuilder(FileTreeBuilder &tree, QString bundle);

    QString path() const;
    QString path(const QString &inside) const;

    // Contents/Info.plist holding these string entries.
    FakeApplicationBuilder &info(const QMap<QString, QString> &entries, bool binaryForm = false);
    // The common entries: identifier (left out when empty), name, version and build number.
    FakeApplicationBuilder &standardInfo(const QString &bundleIdentifier, const QString &name = {},
                                         bool binaryForm = false);
    // Contents/Info.plist with these exact bytes.
    FakeApplicationBuilder &rawInfo(const QByteArray &contents);
    // Contents/MacOS/<name> of `size` bytes, mode 0755.
    FakeApplicationBuilder &executable(const QString &name = QStringLiteral("Fixture"), qint64 size = 4096);
    // Contents/Frameworks/<name>.framework with Versions/A/<name> and Resources, and the links
    // Versions/Current -> A, <name> -> Versions/Current/<name>, Resources -> Versions/Current/Resources.
    FakeApplicationBuilder &framework(const QString &name, qint64 binarySize = 8192);
    // Contents/Library/LoginItems/<name>.app with its own Info.plist and executable.
    FakeApplicationBuilder &nestedApplication(const QString &name, const QString &bundleIdentifier);
    // A file of `size` bytes.
    FakeApplicationBuilder &file(const QString &inside, qint64 size);
    // A file whose size is `size` bytes but that holds no allocated block (never written).
    FakeApplicationBuilder &unallocatedFile(const QString &inside, qint64 size);

private:
    FileTreeBuilder &m_tree;
    QString m_bundle;
};
