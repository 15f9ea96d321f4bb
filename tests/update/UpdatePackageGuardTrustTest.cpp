/*
 * Builds a small bundle from an Info.plist, an executable script and a ticket file, and checks
 * what UpdatePackageGuard::verifyCodeTrust makes of it. One table passes an
 * InjectedCodeTrustChecker with answers set per row, so a platform step can fail without real
 * signatures; the other passes no checker and changes real files on disk. Refusals are compared
 * whole, so their kind, number and texts are all fixed. The last tests cover a check run that
 * overstays its limit and the identifier of the volume that holds a path.
 */
#include "ExecutableCheckRun.h"
#include "FileTreeBuilder.h"
#include "InjectedCodeTrustChecker.h"
#include "InjectedVolumeIdentifier.h"
#include "MountPoint.h"
#include "SystemVolumeIdentifier.h"
#include "UpdatePackageGuard.h"
#include "UpdatePackageGuardPrinters.h"
#include "UnprivilegedCall.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <cstring>
#include <sys/stat.h>

namespace {

using TrustGuardTestErrorKind = UpdatePackageGuardError::Kind;
using TrustResult = UpdatePackageGuard::Result<void>;

// The team and the identifier reappear literally in the requirement text expected further down, so
// they must be changed together.
const QString trustTeam = QStringLiteral("TEAM000042");
const QString trustIdentifier = QStringLiteral("app.mirelune.Mirelune");

// The version entry is raw XML placed inside the dictionary, so a test can leave the key out or
// give it another type. The executable's name is fixed and must match the file that trustBundle()
// writes.
QByteArray trustInfo(const QByteArray &versionEntry, const QByteArray &identifier = "app.mirelune.Mirelune")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>" + identifier + "</string>"
           "<key>CFBundleExecutable</key><string>Mirelune</string>" + versionEntry + "</dict></plist>\n";
}

// 513 bytes is the shortest ticket that the rows show as accepted, since 512 of the same byte are
// refused. Length is not enough: 513 bytes of x are refused as well, while 513 bytes starting with
// s8ch pass.
const QByteArray trustTicket(513, '\x30');
const QByteArray trustBuild42 = QByteArrayLiteral("<key>CFBundleVersion</key><string>42</string>");

// An executable that passes its check run only when started as the check mode is: with the one
// hidden switch and the loader binding everything at start.
const QByteArray trustCheckedScript = "#!/bin/sh\n"
                                      "[ \"$#\" = 1 ] && [ \"$1\" = --mirelune-update-check ] && [ \"$LD_BIND_NOW\" = 1 ]\n";

// A copy of a small system program whose C library is named "libq.so.6", which exists nowhere: the
// loader refuses to start it.
QByteArray trustProgramWithMissingLibrary()
{
    QFile program(QStandardPaths::findExecutable(QStringLiteral("true")));
    if (!program.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = program.readAll();
    // Both names have nine bytes, so every offset in the program file stays valid and only the
    // library lookup fails.
    bytes.replace(QByteArrayLiteral("libc.so.6"), QByteArrayLiteral("libq.so.6"));
    return bytes;
}

// A bundle at root/Mirelune.app with the given Info.plist, its executable and a ticket.
QString trustBundle(FileTreeBuilder &tree, const QByteArray &info, const QByteArray &ticket = QByteArray(513, '\x30'))
{
    // The mode is set after the file is written, because it applies to an existing file. The
    // script has to be executable for the check run to start it.
    tree.file(QStringLiteral("Mirelune.app/Contents/Info.plist"), info)
        .file(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), trustCheckedScript)
        .mode(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), 0755)
        .file(QStringLiteral("Mirelune.app/Contents/CodeResources"), ticket);
    return tree.path(QStringLiteral("Mirelune.app"));
}

// The meaning of the texts depends on the kind. A build mismatch carries the build found as text
// and the expected 42 as number; a team mismatch carries the expected team as text and the one
// found as second text.
UpdatePackageGuardError trustError(TrustGuardTestErrorKind kind, QString text = {}, qint64 number = 0, QString second = {})
{
    return {kind, number, std::move(text), std::move(second)};
}

} // namespace

