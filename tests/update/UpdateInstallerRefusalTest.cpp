/*
 * Runs UpdateInstaller::install on requests it has to turn down and checks that the installed
 * bundle comes through unchanged. A table holds most refusals: a row arranges a fresh fixture, its
 * request or its services, and states the expected error and log output. One loop then takes a
 * snapshot of the current bundle after the arrangement, installs, and compares error, log, bundle
 * and backups. Two further tests cover free space of exactly the required size, where install
 * succeeds, and a staging folder on a mount that really differs from the bundle's.
 */
#include "SystemErrorText.h"
#include "FileTreeBuilder.h"
#include "MountPoint.h"
#include "SystemVolumeIdentifier.h"
#include "UpdateFailureMessages.h"
#include "UpdateInstaller.h"
#include "UpdateInstallerFixture.h"
#include "UpdatePackageGuard.h"
#include "ZipArchiveWriter.h"

#include <archive.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using InstallRequest = UpdateInstaller::InstallRequest;
using InstallServices = UpdateInstaller::InstallServices;

// The guard's own refusal of the package; a stand-in that fails the comparison when it accepts it.
UpdateInstallError refusalGuardError(const QString &package)
{
    // Asking the guard directly means the row checks that install passes this refusal on
    // unchanged, without repeating the guard's own details here.
    const auto inspected = UpdatePackageGuard::inspectZIP(package);
    return inspected ? UpdateInstallError::plain(UpdateInstallError::Kind::stagingRootUnavailable)
                     : UpdateInstallError::guardFailed(inspected.error());
}

// What extracting the package on its own reports; a stand-in that fails the comparison when it
// extracts.
UpdateInstallError refusalExtractionError(const QString &package)
{
    // A folder of its own keeps this extraction apart from the attempt folder that install has
    // already worked in; it is removed when the function returns.
    const QTemporaryDir elsewhere;
    const auto extracted = UpdateInstaller::extractZIP(package, elsewhere.path());
    return extracted ? UpdateInstallError::plain(UpdateInstallError::Kind::stagingRootUnavailable)
                     : extracted.error();
}

// A package the guard accepts whose one file's recorded CRC does not match its data.
void refusalWriteBadCrcPackage(const QString &path)
{
    // The Unix mode sits in the upper 16 bits of a ZIP entry's external attributes. Octal 0100755
    // is a regular file with rwxr-xr-x, giving 0x81ED0000 after the shift; the cast to quint32
    // comes first because that value does not fit a signed int.
    ZipArchiveWriter::Entry executable("Mirelune.app/Contents/MacOS/Mirelune", "#!/bin/sh\nexit 0\n", 0, 0,
                                       quint32(0100755) << 16);
    // Set after the entry is built, so that only the recorded checksum is off while name, mode and
    // data stay ordinary.
    executable.crc = 0x12345678;
    ZipArchiveWriter()
        .directory("Mirelune.app/")
        .directory("Mirelune.app/Contents/")
        .directory("Mirelune.app/Contents/MacOS/")
        .add(executable)
        .write(path);
}

QString refusalStrerror(int code)
{
    return SystemError::fromErrno(code).description;
}

} // namespace

