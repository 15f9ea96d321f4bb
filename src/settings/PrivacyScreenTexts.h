#pragma once

#include "PrivacyClaim.h"

#include <QString>

// What assistive technology reads for one claim card of the privacy page. The value carries the
// fact and the way to check it whether or not the card is expanded. Pure; current locale, any thread.
namespace PrivacyScreenTexts {

// "隐私声明 " and the claim.
QString cardLabel(const PrivacyClaim &claim);
// "可验证事实：" and the fact, " 如何自行验证：" and the way to check it.
QString cardValue(const PrivacyClaim &claim);

} // namespace PrivacyScreenTexts
