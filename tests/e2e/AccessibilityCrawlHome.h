#pragma once

#include "TemporaryHome.h"

#include <QString>

// A home rich enough that a crawl of the application reaches every screen, set aside as a fixture that
// each start of the application copies afresh to the home's own path (the stored records name paths
// inside it): files in the cleanup places, two applications in ~/Applications (one with leftovers
// and a background item), large files and folders in ~/Downloads for the space analysis, two earlier
// space-change records of that folder, history records of a cleanup, an uninstall and an old summary,
// and one ignore rule of each kind. With the first-run guide never finished, the home holds nothing
// else: what it adds is the guide. Environment as TemporaryHome sets it; test thread.
class AccessibilityCrawlHome
{
public:
    // `sessionBusAddress`: the test's own bus.
    AccessibilityCrawlHome(const QString &sessionBusAddress, TemporaryHome::FirstRunGuide guide);

    AccessibilityCrawlHome(const AccessibilityCrawlHome &) = delete;
    AccessibilityCrawlHome &operator=(const AccessibilityCrawlHome &) = delete;

    // Where the application runs.
    QString home() const { return m_home.path(); }
    // The fixture the home is copied from at each start.
    QString fixture() const { return m_home.path() + u".fixture"; }

private:
    void fillHome();

    TemporaryHome m_home;
};