TEST(UpdatePackageGuardTrust, ReadsTheBuildThenAsksEachTrustStepInOrder)
{
    // Starts from a checker that passes every step, as the "trusted" row shows, and applies one
    // change, so that a refusal can be traced to that change.
    const auto failing = [](std::function<void(InjectedCodeTrustChecker &)> change) {
        InjectedCodeTrustChecker trust;
        change(trust);
        return trust;
    };
    // The build is compared as text: "042" is refused although it equals 42 in value, and an
    // integer entry counts as missing. Signing information that is absent is refused even when its
    // status is 0, so the status alone does not decide. An Info.plist that parses but holds an
    // array is treated like one that cannot be parsed.
    const struct
    {
        const char *name;
        QByteArray info;
        InjectedCodeTrustChecker trust;
        // An empty initializer is a success, because a default-constructed std::expected holds a
        // value and not an error.
        TrustResult expected;
        QByteArray ticket;
    } cases[] = {
        {"trusted", trustInfo(trustBuild42), {}, {}, trustTicket},
        {"Info.plist not a property list", "garbage", {}, std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, QStringLiteral("Info.plist unreadable"))), trustTicket},
        {"Info.plist an array", "<plist version=\"1.0\"><array/></plist>", {},
         std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, QStringLiteral("Info.plist unreadable"))), trustTicket},
        {"no build", trustInfo({}), {}, std::unexpected(trustError(TrustGuardTestErrorKind::buildMismatch, QStringLiteral("(missing)"), 42)), trustTicket},
        {"build as an integer", trustInfo("<key>CFBundleVersion</key><integer>42</integer>"), {},
         std::unexpected(trustError(TrustGuardTestErrorKind::buildMismatch, QStringLiteral("(missing)"), 42)), trustTicket},
        {"build with a leading zero", trustInfo("<key>CFBundleVersion</key><string>042</string>"), {},
         std::unexpected(trustError(TrustGuardTestErrorKind::buildMismatch, QStringLiteral("042"), 42)), trustTicket},
        {"generic refusal", trustInfo(trustBuild42), failing([](auto &t) { t.refusal = QStringLiteral("world-writable: /x"); }),
         std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, QStringLiteral("world-writable: /x"))), trustTicket},
        {"static code", trustInfo(trustBuild42), failing([](auto &t) { t.staticCodeStatus = -67062; }),
         std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, QStringLiteral("SecStaticCodeCreateWithPath: -67062"))), trustTicket},
        {"requirement", trustInfo(trustBuild42), failing([](auto &t) { t.requirementStatus = -67052; }),
         std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, QStringLiteral("SecRequirementCreateWithString: -67052"))), trustTicket},
        {"validity", trustInfo(trustBuild42), failing([](auto &t) { t.validityStatus = -67050; }),
         std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, QStringLiteral("anchored trust evaluation failed: -67050"))), trustTicket},
        {"signing information", trustInfo(trustBuild42), failing([](auto &t) { t.signingInformation.status = -67061; }),
         std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, QStringLiteral("SecCodeCopySigningInformation: -67061"))), trustTicket},
        {"no signing information", trustInfo(trustBuild42), failing([](auto &t) { t.signingInformation.present = false; }),
         std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, QStringLiteral("SecCodeCopySigningInformation: 0"))), trustTicket},
        {"team missing", trustInfo(trustBuild42), failing([](auto &t) { t.signingInformation.teamIdentifier.reset(); }),
         std::unexpected(trustError(TrustGuardTestErrorKind::teamMismatch, trustTeam, 0, QStringLiteral("(missing)"))), trustTicket},
        {"another team", trustInfo(trustBuild42), failing([](auto &t) { t.signingInformation.teamIdentifier = QStringLiteral("OTHER00001"); }),
         std::unexpected(trustError(TrustGuardTestErrorKind::teamMismatch, trustTeam, 0, QStringLiteral("OTHER00001"))), trustTicket},
        {"signatures not applicable", trustInfo(trustBuild42), failing([](auto &t) {
             // With signatures switched off, the bad status and the missing team must not be
             // looked at; either of them would otherwise refuse the bundle. The ticket is still a
             // valid one, since tickets have their own switch.
             t.signatures = false;
             t.staticCodeStatus = -1;
             t.signingInformation.teamIdentifier.reset();
         }),
         {}, trustTicket},
        {"ticket of 512 bytes", trustInfo(trustBuild42), {}, std::unexpected(trustError(TrustGuardTestErrorKind::ticketMissing)), QByteArray(512, '\x30')},
        {"ticket of 513 bytes, s8ch", trustInfo(trustBuild42), {}, {}, "s8ch" + QByteArray(509, '\0')},
        {"ticket of another shape", trustInfo(trustBuild42), {}, std::unexpected(trustError(TrustGuardTestErrorKind::ticketMissing)), QByteArray(513, 'x')},
        {"no ticket", trustInfo(trustBuild42), {}, std::unexpected(trustError(TrustGuardTestErrorKind::ticketMissing)), QByteArray()},
        {"tickets not applicable", trustInfo(trustBuild42), failing([](auto &t) { t.tickets = false; }), {}, QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        FileTreeBuilder tree(root.path());
        const QString bundle = trustBundle(tree, c.info, c.ticket);
        EXPECT_EQ(UpdatePackageGuard::verifyCodeTrust(bundle, trustTeam, trustIdentifier, 42, c.trust), c.expected);
    }
    // A separate checker is used here because the rows look only at the result, while this part
    // also reads the requirement that the checker was given.
    InjectedCodeTrustChecker trust;
    QTemporaryDir root;
    FileTreeBuilder tree(root.path());
    ASSERT_TRUE(UpdatePackageGuard::verifyCodeTrust(trustBundle(tree, trustInfo(trustBuild42)), trustTeam, trustIdentifier, 42, trust));
    // The requirement ties the code to both the team and the identifier, so a bundle from the same
    // team under another identifier does not satisfy it.
    EXPECT_EQ(trust.requirementSeen, QStringLiteral("anchor apple generic and certificate leaf[subject.OU] = \"TEAM000042\" "
                                                    "and identifier \"app.mirelune.Mirelune\""));
    // A bundle that does not exist gives the same refusal as a damaged Info.plist, because reading
    // that file comes before the trust steps.
    EXPECT_EQ(UpdatePackageGuard::verifyCodeTrust(root.path() + QStringLiteral("/gone.app"), trustTeam, trustIdentifier, 42, trust),
              TrustResult(std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, QStringLiteral("Info.plist unreadable")))));
}

