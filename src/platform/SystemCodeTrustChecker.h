#pragma once

#include "CodeTrustChecking.h"

// Code trust on this system, which has no code signing: the generic checks are made in full (the
// identifier as expected, the named executable a regular file with its owner execute bit, no setuid
// or setgid file and nothing world-writable anywhere in the bundle, and last the executable run once
// in its check mode, which must exit 0), and signatures and tickets do not apply. Authenticity
// rests on the package digest checked against the signed manifest earlier in the same update.
// Stateless.
class SystemCodeTrustChecker : public CodeTrustChecking
{
public:
    std::optional<QString> genericRefusal(const QString &bundlePath, const QString &expectedBundleIdentifier) const override;

    bool signatureApplies() const override { return false; }
    bool ticketApplies() const override { return false; }

    // Never called while signatures do not apply; each answers a failure.
    qint32 createStaticCode(const QString &) const override { return notApplicable; }
    qint32 createRequirement(const QString &) const override { return notApplicable; }
    qint32 checkValidity(const QString &, const QString &) const override { return notApplicable; }
    SigningInformation copySigningInformation(const QString &) const override { return {notApplicable, false, {}}; }

private:
    static constexpr qint32 notApplicable = -1;
};
