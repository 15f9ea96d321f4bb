#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What the static code-signature calls of a platform with code signing answer for one application
// bundle, in the order they are made: creating the static code object, checking its validity, and
// copying its signing information. The uninstaller maps these answers to a signature verdict.
struct StaticCodeAnswers
{
    // The signing information when it came back as a dictionary with string keys.
    struct Information
    {
        // Its team-identifier entry, when that is a string.
        std::optional<QString> teamIdentifier;
        // The subject summary of the first certificate of its certificate list, when the list has
        // one and the system gives a summary.
        std::optional<QString> firstCertificateSummary;

        bool operator==(const Information &) const = default;
    };

    // 0 when the static code object was created.
    qint64 creationStatus = 0;
    // 0: valid; unsignedStatus: not signed at all; anything else: a signature problem.
    qint64 validityStatus = 0;
    // The status of copying the signing information (0 when it was copied).
    qint64 informationStatus = 0;
    std::optional<Information> information;

    // The validity answer for code that is not signed at all.
    static constexpr qint64 unsignedStatus = -67062;
    // The error domain of these statuses.
    static QString statusDomain() { return QStringLiteral("NSOSStatusErrorDomain"); }

    bool operator==(const StaticCodeAnswers &) const = default;
};

// Reads an installed application's code signature. Implementations are thread-safe: several bundle
// inspections of one scan call it at once.
class CodeSignatureReading
{
public:
    virtual ~CodeSignatureReading() = default;

    // The answers for the bundle at `bundlePath`, or nothing when code signatures cannot be checked
    // on this system at all.
    virtual std::optional<StaticCodeAnswers> read(const QString &bundlePath) const = 0;
};
