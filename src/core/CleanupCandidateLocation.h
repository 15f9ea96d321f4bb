#pragma once

#include "CandidateEvidenceOrigin.h"
#include "CleanupRisk.h"

#include <QSharedData>
#include <QString>

// What every candidate of one scanned location has in common: the location's identifier and root
// folder, the risk of its files and the evidence origin the scan stamped on them. A scan makes one
// per location and its candidates share it; a candidate changed on its own gets a copy of its own.
// Plain value, any thread.
struct CleanupCandidateLocation : QSharedData
{
    QString locationID;
    QString rootPath;
    CleanupRisk risk = CleanupRisk::safe;
    CandidateEvidenceOrigin evidenceOrigin;

    bool operator==(const CleanupCandidateLocation &other) const
    {
        return locationID == other.locationID && rootPath == other.rootPath && risk == other.risk &&
               evidenceOrigin == other.evidenceOrigin;
    }
};
