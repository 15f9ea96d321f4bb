/*
 * Decides whether a new bundle is the expected build from the expected signer, and answers which
 * volume a path lies on. The build number is compared first, then a trust checker passed in by the
 * caller gives its general verdict, its signature steps and its word on whether a ticket is
 * required; the first failure is returned. One descriptor of the bundle folder serves both the
 * Info.plist read and the ticket test, while the checker is given the path. The shorter overloads
 * supply the system's own implementations.
 */
#include "UpdatePackageGuard.h"

#include "BundleInfoReader.h"
#include "CodeTrustChecking.h"
#include "SystemCodeTrustChecker.h"
#include "SystemVolumeIdentifier.h"
#include "UniqueFileDescriptor.h"

#include <QVariantMap>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using GuardTrustErrorKind = UpdatePackageGuardError::Kind;

// O_NOFOLLOW covers the last path component only: a link standing in for the bundle or its
// Contents folder makes the open fail, while links higher up are still followed.
constexpr int trustGuardFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// `call` brings its own separator: u"SecRequirementCreateWithString: " and -1 give
// "SecRequirementCreateWithString: -1".
UpdatePackageGuardError trustGuardSignatureInvalid(QStringView call, qint32 status)
{
    return UpdatePackageGuardError::withText(GuardTrustErrorKind::signatureInvalid, call + QString::number(status));
}

// A stapled ticket: longer than 512 bytes, beginning with 0x30 or with "s8ch".
bool trustGuardTicketAccepted(int bundle)
{
    const UniqueFileDescriptor contents(::openat(bundle, "Contents", trustGuardFolderFlags));
    if (!contents.isValid())
        return false;
    // O_NONBLOCK keeps the open from waiting for a writer if the name belongs to a FIFO; the file
    // type test below then turns it away.
    const UniqueFileDescriptor ticket(::openat(contents.get(), "CodeResources", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!ticket.isValid() || ::fstat(ticket.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 512)
        return false;
    char start[4] = {};
    // A short read counts as a refusal, so the comparison below works on four bytes that were
    // really read.
    if (::pread(ticket.get(), start, sizeof start, 0) != ssize_t(sizeof start))
        return false;
    // The view is given its length because `start` has no terminating zero.
    return start[0] == 0x30 || QByteArrayView(start, 4) == "s8ch";
}

} // namespace

namespace UpdatePackageGuard {

Result<void> verifyCodeTrust(const QString &appPath, const QString &expectedTeamID, const QString &expectedBundleID,
                             qint64 expectedBuild, const CodeTrustChecking &trust)
{
    const UniqueFileDescriptor bundle(::open(appPath.toLocal8Bit().constData(), trustGuardFolderFlags));
    // A folder that cannot be opened is turned into a read failure, so both cases end in the same
    // "Info.plist unreadable" refusal.
    const auto info = bundle.isValid() ? BundleInfoReader::read(bundle.get())
                                       : std::expected<QVariant, BundleInfoReader::Failure>(std::unexpected(BundleInfoReader::Failure{}));
    if (!info || info->typeId() != QMetaType::QVariantMap)
        return std::unexpected(UpdatePackageGuardError::withText(GuardTrustErrorKind::signatureInvalid, QStringLiteral("Info.plist unreadable")));

    const QVariant version = info->toMap().value(QStringLiteral("CFBundleVersion"));
    // An absent key yields an invalid QVariant, so it lands here together with a value stored as a
    // number or another type.
    if (version.typeId() != QMetaType::QString)
        return std::unexpected(UpdatePackageGuardError{GuardTrustErrorKind::buildMismatch, expectedBuild, QStringLiteral("(missing)"), {}});
    // Compared as text, not as numbers: for build 42 only "42" passes, while "042" and "42.0" are
    // refused.
    if (version.toString() != QString::number(expectedBuild))
        return std::unexpected(UpdatePackageGuardError{GuardTrustErrorKind::buildMismatch, expectedBuild, version.toString(), {}});

    // Asked whether or not signatures apply, so a checker without signature support can still
    // refuse the bundle here.
    if (const std::optional<QString> refusal = trust.genericRefusal(appPath, expectedBundleID))
        return std::unexpected(UpdatePackageGuardError::withText(GuardTrustErrorKind::signatureInvalid, *refusal));

    if (trust.signatureApplies()) {
        if (const qint32 status = trust.createStaticCode(appPath); status != 0)
            return std::unexpected(trustGuardSignatureInvalid(u"SecStaticCodeCreateWithPath: ", status));
        // Ties the signature to an Apple anchor, to the team in the leaf certificate's
        // organisational unit and to the bundle identifier, all in one requirement that
        // checkValidity() evaluates.
        const QString requirement = QStringLiteral("anchor apple generic and certificate leaf[subject.OU] = \"") + expectedTeamID
                                    + QStringLiteral("\" and identifier \"") + expectedBundleID + u'"';
        if (const qint32 status = trust.createRequirement(requirement); status != 0)
            return std::unexpected(trustGuardSignatureInvalid(u"SecRequirementCreateWithString: ", status));
        if (const qint32 status = trust.checkValidity(appPath, requirement); status != 0)
            return std::unexpected(trustGuardSignatureInvalid(u"anchored trust evaluation failed: ", status));
        const CodeTrustChecking::SigningInformation signing = trust.copySigningInformation(appPath);
        // Information can be absent although the call reported success; the message then ends in
        // 0.
        if (signing.status != 0 || !signing.present)
            return std::unexpected(trustGuardSignatureInvalid(u"SecCodeCopySigningInformation: ", signing.status));
        // A signature without a team takes part in the comparison as "(missing)", which also
        // becomes the signer's team in the error.
        const QString team = signing.teamIdentifier.value_or(QStringLiteral("(missing)"));
        if (team != expectedTeamID)
            return std::unexpected(UpdatePackageGuardError{GuardTrustErrorKind::teamMismatch, 0, expectedTeamID, team});
    }

    // The descriptor is valid here, since a bundle that could not be opened has already been
    // refused above.
    if (trust.ticketApplies() && !trustGuardTicketAccepted(bundle.get()))
        return std::unexpected(UpdatePackageGuardError::plain(GuardTrustErrorKind::ticketMissing));
    return {};
}

Result<void> verifyCodeTrust(const QString &appPath, const QString &expectedTeamID, const QString &expectedBundleID,
                             qint64 expectedBuild)
{
    // Built on the first call and shared by later ones; the language makes that construction
    // happen once even when several threads arrive together.
    static const SystemCodeTrustChecker trust;
    return verifyCodeTrust(appPath, expectedTeamID, expectedBundleID, expectedBuild, trust);
}

std::optional<QString> volumeIdentifier(const QString &path, const VolumeIdentifying &volumes)
{
    return volumes.volumeIdentifier(path);
}

std::optional<QString> volumeIdentifier(const QString &path)
{
    // Shared between threads like the trust checker above, which is why it is const and reached
    // only through a const reference.
    static const SystemVolumeIdentifier volumes;
    return volumeIdentifier(path, volumes);
}

} // namespace UpdatePackageGuard
