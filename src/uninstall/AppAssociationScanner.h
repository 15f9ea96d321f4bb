#pragma once

#include "AppAssociationScanning.h"
#include "AssociationLocation.h"
#include "Clock.h"
#include "SerialExecutor.h"
#include "StandardLocations.h"

#include <QList>
#include <QString>

// Finds the read-only background items of one application at six locations, searched and reported
// in this order: the login items embedded in the application ("Contents/Library/LoginItems"), the
// launch-item folders (the user's and the system's launch agents, the system's launch daemons), the
// privileged helper tools and the package receipts (AssociationLocationSearch). One coverage record
// per location; an item reached twice is reported once, as the first location found it; items come
// grouped by kind and then by path, both in the localized standard order. With analysis disabled
// every record says so and nothing is read; without a safe bundle identifier every record is skipped
// and nothing is read. Only reads. A serialised worker: one scan at a time; callers await the future.
// Cancelling the token is seen before and after each location's search.
class AppAssociationScanner final : public AppAssociationScanning
{
public:
    // The standard locations: the user's "Library/LaunchAgents", then the system's launch agents and
    // launch daemons, its helper tools and its receipts.
    explicit AppAssociationScanner(const StandardLocations &locations = StandardLocations::live(),
                                   Clock clock = systemClock());
    AppAssociationScanner(QList<AssociationLocation> launchItemLocations, QString privilegedHelperRoot,
                          QString receiptRoot, Clock clock = systemClock());
    ~AppAssociationScanner() override;

    QFuture<AppAssociationReport> scan(InstalledApplication application, bool enabled,
                                       CancellationToken cancellation) override;

private:
    AppAssociationReport run(const InstalledApplication &application, bool enabled,
                             const CancellationToken &cancellation) const;

    QList<AssociationLocation> m_launchItemLocations;
    QString m_privilegedHelperRoot;
    QString m_receiptRoot;
    Clock m_clock;
    SerialExecutor m_executor;
};
