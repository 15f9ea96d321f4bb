#pragma once

#include "AppAssociatedItem.h"
#include "AppResidueCandidate.h"
#include "CandidateEvidenceOrigin.h"
#include "InstalledApplication.h"

#include <QString>

#include <variant>

// The uninstaller item whose evidence is shown: the application bundle, one leftover or one
// read-only background item. Equal by kind and item. Plain value, any thread.
struct UninstallEvidenceSource
{
    std::variant<InstalledApplication, AppResidueCandidate, AppAssociatedItem> item;

    const InstalledApplication *application() const { return std::get_if<InstalledApplication>(&item); }
    const AppResidueCandidate *residue() const { return std::get_if<AppResidueCandidate>(&item); }
    const AppAssociatedItem *association() const { return std::get_if<AppAssociatedItem>(&item); }

    // Where the item was found: the origin the scanner stamped on it.
    const CandidateEvidenceOrigin &evidenceOrigin() const;
    // "application|", "residue|" or "association|" followed by the item's own id, so that items of
    // different kinds with equal ids stay apart.
    QString id() const;

    bool operator==(const UninstallEvidenceSource &) const = default;
};
