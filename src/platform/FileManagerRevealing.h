#pragma once

#include <QString>

// Asks the desktop's file manager to show one file selected in its folder. The candidate inspector
// uses it only after it has checked that the path still names the scanned file. The request is
// handed over and not awaited: whether the file manager shows it is left to the desktop. Confined to
// the UI thread.
class FileManagerRevealing
{
public:
    virtual ~FileManagerRevealing() = default;

    virtual void reveal(const QString &filePath) = 0;
};
