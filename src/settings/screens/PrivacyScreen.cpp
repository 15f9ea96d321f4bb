/*
 * Hands the privacy claims to QML as a list of maps, joining each claim's own fields with the
 * label and value composed for assistive technology. The list is built anew on each read.
 */
#include "PrivacyScreen.h"

#include "PrivacyDisclosure.h"
#include "PrivacyScreenTexts.h"

#include <QJSEngine>
#include <QVariantMap>

PrivacyScreen *PrivacyScreen::create(QQmlEngine *, QJSEngine *)
{
    // One instance serves all calls; C++ ownership stops the QML engine from deleting it while the
    // static pointer still refers to it.
    static PrivacyScreen *screen = new PrivacyScreen;
    QJSEngine::setObjectOwnership(screen, QJSEngine::CppOwnership);
    return screen;
}

QVariantList PrivacyScreen::claims() const
{
    QVariantList rows;
    for (const PrivacyClaim &claim : PrivacyDisclosure::claims())
        rows << QVariantMap{{QStringLiteral("id"), claim.id},
                            {QStringLiteral("claim"), claim.claim},
                            {QStringLiteral("verifiableFact"), claim.verifiableFact},
                            {QStringLiteral("howToVerify"), claim.howToVerify},
                            {QStringLiteral("accessibleLabel"), PrivacyScreenTexts::cardLabel(claim)},
                            {QStringLiteral("accessibleValue"), PrivacyScreenTexts::cardValue(claim)}};
    return rows;
}
