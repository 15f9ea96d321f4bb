#pragma once

#include "PrivacyClaim.h"

#include <QList>

// The five privacy claims the application makes about itself, in the order the privacy page shows
// them. Built on first use, with the texts of the locale then in force, and kept for the life of
// the process; the first use may come from any thread, also from several at once.
namespace PrivacyDisclosure {

// "no-upload", "read-only-scan", "trash-only", "local-storage", "no-telemetry". The two facts about
// network use name the one host the updater accepts.
const QList<PrivacyClaim> &claims();

} // namespace PrivacyDisclosure
