#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The code-trust checks of a downloaded application bundle. Mirrors the four signing-service calls
// (each answers a 32-bit status, 0 for success), says whether signatures and stapled tickets apply
// on this system at all, and adds the generic checks a system without code signing can still make.
// The update's package guard keeps the texts, the order and the team comparison. Any thread.
class CodeTrustChecking
{
public:
    struct SigningInformation
    {
        qint32 status = 0;
        // False when the call gave no dictionary back.
        bool present = true;
        std::optional<QString> teamIdentifier;
    };

    virtual ~CodeTrustChecking() = default;

    // An English detail when the bundle at `bundlePath` fails a generic check; nothing when it passes.
    virtual std::optional<QString> genericRefusal(const QString &bundlePath, const QString &expectedBundleIdentifier) const = 0;

    virtual bool signatureApplies() const = 0;
    virtual bool ticketApplies() const = 0;

    virtual qint32 createStaticCode(const QString &bundlePath) const = 0;
    virtual qint32 createRequirement(const QString &requirement) const = 0;
    virtual qint32 checkValidity(const QString &bundlePath, const QString &requirement) const = 0;
    virtual SigningInformation copySigningInformation(const QString &bundlePath) const = 0;
};
