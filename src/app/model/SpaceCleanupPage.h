#pragma once

#include <QList>
#include <QString>

#include <optional>

// The two pages of the cleanup section.
enum class SpaceCleanupPage { cleanableItems, spaceAnalysis };

namespace SpaceCleanupPages {

const QList<SpaceCleanupPage> &all();
QString storedForm(SpaceCleanupPage page);
// Exactly one of the two stored forms; anything else gives nothing.
std::optional<SpaceCleanupPage> fromStoredForm(const QString &text);
QString title(SpaceCleanupPage page);

} // namespace SpaceCleanupPages
