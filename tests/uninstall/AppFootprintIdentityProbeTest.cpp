/*
 * Checks how a bundle's identity is probed on disk and compared with a scanned application record.
 * The first test probes a real bundle in a temporary folder and holds the result against its own
 * lstat; the second puts a link, a regular file or nothing at the bundle's path. The last touches
 * no disk: it starts from a probe and a record that agree, lets a table row change copies of them
 * and asks firstMismatch which difference comes first. Records meant to match are copied from the
 * probe itself, so a mismatch can come only from a deliberate change.
 */
#include "AppFootprintIdentityProbe.h"
#include "AppFootprintIdentityProbing.h"

#include "FakeApplicationBuilder.h"
#include "FileTreeBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

const QString probeBundleIdentifier = QStringLiteral("com.example.notes");

// An application bundle with an identifier and an executable in a temporary "Applications" folder.
struct ProbeMachine
{
    // Members are initialised in declaration order and each is built from the one before, so dir
    // must stay first. Destruction runs in reverse, which removes the folder last.
    QTemporaryDir dir;
    FileTreeBuilder tree{dir.path()};
    FakeApplicationBuilder bundle{tree, u"Applications/Notes.app"_qs};

    ProbeMachine() { bundle.standardInfo(probeBundleIdentifier, u"Notes"_qs).executable(); }
};

// An application record whose identity fields are those of `probe`.
InstalledApplication probeApplicationLike(const AppFootprintIdentityProbe &probe,
                                          std::optional<QString> bundleIdentifier = probeBundleIdentifier)
{
    InstalledApplication application;
    // Comes from the parameter and not from the probe's re-read identifier, so a wrong re-read
    // still shows up as a mismatch.
    application.bundleIdentifier = std::move(bundleIdentifier);
    application.deviceID = probe.deviceID;
    application.inode = probe.inode;
    application.logicalBytes = probe.logicalBytes;
    application.modifiedSeconds = probe.modifiedSeconds;
    application.modifiedNanoseconds = probe.modifiedNanoseconds;
    return application;
}

} // namespace

TEST(AppFootprintIdentityProbe, ReadsTheBundleFolderWithoutFollowingALinkAndRereadsItsIdentifier)
{
    ProbeMachine machine;
    struct stat status;
    // The reference values for every comparison below. For a real folder stat and lstat agree; the
    // difference between them is tested with the link row of the next test.
    ASSERT_EQ(::lstat(QFile::encodeName(machine.bundle.path()).constData(), &status), 0);
    InstalledApplication application;
    application.path = machine.bundle.path();
    // The expected identifier is ignored: the identifier is what the bundle says now.
    application.bundleIdentifier = u"com.example.other"_qs;

    const AppFootprintIdentityProbe probe = AppFootprintIdentityProbing::live().makeProbe(application);
    EXPECT_TRUE(probe.exists);
    EXPECT_TRUE(probe.isDirectory);
    EXPECT_EQ(probe.deviceID, quint64(status.st_dev));
    EXPECT_EQ(probe.inode, quint64(status.st_ino));
    EXPECT_EQ(probe.logicalBytes, qint64(status.st_size));
    EXPECT_EQ(probe.modifiedSeconds, qint64(status.st_mtim.tv_sec));
    EXPECT_EQ(probe.modifiedNanoseconds, qint64(status.st_mtim.tv_nsec));
    EXPECT_EQ(probe.bundleIdentifierReread, probeBundleIdentifier);
    // The record is rebuilt from the probe with the expected identifier, because the one probed
    // above carries com.example.other and would report a mismatch.
    EXPECT_EQ(probe.firstMismatch(probeApplicationLike(probe)), std::nullopt);
}

TEST(AppFootprintIdentityProbe, WhateverStandsInTheBundlesPlaceIsNeverReadAsABundle)
{
    const struct
    {
        const char *name;
        // Returns void because the ASSERT_ macros used inside the rows can only leave a function
        // without a result.
        std::function<void(ProbeMachine &)> replace;
        // True when anything at all stands at the path, so a link and a regular file count as
        // existing.
        bool exists;
    } table[]{
        {"a link to a real bundle",
         [](ProbeMachine &machine) {
             // The link's target is a complete folder with the same identifier. A probe that
             // followed the link would report a directory and re-read the identifier, failing both
             // checks in the loop.
             FakeApplicationBuilder(machine.tree, u"Elsewhere/Notes.app"_qs)
                 .standardInfo(probeBundleIdentifier);
             // A symbolic link cannot be created over an existing entry, so the real bundle is
             // moved aside first.
             ASSERT_EQ(::rename(QFile::encodeName(machine.bundle.path()).constData(),
                                QFile::encodeName(machine.tree.path(u"Old.app"_qs)).constData()),
                       0);
             machine.tree.symlink(u"Applications/Notes.app"_qs, machine.tree.path(u"Elsewhere/Notes.app"_qs));
         },
         true},
        {"a regular file",
         [](ProbeMachine &machine) {
             ASSERT_TRUE(QDir(machine.bundle.path()).removeRecursively());
             machine.tree.file(u"Applications/Notes.app"_qs, "not a bundle");
         },
         true},
        {"nothing",
         [](ProbeMachine &machine) { ASSERT_TRUE(QDir(machine.bundle.path()).removeRecursively()); }, false},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        ProbeMachine machine;
        row.replace(machine);
        const AppFootprintIdentityProbe probe(machine.bundle.path(), probeBundleIdentifier);
        EXPECT_EQ(probe.exists, row.exists);
        EXPECT_FALSE(probe.isDirectory);
        EXPECT_EQ(probe.bundleIdentifierReread, std::nullopt);
        if (!row.exists) {
            // A missing path must leave a probe equal to a default one, with no field partly
            // filled.
            EXPECT_EQ(probe, AppFootprintIdentityProbe());
        }
    }
}

