#pragma once

#include "CodeTrustChecking.h"

// Code trust for tests: every answer is a field; the requirement text handed over is kept.
class InjectedCodeTrustChecker : public CodeTrustChecking
{
public:
    std::optional<QString> refusal;
    bool signatures = true;
    bool tickets = true;
    qint32 staticCodeStatus = 0;
    qint32 requirementStatus = 0;
    qint32 validityStatus = 0;
    SigningInformation signingInformation{0, true, QStringLiteral("TEAM000042")};
    // The requirement text handed to the last two calls.
    mutable QString requirementSeen;

    std::optional<QString> genericRefusal(const QString &, const QString &) const override { return refusal; }
    bool signatureApplies() const override { return signatures; }
    bool ticketApplies() const override { return tickets; }
    qint32 createStaticCode(const QString &) const override { return staticCodeStatus; }
    qint32 createRequirement(const QString &requirement) const override
    {
        requirementSeen = requirement;
        return requirementStatus;
    }
    qint32 checkValidity(const QString &, const QString &) const override { return validityStatus; }
    SigningInformation copySigningInformation(const QString &) const override { return signingInformation; }
};
