/*
 * Reads common properties from whichever item the variant holds.
 */
#include "UninstallEvidenceSource.h"

const CandidateEvidenceOrigin &UninstallEvidenceSource::evidenceOrigin() const
{
    // Compiles only while each alternative has this member; the reference lives no longer than the
    // source.
    return std::visit(
        [](const auto &value) -> const CandidateEvidenceOrigin & { return value.evidenceOrigin; }, item);
}

QString UninstallEvidenceSource::id() const
{
    if (const InstalledApplication *value = application())
        return u"application|" + value->id;
    if (const AppResidueCandidate *value = residue())
        return u"residue|" + value->id;
    return u"association|" + association()->id;
}