// Every row must end in an error, with the bundle identical to its earlier snapshot and no backup
// beside it. A new refusal is added as one more row; it needs no code in the loop.
TEST(UpdateInstallerRefusal, RefusesBeforeTouchingTheInstalledBundle)
{
    const qint64 reserve = UpdateInstaller::installReserveBytes;
    const struct
    {
        const char *name;
        // Changes the fixture, the request or the services; may write its own package.
        std::function<void(UpdateInstallerFixture &, InstallRequest &, InstallServices &)> arrange;
        // The expected error, given the fixture once arranged.
        std::function<UpdateInstallError(const UpdateInstallerFixture &)> error;
        // Expected log categories in order. An empty list is a check too: the refusal must then
        // leave no category in the log.
        QStringList categories;
        // Reason of the one log line, when one is expected.
        QString reason;
    } cases[] = {
        {"a package in a sibling folder whose name extends the attempt folder",
         [](UpdateInstallerFixture &f, InstallRequest &r, InstallServices &) {
             // The sibling's path begins with the attempt folder's full path, so a bare
             // string-prefix test would accept it. The package there is real, yet the error must
             // be the same as for a missing one.
             ASSERT_TRUE(QDir().mkpath(f.staging() + u"-extra"));
             r.zipFile = f.staging() + u"-extra/update-package.zip";
             f.writePackage({}, r.zipFile);
         },
         [](const UpdateInstallerFixture &) {
             return UpdateInstallError::plain(UpdateInstallError::Kind::packageMissing);
         },
         {},
         {}},
        {"a package path that climbs out of the attempt folder",
         [](UpdateInstallerFixture &f, InstallRequest &r, InstallServices &) {
             f.writePackage({}, f.root() + u"/update-package.zip");
             // The raw string starts with the attempt folder, but the four parent steps lead out
             // of it. Containment therefore has to be judged on the resolved path.
             r.zipFile = f.staging() + u"/../../../../update-package.zip";
         },
         [](const UpdateInstallerFixture &) {
             return UpdateInstallError::plain(UpdateInstallError::Kind::packageMissing);
         },
         {},
         {}},
        {"a link in the attempt folder to a package elsewhere",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &) {
             f.writePackage({}, f.root() + u"/elsewhere.zip");
             // The request keeps its usual package path, and the link there leads to a readable
             // package. A check that follows links and asks only whether the file exists would let
             // it pass.
             ASSERT_TRUE(QFile::link(f.root() + u"/elsewhere.zip", f.package()));
         },
         [](const UpdateInstallerFixture &) {
             return UpdateInstallError::plain(UpdateInstallError::Kind::packageMissing);
         },
         {},
         {}},
        {"no package",
         [](UpdateInstallerFixture &, InstallRequest &, InstallServices &) {},
         [](const UpdateInstallerFixture &) {
             // Nothing is arranged for this row, so it relies on the fixture not writing a package
             // by itself; rows that need one call writePackage.
             return UpdateInstallError::plain(UpdateInstallError::Kind::packageMissing);
         },
         {},
         {}},
        {"a package with a second top-level item",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &) {
             // The callback adds to the packaged tree, so README ends up beside the app bundle at
             // the top level of the archive.
             f.writePackage([](FileTreeBuilder &t) { t.file(QStringLiteral("README"), "x"); });
         },
         [](const UpdateInstallerFixture &f) { return refusalGuardError(f.package()); },
         {},
         {}},
        {"a second install in one attempt folder",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &) {
             f.writePackage();
             // Leaves the folder that an earlier install in the same attempt would have made. The
             // expected EEXIST shows that install must create this folder itself and not reuse one
             // that is there.
             ASSERT_TRUE(QDir().mkpath(f.staging() + u"/extracted"));
         },
         [](const UpdateInstallerFixture &) {
             return UpdateInstallError::withText(UpdateInstallError::Kind::stagingCreateFailed,
                                                 refusalStrerror(EEXIST));
         },
         {},
         {}},
        {"extraction writes failing with the quota exceeded",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &s) {
             f.writePackage();
             // Writes half of the first block, then fails as a full quota does.
             s.writeBlock = [](struct archive *writer, const void *block, size_t size, int64_t offset) -> ssize_t {
                 // Half the block really reaches the disk, so the failure strikes with a partly
                 // written file and not before any output.
                 UpdateInstaller::writeExtractedBlock(writer, block, size / 2, offset);
                 // The expected text is built from EDQUOT, not from this message, so the error
                 // number set on the writer is what has to reach the user.
                 archive_set_error(writer, EDQUOT, "Write failed");
                 // ARCHIVE_WARN is libarchive's mildest negative status. Returning it here checks
                 // that extraction stops on a warning from a write as well as on a fatal code.
                 return ARCHIVE_WARN;
             };
         },
         [](const UpdateInstallerFixture &) {
             return UpdateInstallError::withText(UpdateInstallError::Kind::extractionFailed,
                                                 SystemErrorText::forErrno(EDQUOT));
         },
         {},
         {}},
        {"a package whose CRC does not match",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &) {
             // The guard lets this archive through, so the mismatch first shows when the data is
             // read. The expected error comes from extracting the same file elsewhere.
             refusalWriteBadCrcPackage(f.package());
         },
         [](const UpdateInstallerFixture &f) { return refusalExtractionError(f.package()); },
         {},
         {}},
        {"a refused trust check",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &) {
             f.writePackage();
             // The text must come back unchanged in the error, quotation marks included, while the
             // log line carries the form that technicalForm gives it.
             f.trust.refusal = QStringLiteral("bundle identifier \"mismatch\"");
         },
         [](const UpdateInstallerFixture &) {
             return UpdateInstallError::guardFailed(
                 UpdatePackageGuardError::withText(UpdatePackageGuardError::Kind::signatureInvalid,
                                                   QStringLiteral("bundle identifier \"mismatch\"")));
         },
         {QStringLiteral("trust-gate-rejected")},
         UpdateFailureMessages::technicalForm(
             UpdatePackageGuardError::withText(UpdatePackageGuardError::Kind::signatureInvalid,
                                               QStringLiteral("bundle identifier \"mismatch\"")))},
        {"another team's signature",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &) {
             f.writePackage();
             // No refusal is set here; only the team in the signing information differs, so the
             // comparison with expectedTeamIdentifier is what has to turn the bundle down.
             f.trust.signingInformation.teamIdentifier = QStringLiteral("OTHERTEAM1");
         },
         [](const UpdateInstallerFixture &) {
             // The expected team comes first and the one found second. Swapping them would change
             // both the error and the logged reason.
             return UpdateInstallError::guardFailed({UpdatePackageGuardError::Kind::teamMismatch, 0,
                                                     UpdateInstaller::expectedTeamIdentifier.toString(),
                                                     QStringLiteral("OTHERTEAM1")});
         },
         {QStringLiteral("trust-gate-rejected")},
         UpdateFailureMessages::technicalForm({UpdatePackageGuardError::Kind::teamMismatch, 0,
                                               UpdateInstaller::expectedTeamIdentifier.toString(),
                                               QStringLiteral("OTHERTEAM1")})},
        {"a link inside the package",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &) {
             // The link's target is an absolute path outside the bundle. The error names the
             // entry, not the target, and unlike the trust rows this one expects nothing in the
             // log.
             f.writePackage([](FileTreeBuilder &t) {
                 t.symlink(QStringLiteral("Mirelune.app/Contents/Frameworks"), QStringLiteral("/usr/lib"));
             });
         },
         [](const UpdateInstallerFixture &) {
             return UpdateInstallError::guardFailed(
                 UpdatePackageGuardError::withText(UpdatePackageGuardError::Kind::zipSymlinkEntry,
                                                   QStringLiteral("Mirelune.app/Contents/Frameworks")));
         },
         {},
         {}},
        {"another build, through this system's trust checker",
         [](UpdateInstallerFixture &f, InstallRequest &r, InstallServices &s) {
             f.writePackage();
             r.targetBuild = 43;
             // Clearing the pointer drops the fixture's checker, so install falls back on the
             // system's own.
             s.trust = nullptr;
         },
         [](const UpdateInstallerFixture &) {
             // The requested build, 43, is held as a number and the build found in the package,
             // 42, as text.
             return UpdateInstallError::guardFailed(
                 {UpdatePackageGuardError::Kind::buildMismatch, 43, QStringLiteral("42"), {}});
         },
         {QStringLiteral("trust-gate-rejected")},
         UpdateFailureMessages::technicalForm(
             {UpdatePackageGuardError::Kind::buildMismatch, 43, QStringLiteral("42"), {}})},
        {"the installed bundle missing",
         [](UpdateInstallerFixture &f, InstallRequest &r, InstallServices &) {
             f.writePackage();
             // Only the request is redirected to a bundle that does not exist. The fixture's own
             // bundle stays in place and is still the one the snapshots compare.
             r.currentBundle = f.applications() + u"/Gone.app";
         },
         [](const UpdateInstallerFixture &) {
             return UpdateInstallError::plain(UpdateInstallError::Kind::currentBundleMissing);
         },
         {},
         {}},
        {"one byte less free than both bundles and the reserve",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &s) {
             f.writePackage();
             // With bundles of 100 and 200 bytes and a reserve of 50, for example, 350 bytes are
             // required and 349 are offered. The figure is captured by value below because the
             // service is called after this function has returned.
             const qint64 available =
                 f.newBundleBytes() + f.currentBundleBytes() + UpdateInstaller::installReserveBytes - 1;
             s.availableBytes = [available](const QString &) { return std::optional<qint64>(available); };
         },
         [reserve](const UpdateInstallerFixture &f) {
             const qint64 required = f.newBundleBytes() + f.currentBundleBytes() + reserve;
             // The error carries both the requirement and the figure that was offered, here
             // exactly one byte apart.
             return UpdateInstallError::peakSpaceInsufficient(required, required - 1);
         },
         {},
         {}},
        {"no free-space figure",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &s) {
             f.writePackage();
             // An unknown amount of free space counts as none: the install is refused and the
             // error reports 0 bytes available.
             s.availableBytes = [](const QString &) { return std::optional<qint64>(); };
         },
         [reserve](const UpdateInstallerFixture &f) {
             return UpdateInstallError::peakSpaceInsufficient(
                 f.newBundleBytes() + f.currentBundleBytes() + reserve, 0);
         },
         {},
         {}},
        {"the staging volume unidentifiable",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &s) {
             f.writePackage();
             // Only the exact staging path gets no identifier; any other path gets VOLUME-A. The
             // path is copied into the lambda, which outlives this function.
             s.volumeIdentifier = [staging = f.staging()](const QString &path) {
                 return path == staging ? std::nullopt : std::optional<QString>(QStringLiteral("VOLUME-A"));
             };
         },
         [](const UpdateInstallerFixture &) {
             // The side named in the error is also the one in the log. The Chinese part of the
             // reason says that the volume identifier is unavailable and that the refusal came
             // before the old app was touched.
             return UpdateInstallError::volumeUnidentifiable(QStringLiteral("staging"));
         },
         {QStringLiteral("volume-unidentifiable")},
         QStringLiteral("side=staging（卷标识不可得，触碰旧 app 前拒绝）")},
        {"the target volume unidentifiable",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &s) {
             f.writePackage();
             // The reverse of the previous row: staging is identified and every other path is not,
             // so the target side is the one reported.
             s.volumeIdentifier = [staging = f.staging()](const QString &path) {
                 return path == staging ? std::optional<QString>(QStringLiteral("VOLUME-A")) : std::nullopt;
             };
         },
         [](const UpdateInstallerFixture &) {
             return UpdateInstallError::volumeUnidentifiable(QStringLiteral("target"));
         },
         {QStringLiteral("volume-unidentifiable")},
         QStringLiteral("side=target（卷标识不可得，触碰旧 app 前拒绝）")},
        {"two volumes",
         [](UpdateInstallerFixture &f, InstallRequest &, InstallServices &s) {
             f.writePackage();
             // Both sides can be identified but differ, which separates this refusal from the two
             // above, where an identifier is missing.
             s.volumeIdentifier = [staging = f.staging()](const QString &path) {
                 return std::optional<QString>(path == staging ? QStringLiteral("VOLUME-A")
                                                               : QStringLiteral("VOLUME-B"));
             };
         },
         [](const UpdateInstallerFixture &) {
             // The staging volume comes first and the target volume second, in the error as in the
             // logged reason.
             return UpdateInstallError::crossVolumeRefused(QStringLiteral("VOLUME-A"),
                                                           QStringLiteral("VOLUME-B"));
         },
         {QStringLiteral("cross-volume-refused")},
         QStringLiteral("staging=VOLUME-A target=VOLUME-B（触碰旧 app 前拒绝）")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row keeps packages, links and log lines of one case out of the
        // next.
        UpdateInstallerFixture fixture;
        InstallRequest request = fixture.request();
        InstallServices services = fixture.services();
        // An ASSERT inside an arrange function leaves only that function, and it compiles there
        // only because the function returns void.
        c.arrange(fixture, request, services);
        // Taken after the arrangement, so that only changes made by install can show up as a
        // difference.
        const QMap<QString, QString> installed = UpdateInstallerFixture::snapshot(fixture.currentBundle());

        const UpdateInstaller::Result<QString> result = UpdateInstaller::install(request, services);

        // Must stay an ASSERT: reading error() from a result that holds a value is undefined.
        ASSERT_FALSE(result.has_value());
        // Evaluated after install, and some rows read the package again here, so a refused package
        // has to be still in place.
        EXPECT_EQ(result.error(), c.error(fixture));
        EXPECT_EQ(fixture.logCategories(), c.categories);
        if (!c.reason.isEmpty()) {
            // Only the end of the first line is compared, as the reason is its last field. Without
            // any line, value(0) yields an empty string and the check fails cleanly instead of
            // reading out of range.
            EXPECT_TRUE(fixture.logLines().value(0).endsWith(u" reason=" + c.reason))
                << fixture.logLines().value(0).toStdString();
        }
        EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()), installed);
        // A refusal has to come before the old bundle is moved aside, so no backup name may
        // appear.
        EXPECT_TRUE(fixture.backupNames().isEmpty());
    }
}

