#pragma once

#include <QString>
#include <QtGlobal>

#include <variant>

// Why a fetched manifest was refused, in the order the reader checks (the first failed check
// decides). Carries an English diagnostic payload, never user text. Plain value.
struct UpdateManifestError
{
    enum class Kind
    {
        manifestTooLarge,     // payload: the document's byte count
        duplicateTopLevelKey, // payload: the first top-level key met a second time
        notJSON,
        fieldSetMismatch,
        fieldTypeMismatch, // payload: the one name of every typed-decoding failure
        unsupportedSchema, // payload: the schema version found
        unknownChannel,    // payload: the channel text found
        emptyVersion,
        malformedSHA256,
        negativePackageBytes,
        malformedSignature,
    };

    // The payload of fieldTypeMismatch: which member failed and why stays out of it.
    static QString decodingErrorName() { return QStringLiteral("DecodingError"); }

    Kind kind = Kind::notJSON;
    std::variant<std::monostate, qint64, QString> payload;

    bool operator==(const UpdateManifestError &) const = default;
};
