#pragma once

#include "UpdateFlowServices.h"

#include <QByteArray>
#include <QString>

// The update flow's services of an update journey: the installed bundle at `bundlePath`, the live
// HTTPS transport tunnelled through the local test server at `proxyPort` and trusting only the
// test authority, the test signer's key, and otherwise the live services (the os-release version,
// the folders of the current home, this system's installer services). Shared by the journey tests
// and the driver that relaunches.
UpdateFlowServices updateJourneyServices(const QString &bundlePath, quint16 proxyPort,
                                         const QByteArray &authorityPem, const QByteArray &signerKeyRaw);