TEST(UpdatePackageGuardTrust, AnInfoPlistTheUserCannotReadIsUnreadable)
{
    QTemporaryDir root;
    // Other users must be able to enter the temporary folder, which is created for its owner
    // alone, so that the refusal stems from the file's own mode.
    ASSERT_EQ(::chmod(root.path().toLocal8Bit().constData(), 0755), 0);
    FileTreeBuilder tree(root.path());
    const QString bundle = trustBundle(tree, trustInfo(trustBuild42));
    // This mode need not be restored: deleting a file takes rights on its folder, not on the file
    // itself.
    tree.mode(QStringLiteral("Mirelune.app/Contents/Info.plist"), 0);
    InjectedCodeTrustChecker trust;
    // Starts out as a success, so the expectation below fails if the call does not assign it.
    TrustResult result;
    UnprivilegedCall::run([&] { result = UpdatePackageGuard::verifyCodeTrust(bundle, trustTeam, trustIdentifier, 42, trust); });
    EXPECT_EQ(result, TrustResult(std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, QStringLiteral("Info.plist unreadable")))));
}

// No checker is passed, so the default one for this system decides. The bundle has no signature
// and an empty ticket, yet the unchanged one is accepted, so neither is required here. The
// refusals share the kind signatureInvalid and differ only in their detail.
TEST(UpdatePackageGuardTrust, ThisSystemRefusesEachGenericFaultAndAcceptsACleanBundle)
{
    // The check-run rows separate the ways in which a program can fail: it starts and exits with
    // 1, the loader gives up with 127 over a missing library, the system rejects a file of no
    // known format with ENOEXEC, or a signal ends it. The mode rows cover a file, a folder and the
    // bundle folder itself, so the walk must include its own starting point.
    const struct
    {
        const char *name;
        QByteArray info;
        std::function<void(FileTreeBuilder &)> change;
        // An empty identifier is no wildcard: the row that passes one expects the same mismatch as
        // a bundle with another identifier.
        QString expectedIdentifier;
        // The detail; a path in it is relative to the root.
        std::optional<QString> detail;
        // Kept apart from the detail because the absolute path depends on the temporary root;
        // empty when the refusal names no path.
        QString detailPath;
    } cases[] = {
        {"clean", trustInfo(trustBuild42), [](FileTreeBuilder &) {}, trustIdentifier, std::nullopt, {}},
        {"another identifier", trustInfo(trustBuild42, "app.example.Other"), [](FileTreeBuilder &) {}, trustIdentifier,
         QStringLiteral("bundle identifier mismatch"), {}},
        {"no expected identifier", trustInfo(trustBuild42), [](FileTreeBuilder &) {}, QString(), QStringLiteral("bundle identifier mismatch"), {}},
        {"executable missing", trustInfo(trustBuild42),
         [](FileTreeBuilder &t) { QFile::remove(t.path(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"))); }, trustIdentifier,
         QStringLiteral("executable missing: Mirelune"), {}},
        {"executable a folder", trustInfo(trustBuild42),
         [](FileTreeBuilder &t) {
             // The file has to go first, since a folder cannot be created under a name that is
             // taken.
             QFile::remove(t.path(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune")));
             t.directory(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"));
         },
         trustIdentifier, QStringLiteral("executable missing: Mirelune"), {}},
        {"executable without its execute bit", trustInfo(trustBuild42),
         [](FileTreeBuilder &t) { t.mode(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), 0644); }, trustIdentifier,
         QStringLiteral("executable not executable: Mirelune"), {}},
        {"a script that exits 1", trustInfo(trustBuild42),
         [](FileTreeBuilder &t) { t.file(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), "#!/bin/sh\nexit 1\n"); },
         trustIdentifier, QStringLiteral("check run exit 1"), {}},
        {"a program with a missing library", trustInfo(trustBuild42),
         [](FileTreeBuilder &t) { t.file(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), trustProgramWithMissingLibrary()); },
         trustIdentifier, QStringLiteral("check run exit 127"), {}},
        {"a file that is no program", trustInfo(trustBuild42),
         [](FileTreeBuilder &t) { t.file(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), "binary"); },
         trustIdentifier, QStringLiteral("check run not started: ") + QString::fromLocal8Bit(::strerror(ENOEXEC)), {}},
        {"a program killed by a signal", trustInfo(trustBuild42),
         [](FileTreeBuilder &t) { t.file(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), "#!/bin/sh\nkill -9 $$\n"); },
         trustIdentifier, QStringLiteral("check run ended by signal 9"), {}},
        {"setuid", trustInfo(trustBuild42), [](FileTreeBuilder &t) { t.file(QStringLiteral("Mirelune.app/Contents/MacOS/helper")).mode(QStringLiteral("Mirelune.app/Contents/MacOS/helper"), 04755); },
         trustIdentifier, QStringLiteral("setuid or setgid: "), QStringLiteral("Mirelune.app/Contents/MacOS/helper")},
        {"setgid", trustInfo(trustBuild42), [](FileTreeBuilder &t) { t.mode(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), 02755); },
         trustIdentifier, QStringLiteral("setuid or setgid: "), QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune")},
        {"world-writable file", trustInfo(trustBuild42),
         [](FileTreeBuilder &t) { t.file(QStringLiteral("Mirelune.app/Contents/Resources/a/b.txt")).mode(QStringLiteral("Mirelune.app/Contents/Resources/a/b.txt"), 0666); },
         trustIdentifier, QStringLiteral("world-writable: "), QStringLiteral("Mirelune.app/Contents/Resources/a/b.txt")},
        {"world-writable folder", trustInfo(trustBuild42),
         [](FileTreeBuilder &t) { t.directory(QStringLiteral("Mirelune.app/Contents/Resources")).mode(QStringLiteral("Mirelune.app/Contents/Resources"), 0777); },
         trustIdentifier, QStringLiteral("world-writable: "), QStringLiteral("Mirelune.app/Contents/Resources")},
        {"world-writable bundle", trustInfo(trustBuild42), [](FileTreeBuilder &t) { t.mode(QStringLiteral("Mirelune.app"), 0777); },
         trustIdentifier, QStringLiteral("world-writable: "), QStringLiteral("Mirelune.app")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        FileTreeBuilder tree(root.path());
        // The ticket is left empty on purpose, so that a success cannot rest on a valid ticket.
        const QString bundle = trustBundle(tree, c.info, QByteArray());
        // The change is applied to the finished bundle, so it can remove or replace the executable
        // and override the mode set for it.
        c.change(tree);
        const TrustResult result = UpdatePackageGuard::verifyCodeTrust(bundle, trustTeam, c.expectedIdentifier, 42);
        if (!c.detail) {
            EXPECT_TRUE(result.has_value()) << ::testing::PrintToString(result);
            continue;
        }
        // For the setuid row this gives "setuid or setgid: " followed by the absolute path of the
        // helper.
        const QString detail = c.detailPath.isEmpty() ? *c.detail : *c.detail + tree.path(c.detailPath);
        EXPECT_EQ(result, TrustResult(std::unexpected(trustError(TrustGuardTestErrorKind::signatureInvalid, detail))));
    }
}

TEST(UpdatePackageGuardTrust, ACheckRunThatDoesNotEndInTimeIsKilledAndRefused)
{
    QTemporaryDir root;
    FileTreeBuilder tree(root.path());
    // exec replaces the shell with sleep, so there is one process to kill; a child of the shell
    // could live on after the shell's death.
    tree.file(QStringLiteral("waits"), "#!/bin/sh\nexec sleep 60\n").mode(QStringLiteral("waits"), 0755);
    QElapsedTimer timer;
    timer.start();

    EXPECT_EQ(ExecutableCheckRun::run(tree.path(QStringLiteral("waits")), 300), QStringLiteral("check run timed out"));
    // The bound of 30,000 ms is half of the script's 60 seconds. Staying below it shows that the
    // run was cut short and not waited for, while leaving a slow machine ample time.
    EXPECT_LT(timer.elapsed(), 30'000);
}

TEST(UpdatePackageGuardVolume, NamesTheMountOfALocation)
{
    QTemporaryDir root;
    FileTreeBuilder tree(root.path());
    tree.file(QStringLiteral("a/one")).file(QStringLiteral("two"));
    const auto folder = UpdatePackageGuard::volumeIdentifier(root.path());
    // The value is dereferenced below, so the test has to stop here if there is none.
    ASSERT_TRUE(folder.has_value());
    // Only the form is checked, because the number differs from one system and mount to the next.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^mnt:[0-9]+$")).match(*folder).hasMatch()) << folder->toStdString();
    // A file, however deep, shares the identifier of the folder that contains it as long as no
    // other mount lies between them.
    EXPECT_EQ(UpdatePackageGuard::volumeIdentifier(tree.path(QStringLiteral("a/one"))), folder);
    EXPECT_EQ(UpdatePackageGuard::volumeIdentifier(tree.path(QStringLiteral("two"))), folder);
    // A path that does not exist has no identifier, and an empty path is not taken for the current
    // folder.
    EXPECT_EQ(UpdatePackageGuard::volumeIdentifier(tree.path(QStringLiteral("missing"))), std::nullopt);
    EXPECT_EQ(UpdatePackageGuard::volumeIdentifier(QString()), std::nullopt);
    // The comparison of two volumes needs a second mount, and not every system has one at
    // /dev/shm; without it this part is left out and the test still passes.
    if (MountPoint::isMountRoot(QByteArrayLiteral("/dev/shm")) && !MountPoint::isMountRoot(root.path().toLocal8Bit())) {
        const auto shm = UpdatePackageGuard::volumeIdentifier(QStringLiteral("/dev/shm"));
        ASSERT_TRUE(shm.has_value());
        EXPECT_NE(*shm, *folder);
    }
    InjectedVolumeIdentifier injected;
    injected.identifiers.insert(QStringLiteral("/staging"), QStringLiteral("vol-1"));
    // The injected identifier is passed through unchanged, without the mnt: form of the system's
    // own, and a path it does not know gives no value.
    EXPECT_EQ(UpdatePackageGuard::volumeIdentifier(QStringLiteral("/staging"), injected), QStringLiteral("vol-1"));
    EXPECT_EQ(UpdatePackageGuard::volumeIdentifier(QStringLiteral("/other"), injected), std::nullopt);
}
