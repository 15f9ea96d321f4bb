#pragma once

#include "ApplicationSignatureState.h"
#include "CodeSignatureReading.h"
#include "ScanObservation.h"

#include <QString>

#include <optional>

// An application's code-signature verdict, its signer (the leaf certificate's summary) and its team
// identifier, mapped from what the signature calls answered. Plain value, any thread.
struct SignatureInformation
{
    ApplicationSignatureState state = ApplicationSignatureState::unavailable;
    std::optional<QString> signer;
    std::optional<QString> teamIdentifier;

    // The verdict for the bundle at `bundlePath`. Problems become issues on the bundle's inspection
    // `observation` (kind readFailure, completeness affected); an unsigned bundle is an answer, not
    // a problem. Without answers (signatures cannot be checked here) the verdict is `unavailable`
    // with no issue.
    static SignatureInformation from(const std::optional<StaticCodeAnswers> &answers,
                                     const QString &bundlePath, ScanObservation &observation);

    bool operator==(const SignatureInformation &) const = default;
};
