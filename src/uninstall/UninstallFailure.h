#pragma once

#include <QString>

// One uninstall item whose last re-check or move failed, or that was held back: its path and the
// reason shown to the user. Plain value, any thread.
struct UninstallFailure
{
    QString path;
    QString reason;

    // The path, "|" and the reason.
    QString id() const { return path + u'|' + reason; }

    bool operator==(const UninstallFailure &) const = default;
};