// The counterpart of the row with one byte too few: if 350 bytes are required, 349 are refused and
// 350 are enough, so the limit itself is allowed.
TEST(UpdateInstallerRefusal, FreeSpaceOfExactlyBothBundlesAndTheReservePasses)
{
    UpdateInstallerFixture fixture;
    fixture.writePackage();
    InstallServices services = fixture.services();
    const qint64 exact =
        fixture.newBundleBytes() + fixture.currentBundleBytes() + UpdateInstaller::installReserveBytes;
    QStringList asked;
    // Records the paths it is asked about; the list is captured by reference and must outlive the
    // install call.
    services.availableBytes = [exact, &asked](const QString &path) {
        asked.append(path);
        return std::optional<qint64>(exact);
    };

    const UpdateInstaller::Result<QString> result = UpdateInstaller::install(fixture.request(), services);

    ASSERT_TRUE(result.has_value())
        << UpdateInstaller::thrownDescription(std::make_exception_ptr(result.error())).toStdString();
    // One entry means free space is queried once, and for the installed bundle's path rather than
    // the staging folder.
    EXPECT_EQ(asked, QStringList{fixture.currentBundle()});
}

// Uses real volume identifiers in place of invented ones, so it depends on the machine and skips
// itself where the mounts do not allow it.
TEST(UpdateInstallerRefusal, RefusesAStagingFolderOnAnotherMount)
{
    const QString shared = QStringLiteral("/dev/shm");
    UpdateInstallerFixture fixture;
    const SystemVolumeIdentifier volumes;
    const std::optional<QString> sharedVolume = volumes.volumeIdentifier(shared);
    const std::optional<QString> installedVolume = volumes.volumeIdentifier(fixture.currentBundle());
    // The two identifiers are dereferenced only after both are known to be present; if they are
    // equal there is no volume boundary to refuse.
    if (!MountPoint::isMountRoot(QFile::encodeName(shared)) || !sharedVolume || !installedVolume ||
        *sharedVolume == *installedVolume)
        GTEST_SKIP() << "/dev/shm is not a mount of its own apart from the temporary folder";
    QTemporaryDir cache(shared + u"/mirelune-installer-XXXXXX");
    ASSERT_TRUE(cache.isValid());
    // Follows the layout of a real attempt folder, Mirelune/Updates and then a UUID, but below the
    // shared-memory mount.
    const QString staging = cache.path() + u"/Mirelune/Updates/0D6E3A4C-1F2B-4C5D-8E9F-A0B1C2D3E4F5";
    ASSERT_TRUE(QDir().mkpath(staging));
    // The package has to lie in the new staging folder; left in the fixture's own, it would be
    // refused as missing before volumes are compared.
    fixture.writePackage({}, staging + u"/update-package.zip");
    InstallRequest request = fixture.request();
    request.staging = staging;
    request.zipFile = staging + u"/update-package.zip";
    InstallServices services = fixture.services();
    // An empty function makes install look up the volumes itself, which is what the expected error
    // below is built from.
    services.volumeIdentifier = {};
    const QMap<QString, QString> installed = UpdateInstallerFixture::snapshot(fixture.currentBundle());

    const UpdateInstaller::Result<QString> result = UpdateInstaller::install(request, services);

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(),
              UpdateInstallError::crossVolumeRefused(*volumes.volumeIdentifier(staging), *installedVolume));
    EXPECT_EQ(fixture.logCategories(), QStringList{QStringLiteral("cross-volume-refused")});
    EXPECT_EQ(UpdateInstallerFixture::snapshot(fixture.currentBundle()), installed);
    EXPECT_TRUE(fixture.backupNames().isEmpty());
}
