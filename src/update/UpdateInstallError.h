#pragma once

#include "StoredWords.h"
#include "UpdatePackageGuardError.h"

#include <QString>
#include <QtGlobal>

// Why the installer refused or could not finish an update, one case per failure; exactly one is
// returned per failed step. Payloads are English diagnostics (system error texts, volume ids, byte
// counts, the guard's own refusal); the user's sentence is made from the value elsewhere. Plain
// value, any thread; compared with its case and payloads.
struct UpdateInstallError
{
    enum class Kind
    {
        stagingCreateFailed,
        guardFailed,
        extractionFailed,
        boundaryViolation,
        journalWriteFailed,
        journalWriteFailedRestored,
        volumeUnidentifiable,
        crossVolumeRefused,
        peakSpaceInsufficient,
        backupFailed,
        replaceFailed,
        restoreFailed,
        stagingRootUnavailable,
        packageMissing,
        currentBundleMissing,
    };

    Kind kind = Kind::packageMissing;
    // The detail text of every case that carries one; volumeUnidentifiable: the side ("staging" or
    // "target"); crossVolumeRefused: the staging folder's volume id.
    QString text;
    // crossVolumeRefused: the installed bundle's volume id.
    QString secondText;
    // peakSpaceInsufficient: bytes needed and bytes free (0 when no figure is available).
    qint64 required = 0;
    qint64 available = 0;
    // guardFailed: the package guard's refusal, unchanged.
    UpdatePackageGuardError guardError;

    bool operator==(const UpdateInstallError &) const = default;

    static UpdateInstallError withText(Kind kind, QString text)
    {
        return {kind, std::move(text), {}, 0, 0, {}};
    }
    static UpdateInstallError plain(Kind kind) { return {kind, {}, {}, 0, 0, {}}; }
    static UpdateInstallError guardFailed(UpdatePackageGuardError error)
    {
        return {Kind::guardFailed, {}, {}, 0, 0, std::move(error)};
    }
    static UpdateInstallError volumeUnidentifiable(QString side)
    {
        return {Kind::volumeUnidentifiable, std::move(side), {}, 0, 0, {}};
    }
    static UpdateInstallError crossVolumeRefused(QString staging, QString target)
    {
        return {Kind::crossVolumeRefused, std::move(staging), std::move(target), 0, 0, {}};
    }
    static UpdateInstallError peakSpaceInsufficient(qint64 required, qint64 available)
    {
        return {Kind::peakSpaceInsufficient, {}, {}, required, available, {}};
    }

    // The generic text of a value that is turned into text without its detail: the type and the
    // case ("UpdateInstallError.journalWriteFailed").
    QString typeAndCase() const { return QStringLiteral("UpdateInstallError.") + storedForm(kind); }
};

template <> struct StoredWords<UpdateInstallError::Kind>
{
    using K = UpdateInstallError::Kind;
    static constexpr StoredWord<K> table[]{
        {K::stagingCreateFailed, u"stagingCreateFailed"},
        {K::guardFailed, u"guardFailed"},
        {K::extractionFailed, u"extractionFailed"},
        {K::boundaryViolation, u"boundaryViolation"},
        {K::journalWriteFailed, u"journalWriteFailed"},
        {K::journalWriteFailedRestored, u"journalWriteFailedRestored"},
        {K::volumeUnidentifiable, u"volumeUnidentifiable"},
        {K::crossVolumeRefused, u"crossVolumeRefused"},
        {K::peakSpaceInsufficient, u"peakSpaceInsufficient"},
        {K::backupFailed, u"backupFailed"},
        {K::replaceFailed, u"replaceFailed"},
        {K::restoreFailed, u"restoreFailed"},
        {K::stagingRootUnavailable, u"stagingRootUnavailable"},
        {K::packageMissing, u"packageMissing"},
        {K::currentBundleMissing, u"currentBundleMissing"},
    };
};
