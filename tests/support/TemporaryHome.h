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
//
// Under the check that every screen draws the same on both Qt Quick backends (MIRELUNE_TEST_PICTURE_DIR
// set), the two runs of a program must show the same paths: there homes are numbered in the order the
// program makes them, inside the temporary folder the check gives each run afresh, not named at
// random.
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

    QString path() const { return m_root + u"/home"; }
    // The live locations as the application sees them with this home.
    StandardLocations locations() const { return StandardLocations::live(); }

private:
    std::optional<QTemporaryDir> m_directory;
    QString m_root;
    QHash<QByteArray, std::optional<QByteArray>> m_previous;
};
