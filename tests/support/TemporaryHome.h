#pragma once

#include "StandardLocations.h"

#include <QByteArray>
#include <QHash>
#include <QTemporaryDir>

#include <optional>

// A fresh home folder for one test: HOME and the XDG data, cache, config and runtime folders point
// into a temporary directory until the object is destroyed, when the previous values come back.
// The session bus address points at nothing (or at the test's own bus), so that no test reaches the
// desktop's session services, its notification server above all.
class TemporaryHome
{
public:
    // `sessionBusAddress`: the test's own bus; none points the session bus at nothing.
    explicit TemporaryHome(const QString &sessionBusAddress = {});
    ~TemporaryHome();

    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    QString path() const { return m_directory.path() + u"/home"; }
    // The live locations as the application sees them with this home.
    StandardLocations locations() const { return StandardLocations::live(); }

private:
    QTemporaryDir m_directory;
    QHash<QByteArray, std::optional<QByteArray>> m_previous;
};
