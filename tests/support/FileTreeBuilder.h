#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <sys/types.h>

// Builds a small file tree for one test under a root folder. Paths are relative to the root; parent
// folders are created as needed. Every call fails the current test on error.
class FileTreeBuilder
{
public:
    explicit FileTreeBuilder(QString root);

    QString root() const { return m_root; }
    QString path(const QString &relative) const;

    FileTreeBuilder &directory(const QString &relative);
    FileTreeBuilder &file(const QString &relative, const QByteArray &contents = {});
    // A file of `size` bytes, written as data (not sparse).
    FileTreeBuilder &fileOfSize(const QString &relative, qint64 size);
    // A file of `size` bytes whose blocks are reserved on disk without being written
    // (posix_fallocate): it occupies its size, as a sparse file would not, and takes no time to write.
    FileTreeBuilder &allocatedFile(const QString &relative, qint64 size);
    FileTreeBuilder &symlink(const QString &relative, const QString &target);
    // A socket file that nothing listens on (bound, then closed), as a process that died leaves it.
    FileTreeBuilder &socket(const QString &relative);
    FileTreeBuilder &hardLink(const QString &relative, const QString &existingRelative);
    FileTreeBuilder &mode(const QString &relative, mode_t mode);
    FileTreeBuilder &modified(const QString &relative, const QDateTime &time);

private:
    void makeParent(const QString &absolute);
    QString m_root;
};
