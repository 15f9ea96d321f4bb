#pragma once

#include "AppAssociatedItem.h"
#include "AppResidueCandidate.h"

#include <QString>
#include <QVariantMap>

// What the leftover and background-item rows show, ready for QML: names, symbols, the formatted
// size, the placement badge and every accessibility label. Pure; any thread; translated for the
// current locale.
namespace UninstallItemRowText {

QString residueSymbol(AppResidueKind kind);
QString associationSymbol(AppAssociationKind kind);

// The `residue` of a ResidueRow: kindName, symbol, matchReason, path, sizeText, tickLabel and
// evidenceLabel.
QVariantMap residueRow(const AppResidueCandidate &residue);
// The `item` of an AssociationRow: kindName, symbol, placement, placementTone, relationship, path
// and evidenceLabel.
QVariantMap associationRow(const AppAssociatedItem &item);

} // namespace UninstallItemRowText
