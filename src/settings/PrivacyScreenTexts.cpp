/*
 * Joins a claim's already translated parts into the two strings spoken for its card.
 */
#include "PrivacyScreenTexts.h"

#include <QCoreApplication>

namespace PrivacyScreenTexts {

QString cardLabel(const PrivacyClaim &claim)
{
    return QCoreApplication::translate("PrivacyScreenTexts", "隐私声明 %1").arg(claim.claim);
}

QString cardValue(const PrivacyClaim &claim)
{
    // Passing both values to one arg() call fills the markers in a single pass, so a "%2" inside
    // the fact would stay as it is.
    return QCoreApplication::translate("PrivacyScreenTexts", "可验证事实：%1 如何自行验证：%2")
        .arg(claim.verifiableFact, claim.howToVerify);
}

} // namespace PrivacyScreenTexts
