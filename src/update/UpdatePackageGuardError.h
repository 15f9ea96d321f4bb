#pragma once

#include <QString>
#include <QtGlobal>

// Why the package guard refused a package, its extracted tree or the new bundle. Payloads are
// English diagnostics (entry names, paths, status numbers); the user's sentence is made from the
// value elsewhere. Compared with its payloads.
struct UpdatePackageGuardError
{
    enum class Kind
    {
        zipCorruptCentralDirectory,
        zipTooManyEntries,
        zipTotalTooLarge,
        zipEncryptedEntry,
        zipUnsupportedMethod,
        zipSymlinkEntry,
        zipPathEscape,
        zipLayoutUnexpected,
        walkFailed,
        walkSymlinkFound,
        walkTooManyFiles,
        walkTotalTooLarge,
        signatureInvalid,
        teamMismatch,
        buildMismatch,
        zipUnreadable,
        zipNoEndRecord,
        ticketMissing,
    };

    Kind kind = Kind::zipUnreadable;
    // Counts, sizes, the method number and the expected build.
    qint64 number = 0;
    // The detail text, entry name or path; teamMismatch: the expected team; buildMismatch: the
    // bundle's build text.
    QString text;
    // teamMismatch: the signer's team.
    QString secondText;

    bool operator==(const UpdatePackageGuardError &) const = default;

    static UpdatePackageGuardError withNumber(Kind kind, qint64 number) { return {kind, number, {}, {}}; }
    static UpdatePackageGuardError withText(Kind kind, QString text) { return {kind, 0, std::move(text), {}}; }
    static UpdatePackageGuardError plain(Kind kind) { return {kind, 0, {}, {}}; }
};
