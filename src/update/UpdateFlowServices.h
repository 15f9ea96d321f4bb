#pragma once

#include "ApplicationBundle.h"
#include "Clock.h"
#include "StandardLocations.h"
#include "UpdateInstaller.h"

#include <QByteArray>
#include <QString>

#include <memory>

class HttpsTransporting;

// What the update flow works with besides its relauncher and log: the installed bundle it updates
// and reads its release information from, the network transport, the key that must have signed a
// manifest, the system version a manifest's minimum is compared with, the folders the attempt
// folder goes below, the installer's services and the clock that stamps log lines. Each defaults to
// the live one. Plain value; built on the UI thread.
struct UpdateFlowServices
{
    ApplicationBundle bundle = ApplicationBundle::main();
    // The live HTTPS transport, made at the first fetch, when none is given.
    std::shared_ptr<HttpsTransporting> transport;
    QByteArray signerPublicKeyRaw;
    QString systemVersion;
    StandardLocations locations = StandardLocations::live();
    UpdateInstaller::InstallServices install;
    Clock clock = systemClock();

    // The live services over `bundle` (the one this process resolved at start), the compiled-in
    // signer key and the os-release version.
    static UpdateFlowServices live(const ApplicationBundle &bundle);
    // The same over this process's bundle as its executable's path names it now.
    static UpdateFlowServices live() { return live(ApplicationBundle::main()); }
};
