/*
 * Starts from the live services and replaces the bundle, transport, signer key and locations;
 * whatever else live() sets stays as it is.
 */
#include "UpdateJourneyServices.h"

#include "SystemHttpsTransport.h"

UpdateFlowServices updateJourneyServices(const QString &bundlePath, quint16 proxyPort,
                                         const QByteArray &authorityPem, const QByteArray &signerKeyRaw)
{
    UpdateFlowServices services = UpdateFlowServices::live();
    services.bundle = ApplicationBundle::atPath(bundlePath);
    SystemHttpsTransport::Options options;
    options.trustedRootsPem = QList<QByteArray>{authorityPem};
    // The host is fixed to loopback, so the port is all that runJourneyDriver has to hand to the
    // driver.
    options.proxy = SystemHttpsTransport::Proxy{QStringLiteral("127.0.0.1"), proxyPort};
    services.transport = std::make_shared<SystemHttpsTransport>(options);
    services.signerPublicKeyRaw = signerKeyRaw;
    services.locations = StandardLocations::live();
    return services;
}
