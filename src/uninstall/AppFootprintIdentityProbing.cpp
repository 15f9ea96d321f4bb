/*
 * Supplies the live probe maker, which reads the disk on each call.
 */
#include "AppFootprintIdentityProbing.h"

AppFootprintIdentityProbing AppFootprintIdentityProbing::live()
{
    return {[](const InstalledApplication &application) {
        return AppFootprintIdentityProbe(application.path, application.bundleIdentifier);
    }};
}
