#pragma once

#include "AppAssociationKind.h"
#include "AppAssociationRelationship.h"
#include "CandidateEvidenceOrigin.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One read-only background item tied to an application (a login item, launch agent or daemon,
// helper tool or package receipt); the uninstaller shows it and never moves it. `identifier` is the
// item's own label, bundle identifier or name where it has one. Equal when every field is equal.
// Plain value, any thread.
struct AppAssociatedItem
{
    QString id;
    AppAssociationKind kind = AppAssociationKind::embeddedLoginItem;
    QString path;
    std::optional<QString> identifier;
    AppAssociationRelationship relationship = AppAssociationRelationship::insideApplication;
    bool isInsideApplicationBundle = false;
    CandidateEvidenceOrigin evidenceOrigin;
    QString associatedBundleIdentifier;
    std::optional<QDateTime> observedModifiedAt;

    bool operator==(const AppAssociatedItem &) const = default;
};
