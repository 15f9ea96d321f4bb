#pragma once

#include "HealthEvidenceCard.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Every text of one evidence card of the dashboard, built from the card as the health model made it.
// A basis may mark words as strong with "**…**"; the card shows them in bold and never shows the
// asterisks, and every other character is shown as it stands. Pure; any thread.
namespace SystemHealthEvidenceCardTexts {

// The basis as styled text: everything escaped, the marked words in <b>…</b>.
QString basisMarkup(const QString &basis);
// The basis without its marks, as it is read aloud.
QString plainBasis(const QString &basis);
// The card's spoken value: measured value, basis, duration, update time (abbreviated date and time
// with seconds), action, what it can and cannot solve, and its target.
QString accessibilityValue(const HealthEvidenceCard &card);

// The card as SystemHealthEvidenceCardView takes it: "id", "category", "symbol", "value",
// "basisMarkup", "duration", "updatedTime" (time with seconds), "actionLine", "canSolveLine",
// "cannotSolveLine", "targetLine", "accessibleName" and "accessibleValue".
QVariantMap toVariantMap(const HealthEvidenceCard &card);
QVariantList toVariantList(const QList<HealthEvidenceCard> &cards);

} // namespace SystemHealthEvidenceCardTexts
