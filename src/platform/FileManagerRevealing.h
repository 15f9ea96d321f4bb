#pragma once

#include <QString>

#include <functional>

// Asks the desktop's file manager to show one file selected in its folder. The candidate inspector
// uses it only after it has checked that the path still names the scanned file. The request is
// handed over without waiting; when nothing on the desktop took it, `onFailure` is called later, on
// the UI thread, with the system's description of why, so that the screen can say so. Confined to
// the UI thread.
class FileManagerRevealing
{
public:
    using FailureHandler = std::function<void(const QString &description)>;

    virtual ~FileManagerRevealing() = default;

    virtual void reveal(const QString &filePath, FailureHandler onFailure) = 0;
};
