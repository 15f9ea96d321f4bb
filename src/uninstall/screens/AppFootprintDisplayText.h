#pragma once

#include "AppFootprintCoverageGap.h"
#include "AppFootprintIdentityChangeDetail.h"
#include "AppFootprintSumItem.h"
#include "AppFootprintTier.h"

#include <QString>

// The Chinese names the footprint panel gives the footprint engine's value types, each looked up in
// the translation table: a tier's row title (shorter than its stored name for the last tier), a
// de-duplication cause, a coverage gap's kind and what changed in an application's identity. Pure;
// any thread.
namespace AppFootprintDisplayText {

QString rowTitle(AppFootprintTier tier);
QString dedupText(AppFootprintDedupExclusion::Cause cause);
QString gapKindText(AppFootprintCoverageGap::Kind kind);
// A change of the modification seconds or nanoseconds reads the same.
QString identityChangeText(AppFootprintIdentityChangeDetail detail);

} // namespace AppFootprintDisplayText
