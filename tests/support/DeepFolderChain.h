#pragma once

#include <QString>

// A chain of folders named "d", each holding the next, deeper than a path can name (a level takes two
// characters of a path, so 2,048 levels reach the longest path): made and removed through
// descriptors one level at a time, never holding more than two open. The first `filledLevels`
// folders hold a file "f" of `fileBytes` bytes each. Removed with the object, before the temporary
// folder around it goes. Every step fails the current test on error.
class DeepFolderChain
{
public:
    // The first folder of the chain is made in `folder`, which exists.
    DeepFolderChain(QString folder, int levels, int filledLevels, qint64 fileBytes);
    ~DeepFolderChain();

    DeepFolderChain(const DeepFolderChain &) = delete;
    DeepFolderChain &operator=(const DeepFolderChain &) = delete;

private:
    void make(int filledLevels, qint64 fileBytes);

    QString m_folder;
    int m_levels;
};