TEST(AppFootprintIdentityProbe, FirstMismatchNamesTheFirstDifferenceInComparisonOrder)
{
    using Detail = AppFootprintIdentityChangeDetail;
    AppFootprintIdentityProbe same;
    same.exists = true;
    same.isDirectory = true;
    same.deviceID = 10;
    same.inode = 20;
    same.logicalBytes = 96;
    same.modifiedSeconds = 1700000000;
    same.modifiedNanoseconds = 500;
    same.bundleIdentifierReread = probeBundleIdentifier;
    InstalledApplication application = probeApplicationLike(same);
    // The measured size does not belong to the identity.
    application.allocatedBytes = 123456;

    // Rows for a difference change the field compared next as well, so a changed comparison order
    // gives another detail and fails. The order is existence, folder, device, inode, size,
    // seconds, nanoseconds, identifier.
    const struct
    {
        const char *name;
        std::function<void(AppFootprintIdentityProbe &, InstalledApplication &)> change;
        std::optional<Detail> expected;
    } table[]{
        {"unchanged", [](auto &, auto &) {}, std::nullopt},
        {"both identifiers absent",
         [](auto &probe, auto &scanned) {
             // Two absent identifiers count as equal; the later rows show that one absent on
             // either side alone is a mismatch.
             probe.bundleIdentifierReread.reset();
             scanned.bundleIdentifier.reset();
         },
         std::nullopt},
        {"missing, with every other field changed too", [](auto &probe, auto &) { probe = {}; },
         Detail::pathMissing},
        {"not a folder, device also changed",
         [](auto &probe, auto &) {
             probe.isDirectory = false;
             probe.deviceID = 1;
         },
         Detail::notADirectory},
        {"device, inode also changed",
         [](auto &probe, auto &) {
             probe.deviceID = 11;
             probe.inode = 21;
         },
         Detail::deviceIDDiffer},
        {"inode, size also changed",
         [](auto &probe, auto &) {
             // Inode 21 against 20 and size 1 against 96 both differ, and the inode wins because
             // it is compared before the size.
             probe.inode = 21;
             probe.logicalBytes = 1;
         },
         Detail::inodeDiffer},
        {"size, seconds also changed",
         [](auto &probe, auto &) {
             probe.logicalBytes = 128;
             probe.modifiedSeconds = 1;
         },
         Detail::logicalBytesDiffer},
        {"seconds, nanoseconds also changed",
         [](auto &probe, auto &) {
             // Gives 1700000001 seconds against 1700000000, and 0 nanoseconds against 500; the
             // seconds are reported.
             probe.modifiedSeconds += 1;
             probe.modifiedNanoseconds = 0;
         },
         Detail::modifiedSecondsDiffer},
        {"nanoseconds, identifier also changed",
         [](auto &probe, auto &) {
             probe.modifiedNanoseconds = 501;
             probe.bundleIdentifierReread.reset();
         },
         Detail::modifiedNanosecondsDiffer},
        {"identifier re-read absent", [](auto &probe, auto &) { probe.bundleIdentifierReread.reset(); },
         Detail::bundleIdentifierRereadMismatch},
        {"identifier re-read where the scan found none",
         [](auto &, auto &scanned) { scanned.bundleIdentifier.reset(); },
         Detail::bundleIdentifierRereadMismatch},
        {"another identifier",
         [](auto &probe, auto &) { probe.bundleIdentifierReread = u"com.example.notes.beta"_qs; },
         Detail::bundleIdentifierRereadMismatch},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // Fresh copies for each row, so that no change carries over into the next one.
        AppFootprintIdentityProbe probe = same;
        InstalledApplication scanned = application;
        row.change(probe, scanned);
        EXPECT_EQ(probe.firstMismatch(scanned), row.expected);
    }
}
