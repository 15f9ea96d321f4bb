#pragma once

#include "StandardLocations.h"

#include <QByteArray>
#include <QHash>
#include <QTemporaryDir>

#include <optional>

// A fresh home folder for one test: HOME and the XDG data, cache, config and runtime folders point
// into a temporary directory until the object is destroyed, when the previous values come back.
class TemporaryHome
{
public:
    TemporaryHome();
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
