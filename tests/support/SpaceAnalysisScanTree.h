#pragma once

#include "FileTreeBuilder.h"
#include "SpaceAnalysisScope.h"

#include <QByteArray>
#include "TestTemporaryFolder.h"

// A temporary folder tree for the space-analysis scanner's tests, which an ordinary user may enter
// (UnprivilegedCall), with the scopes, odd files and measurements those tests need. Every call fails
// the current test on error.
class SpaceAnalysisScanTree
{
public:
    SpaceAnalysisScanTree();
    // Removes the files made by fileNamed(), which the temporary folder cannot remove by name.
    ~SpaceAnalysisScanTree();

    FileTreeBuilder &files() { return m_files; }
    QString path(const QString &relative) const { return m_files.path(relative); }

    // The folder as a scope, named after its last component unless a name is given.
    SpaceAnalysisScope scope(const QString &relative, const QString &displayName = {}) const;

    // A file of `size` bytes holding data only in its last 4 KiB.
    void sparseFile(const QString &relative, qint64 size);
    void fifo(const QString &relative);
    // A file whose name is given as the file system's bytes, in an existing folder.
    void fileNamed(const QString &folder, const QByteArray &name, const QByteArray &contents);

    // Blocks × 512 of the item, links not followed.
    qint64 allocated(const QString &relative) const;
    // "device:inode" of the item.
    QString linkKey(const QString &relative) const;

private:
    TestTemporaryFolder m_dir;
    FileTreeBuilder m_files;
    QList<QByteArray> m_namedFiles;
};
