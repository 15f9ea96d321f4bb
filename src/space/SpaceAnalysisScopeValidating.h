#pragma once

#include "SpaceAnalysisScope.h"
#include "SpaceAnalysisScopeCandidate.h"
#include "SpaceAnalysisScopeRejection.h"

#include <QList>

#include <expected>

// The accepted scope, or why the candidate was refused.
using SpaceAnalysisScopeValidationResult = std::expected<SpaceAnalysisScope, SpaceAnalysisScopeRejection>;

// How the scope list reaches the validator: judges one candidate against the scopes chosen so far
// (in their list order). Synchronous, never fails; callable from any thread.
class SpaceAnalysisScopeValidating
{
public:
    virtual ~SpaceAnalysisScopeValidating() = default;
    virtual SpaceAnalysisScopeValidationResult validate(const SpaceAnalysisScopeCandidate &candidate,
                                                        const QList<SpaceAnalysisScope> &existingScopes) const = 0;
};
