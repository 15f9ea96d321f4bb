#pragma once

#include "StandardLocations.h"
#include "TestTemporaryFolder.h"

#include <QByteArray>
#include <QHash>

#include <optional>

// A fresh home folder for one test: HOME and the XDG data, cache, config and runtime folders point
// into a temporary directory until the object is destroyed, when the previous values come back.
// The session bus address points at nothing (or at the test's own bus), so that no test reaches the
// desktop's session services, its notification server above all.
//
// Its folder is a TestTemporaryFolder, so that the pictures of both Qt Quick backends show the same
// paths.
//
// The user defaults in the new home record the first-run guide as finished, so that an application
// started over it opens straight onto its main window; the guide's own tests ask for a home where it
// was never finished.
class TemporaryHome
{
public:
    enum class FirstRunGuide
    {
        finished,
        neverFinished
    };

    // `sessionBusAddress`: the test's own bus; none points the session bus at nothing.
    explicit TemporaryHome(const QString &sessionBusAddress = {},
                           FirstRunGuide guide = FirstRunGuide::finished);
    explicit TemporaryHome(FirstRunGuide guide) : TemporaryHome(QString(), guide) {}
    ~TemporaryHome();

    TemporaryHome(const TemporaryHome &) = delete;
    TemporaryHome &operator=(const TemporaryHome &) = delete;

    QString path() const { return m_directory.path() + u"/home"; }
    // The live locations as the application sees them with this home.
    StandardLocations locations() const { return StandardLocations::live(); }

private:
    TestTemporaryFolder m_directory;
    QHash<QByteArray, std::optional<QByteArray>> m_previous;
};
