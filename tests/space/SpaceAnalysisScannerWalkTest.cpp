/*
 * Walks small file trees and compares the counts, sizes and link figures of the outcome with those
 * worked out by hand. Each row of the case table holds a function that builds its files in a fresh
 * tree and returns the scopes, the expected figures and further checks. The one parameterised test
 * calls it, scans with one worker and, unless the case needs an ordinary user, again with eight,
 * then checks the single worker's outcome in full. Allocated sizes are read back from the tree,
 * because they depend on the file system.
 */
#include "SpaceAnalysisScanRun.h"

#include "FixedClock.h"
#include "SpaceAnalysisLargeFiles.h"
#include "SpaceAnalysisOutcomeComparison.h"
#include "SpaceAnalysisOutcomeInvariants.h"
#include "SpaceAnalysisScanTree.h"
#include "UnprivilegedCall.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {

// The counts and link figures one walk must arrive at.
struct SpaceWalkExpected
{
    // Counts what is found below the scope root, folders included, but not the root itself: an
    // empty scope gives 0. A package counts as one, whatever it holds.
    qsizetype inspected = 0;
    qsizetype unreadable = 0;
    // Links met outside packages. Each of them is still listed as an entry of its own.
    qsizetype skippedLinks = 0;
    // Files, links, special files and packages. Ordinary folders are nodes instead.
    qsizetype entries = 0;
    // One node per folder, beginning with the scope root, which has its node even when it cannot
    // be opened. A case with one scope and no folders in it keeps the default.
    qsizetype nodes = 1;
    qint64 bytes = 0;
    // A file with several hard links forms a group even if only one of its names lies in the
    // scopes.
    qsizetype linkGroups = 0;
    // Names beyond the first in each group: two names of one file make 1, a lone name makes 0.
    qsizetype linkMembers = 0;
    // The space the further names would have added had each been counted on its own.
    qint64 deduplicated = 0;
};

// What one case lays out and expects.
struct SpaceWalkSetup
{
    // The cases fill this type by position, so a field moved or put in between changes what their
    // values mean.
    QList<SpaceAnalysisScope> scopes;
    SpaceWalkExpected expected;
    // Opens every folder; the system's open when empty.
    DirectoryOpenCall openFolder = {};
    // Walked by an ordinary user, with one worker (the user is this thread's alone).
    bool unprivileged = false;
    std::function<void(const SpaceAnalysisScanOutcome &)> check = {};
    // The user's home Trash; the live one when empty.
    QString homeTrash = {};
};

struct SpaceWalkCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    // Runs inside the test, not when the table is built, and writes into the tree that test has
    // made.
    std::function<SpaceWalkSetup(SpaceAnalysisScanTree &)> setup;
};

// Looks an entry up by its path, so that a check need not rely on the order in which the file
// system lists a folder. A missing path fails the test but lets it go on with index 0.
qsizetype spaceWalkEntryAt(const SpaceAnalysisScanOutcome &outcome, const QString &path)
{
    for (qsizetype i = 0; i < outcome.entryCount(); ++i) {
        if (outcome.entryPath(i) == path)
            return i;
    }
    ADD_FAILURE() << "no entry " << path.toStdString();
    return 0;
}

// Searches the nodes as `spaceWalkEntryAt` does the entries, with the same recorded failure and
// index 0 when nothing matches.
qsizetype spaceWalkNodeAt(const SpaceAnalysisScanOutcome &outcome, const QString &path)
{
    for (qsizetype i = 0; i < outcome.nodeCount(); ++i) {
        if (outcome.nodePath(i) == path)
            return i;
    }
    ADD_FAILURE() << "no node " << path.toStdString();
    return 0;
}

// The worker count is passed apart from the setup, so that it is the only thing that differs when
// a case is scanned twice.
SpaceAnalysisSharedOutcome spaceWalkScan(const SpaceWalkSetup &setup, int workers)
{
    SpaceAnalysisScannerOptions options;
    options.clock = FixedClock().clock();
    options.monotonicClock = [] { return std::chrono::nanoseconds(0); };
    options.workerCount = workers;
    // Set only when given: an empty function would overwrite the default open.
    if (setup.openFolder)
        options.directoryOpenCall = setup.openFolder;
    if (!setup.homeTrash.isEmpty())
        options.homeTrashDirectory = setup.homeTrash;
    return SpaceAnalysisScanRun::run(setup.scopes, options, CancellationToken(), {});
}

// The checks capture by value, because they run after the function that made them has returned and
// its locals are gone.
const SpaceWalkCase spaceWalkCases[] = {
    {"SparseFile",
     [](SpaceAnalysisScanTree &tree) {
         // The length is 64 << 20, or 67108864 bytes. The case needs a file system that stores
         // holes; on one that fills them with blocks the last check fails.
         tree.sparseFile(QStringLiteral("s/disk.img"), 64 << 20);
         tree.files().fileOfSize(QStringLiteral("s/notes.txt"), 5000);
         const qint64 sparse = tree.allocated(QStringLiteral("s/disk.img"));
         const QString path = tree.path(QStringLiteral("s/disk.img"));
         return SpaceWalkSetup{
             {tree.scope(QStringLiteral("s"))},
             {.inspected = 2, .entries = 2, .bytes = sparse + tree.allocated(QStringLiteral("s/notes.txt"))},
             {},
             false,
             [sparse, path](const SpaceAnalysisScanOutcome &outcome) {
                 const SpaceAnalysisEntry entry = outcome.entry(spaceWalkEntryAt(outcome, path));
                 EXPECT_EQ(entry.logicalBytes, 64 << 20);
                 EXPECT_EQ(entry.allocatedBytes, sparse);
                 EXPECT_LT(entry.allocatedBytes, entry.logicalBytes) << "blocks are counted, not the length";
             }};
     }},
    {"HardLinksInOneFolder",
     [](SpaceAnalysisScanTree &tree) {
         // Both names are inspected and listed, but their blocks enter the total once; what the
         // second name would have added goes to `deduplicated`. The folder still counts two files.
         tree.files().fileOfSize(QStringLiteral("s/a.bin"), 10000).hardLink(QStringLiteral("s/b.bin"), QStringLiteral("s/a.bin"));
         const qint64 bytes = tree.allocated(QStringLiteral("s/a.bin"));
         const QString key = tree.linkKey(QStringLiteral("s/a.bin"));
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 2, .entries = 2, .bytes = bytes, .linkGroups = 1, .linkMembers = 1,
                                .deduplicated = bytes},
                               {},
                               false,
                               [key](const SpaceAnalysisScanOutcome &outcome) {
                                   EXPECT_EQ(outcome.entry(0).linkGroupID, key);
                                   EXPECT_EQ(outcome.entry(1).linkGroupID, key);
                                   EXPECT_EQ(outcome.node(0).fileCount, 2);
                               }};
     }},
    {"HardLinksInSiblingFolders",
     [](SpaceAnalysisScanTree &tree) {
         tree.files().fileOfSize(QStringLiteral("s/x/a.bin"), 10000).hardLink(QStringLiteral("s/y/b.bin"),
                                                                             QStringLiteral("s/x/a.bin"));
         const qint64 bytes = tree.allocated(QStringLiteral("s/x/a.bin"));
         // Four are inspected: the folders `x` and `y` and one name in each. The three nodes are
         // `s`, `x` and `y`.
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 4, .entries = 2, .nodes = 3, .bytes = bytes, .linkGroups = 1,
                                .linkMembers = 1, .deduplicated = bytes},
                               {},
                               false,
                               [bytes](const SpaceAnalysisScanOutcome &outcome) {
                                   // Whichever folder the walk reached first owns the file.
                                   const SpaceAnalysisTreeNode first = outcome.node(outcome.entryParentNode(0));
                                   const SpaceAnalysisTreeNode second = outcome.node(outcome.entryParentNode(1));
                                   EXPECT_NE(first.path, second.path);
                                   // Entry 0 is the name met first, so its folder must carry all
                                   // the bytes and the other folder none, while each counts one
                                   // file.
                                   EXPECT_EQ(first.ownFileBytes, bytes);
                                   EXPECT_EQ(second.ownFileBytes, 0);
                                   EXPECT_EQ(first.fileCount, 1);
                                   EXPECT_EQ(second.fileCount, 1);
                               }};
     }},
    {"HardLinksAcrossTwoScopes",
     [](SpaceAnalysisScanTree &tree) {
         // Here the owner is fixed, unlike with sibling folders: it is the scope that stands first
         // in the list. Its root is node 0 and the root of the second scope is node 1.
         tree.files().fileOfSize(QStringLiteral("A/a.bin"), 10000).hardLink(QStringLiteral("B/b.bin"), QStringLiteral("A/a.bin"));
         const qint64 bytes = tree.allocated(QStringLiteral("A/a.bin"));
         return SpaceWalkSetup{{tree.scope(QStringLiteral("A")), tree.scope(QStringLiteral("B"))},
                               {.inspected = 2, .entries = 2, .nodes = 2, .bytes = bytes, .linkGroups = 1,
                                .linkMembers = 1, .deduplicated = bytes},
                               {},
                               false,
                               [bytes](const SpaceAnalysisScanOutcome &outcome) {
                                   EXPECT_EQ(outcome.node(0).totalBytes, bytes) << "the first scope carries the bytes";
                                   EXPECT_EQ(outcome.node(1).totalBytes, 0);
                                   EXPECT_EQ(outcome.entry(0).linkGroupID, outcome.entry(1).linkGroupID);
                               }};
     }},
    {"HardLinkToAPathOutsideTheScopes",
     [](SpaceAnalysisScanTree &tree) {
         tree.files().fileOfSize(QStringLiteral("outside/a.bin"), 10000).hardLink(QStringLiteral("s/b.bin"),
                                                                                 QStringLiteral("outside/a.bin"));
         // Only one name is in sight, so the file makes a group without further members. Its full
         // size counts and nothing is deduplicated.
         const QString key = tree.linkKey(QStringLiteral("s/b.bin"));
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 1, .entries = 1, .bytes = tree.allocated(QStringLiteral("s/b.bin")),
                                .linkGroups = 1},
                               {},
                               false,
                               [key](const SpaceAnalysisScanOutcome &outcome) {
                                   EXPECT_EQ(outcome.entry(0).linkGroupID, key);
                               }};
     }},
    {"LinkToALargeFolder",
     [](SpaceAnalysisScanTree &tree) {
         tree.files().fileOfSize(QStringLiteral("big/movie.mov"), 1 << 20).symlink(QStringLiteral("s/big"),
                                                                                  tree.path(QStringLiteral("big")));
         // A link's own length is the number of bytes in its target path, hence the size in UTF-8
         // and not the number of characters.
         const qint64 targetLength = tree.path(QStringLiteral("big")).toUtf8().size();
         // The link is inspected, listed and counted as skipped, yet the 1 MiB file behind it adds
         // nothing to the total and the target folder gets no node.
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 1, .skippedLinks = 1, .entries = 1},
                               {},
                               false,
                               [targetLength](const SpaceAnalysisScanOutcome &outcome) {
                                   EXPECT_EQ(outcome.entry(0).kind, SpaceAnalysisEntryKind::symbolicLink);
                                   EXPECT_EQ(outcome.entry(0).logicalBytes, targetLength);
                                   EXPECT_FALSE(outcome.deduplication().capacityIsUpperBound);
                               }};
     }},
    {"FifoAndSocket",
     [](SpaceAnalysisScanTree &tree) {
         tree.files().directory(QStringLiteral("s")).socket(QStringLiteral("s/sock"));
         tree.fifo(QStringLiteral("s/pipe"));
         // Neither is a regular file, so both are listed without adding to the folder's file count
         // or to the bytes.
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 2, .entries = 2},
                               {},
                               false,
                               [](const SpaceAnalysisScanOutcome &outcome) {
                                   EXPECT_EQ(outcome.entry(0).kind, SpaceAnalysisEntryKind::other);
                                   EXPECT_EQ(outcome.entry(1).kind, SpaceAnalysisEntryKind::other);
                                   EXPECT_EQ(outcome.node(0).fileCount, 0);
                                   EXPECT_FALSE(outcome.deduplication().capacityIsUpperBound);
                               }};
     }},
    {"PackageBesideAFolderNamedLikeOne",
     [](SpaceAnalysisScanTree &tree) {
         tree.files()
             .fileOfSize(QStringLiteral("s/Tool.APP/Contents/MacOS/tool"), 8000)
             .fileOfSize(QStringLiteral("s/Tool.app.backup/readme"), 3000);
         const qint64 package = tree.allocated(QStringLiteral("s/Tool.APP/Contents/MacOS/tool"));
         const qint64 readme = tree.allocated(QStringLiteral("s/Tool.app.backup/readme"));
         const QString packagePath = tree.path(QStringLiteral("s/Tool.APP"));
         // Inspected are `Tool.APP`, `Tool.app.backup` and `readme`, but nothing inside the
         // package. The two names show that the suffix is matched without regard to case and only
         // at the end. The nodes are `s` and the backup folder.
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 3, .entries = 2, .nodes = 2, .bytes = package + readme},
                               {},
                               false,
                               [package, packagePath](const SpaceAnalysisScanOutcome &outcome) {
                                   const SpaceAnalysisEntry entry = outcome.entry(spaceWalkEntryAt(outcome, packagePath));
                                   EXPECT_EQ(entry.kind, SpaceAnalysisEntryKind::package);
                                   EXPECT_EQ(entry.allocatedBytes, package);
                                   // A package gives its blocks as its length too, not the 8000
                                   // bytes of the file inside.
                                   EXPECT_EQ(entry.logicalBytes, package);
                                   EXPECT_EQ(outcome.node(0).childDirectoryCount, 1) << "a package is no folder";
                                   EXPECT_EQ(outcome.node(0).fileCount, 0) << "nor a file";
                               }};
     }},
    {"PackageWithHardLinksAndANestedPackage",
     [](SpaceAnalysisScanTree &tree) {
         tree.files()
             .fileOfSize(QStringLiteral("s/Suite.app/Contents/a.bin"), 10000)
             .hardLink(QStringLiteral("s/Suite.app/Contents/b.bin"), QStringLiteral("s/Suite.app/Contents/a.bin"))
             .symlink(QStringLiteral("s/Suite.app/Contents/link"), QStringLiteral("a.bin"))
             .fileOfSize(QStringLiteral("s/Suite.app/Contents/PlugIns/Inner.plugin/x.bin"), 4000);
         // Inside a package every path counts and nested packages are plain folders.
         const qint64 size = 2 * tree.allocated(QStringLiteral("s/Suite.app/Contents/a.bin")) +
                             tree.allocated(QStringLiteral("s/Suite.app/Contents/PlugIns/Inner.plugin/x.bin"));
         // The link figures and `skippedLinks` stay 0: neither the hard links nor the symbolic
         // link inside the package reach the scan's counters. The symbolic link adds no bytes to
         // the package either.
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 1, .entries = 1, .bytes = size},
                               {},
                               false,
                               [size](const SpaceAnalysisScanOutcome &outcome) {
                                   EXPECT_EQ(outcome.entry(0).kind, SpaceAnalysisEntryKind::package);
                                   EXPECT_EQ(outcome.entry(0).allocatedBytes, size);
                               }};
     }},
    {"ChainOfSeventyFolders",
     [](SpaceAnalysisScanTree &tree) {
         // `s` is at depth 0 and `d1` at depth 1. Folders are listed down to depth 64, so `d64`
         // still yields `d65`, which gets a node but is not listed itself: 65 inspected, 66 nodes,
         // 1 unreadable. `bottom.bin` lies in `d70` and is not reached, so no entry is expected.
         QString chain = QStringLiteral("s");
         for (int depth = 1; depth <= 70; ++depth)
             chain += QStringLiteral("/d%1").arg(depth);
         tree.files().fileOfSize(chain + u"/bottom.bin", 100);
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 65, .unreadable = 1, .nodes = 66},
                               {},
                               false,
                               [](const SpaceAnalysisScanOutcome &outcome) {
                                   for (qsizetype i = 0; i < outcome.nodeCount(); ++i) {
                                       const SpaceAnalysisTreeNode node = outcome.node(i);
                                       // In a chain without branches each folder's node comes
                                       // right after its parent's, so index and depth agree.
                                       EXPECT_EQ(node.depth, i);
                                       EXPECT_EQ(node.isReadable, node.depth < 65) << node.depth;
                                   }
                               }};
     }},
    // A package walks like the scope: its folders past the deepest level listed (counted from the
    // scope root) are not listed, and each one cut so is counted unreadable, so that its short size
    // says so; everything else is counted exactly.
    {"PackageDeeperThanTheDeepestListedLevel",
     [](SpaceAnalysisScanTree &tree) {
         QString chain = QStringLiteral("s/Deep.app");
         tree.files().fileOfSize(chain + u"/f", 3000);
         // The seven files in `d64` to `d70` are missing from the expected sum. Only `d64` counts
         // as unreadable, since the walk does not learn of the folders below it.
         for (int level = 1; level <= 70; ++level) {
             chain += QStringLiteral("/d%1").arg(level);
             tree.files().fileOfSize(chain + u"/f", 3000);
         }
         tree.files().fileOfSize(QStringLiteral("s/beside.bin"), 5000);
         // Deep.app lies one level below the scope root, d63 at 64: 64 folders are listed.
         const qint64 package = 64 * tree.allocated(QStringLiteral("s/Deep.app/f"));
         const qint64 beside = tree.allocated(QStringLiteral("s/beside.bin"));
         const QString packagePath = tree.path(QStringLiteral("s/Deep.app"));
         // The two inspected are `Deep.app` and `beside.bin`. The package is no node, so the scope
         // root's node is the only one.
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 2, .unreadable = 1, .entries = 2, .bytes = package + beside},
                               {},
                               false,
                               [package, packagePath](const SpaceAnalysisScanOutcome &outcome) {
                                   const qsizetype entry = spaceWalkEntryAt(outcome, packagePath);
                                   EXPECT_EQ(outcome.entry(entry).kind, SpaceAnalysisEntryKind::package);
                                   EXPECT_EQ(outcome.entry(entry).allocatedBytes, package);
                               }};
     }},
    // A folder inside a package that cannot be listed counts unreadable too; the rest is summed.
    {"PackageWithAFolderUnreadableToAnOrdinaryUser",
     [](SpaceAnalysisScanTree &tree) {
         tree.files()
             .fileOfSize(QStringLiteral("s/Tool.app/Contents/open.bin"), 3000)
             .fileOfSize(QStringLiteral("s/Tool.app/Contents/Locked/secret.bin"), 3000)
             .mode(QStringLiteral("s/Tool.app/Contents/Locked"), 0);
         // Mode 0 does not stop root, which is why this case is marked unprivileged. The package
         // stays one inspected item and one entry, and `secret.bin` is left out of its size.
         const qint64 open = tree.allocated(QStringLiteral("s/Tool.app/Contents/open.bin"));
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 1, .unreadable = 1, .entries = 1, .bytes = open},
                               {},
                               true,
                               [open](const SpaceAnalysisScanOutcome &outcome) {
                                   EXPECT_EQ(outcome.entry(0).allocatedBytes, open);
                               }};
     }},
    {"EmptyScope",
     [](SpaceAnalysisScanTree &tree) {
         tree.files().directory(QStringLiteral("s"));
         // Every figure keeps its default: the scope root gives one node, and nothing is
         // inspected.
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"), QStringLiteral("空文件夹"))},
                               {},
                               {},
                               false,
                               [](const SpaceAnalysisScanOutcome &outcome) {
                                   const SpaceAnalysisTreeNode root = outcome.node(0);
                                   EXPECT_TRUE(root.isReadable);
                                   // The name given with the scope is shown, not the folder's own
                                   // name `s`.
                                   EXPECT_EQ(root.displayName, QStringLiteral("空文件夹"));
                                   EXPECT_EQ(root.depth, 0);
                               }};
     }},
    {"ScopeRootRemovedAfterValidation",
     [](SpaceAnalysisScanTree &tree) {
         tree.files().fileOfSize(QStringLiteral("s/a.bin"), 100);
         // The scope has to be made before the folder is removed, so that it is the scan that
         // finds it missing.
         const SpaceAnalysisScope scope = tree.scope(QStringLiteral("s"));
         EXPECT_TRUE(QDir(tree.path(QStringLiteral("s"))).removeRecursively());
         // The vanished root still has its node, marked unreadable, and the scan ends as a normal
         // one that is not cancelled.
         return SpaceWalkSetup{{scope},
                               {.unreadable = 1},
                               {},
                               false,
                               [](const SpaceAnalysisScanOutcome &outcome) { EXPECT_FALSE(outcome.node(0).isReadable); }};
     }},
    {"ScopeRootReplacedByALink",
     [](SpaceAnalysisScanTree &tree) {
         tree.files().fileOfSize(QStringLiteral("elsewhere/a.bin"), 100).symlink(QStringLiteral("s"),
                                                                                tree.path(QStringLiteral("elsewhere")));
         // The link at the root is not followed, so `a.bin` is not counted. It shows up as an
         // unreadable folder and not as a skipped link.
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.unreadable = 1},
                               {},
                               false,
                               [](const SpaceAnalysisScanOutcome &outcome) { EXPECT_FALSE(outcome.node(0).isReadable); }};
     }},
    {"FolderRefusedByTheFolderOpen",
     [](SpaceAnalysisScanTree &tree) {
         tree.files()
             .fileOfSize(QStringLiteral("s/open/a.bin"), 100)
             .fileOfSize(QStringLiteral("s/secret/b.bin"), 100)
             .fileOfSize(QStringLiteral("s/secret/inner/c.bin"), 100);
         const QString secret = tree.path(QStringLiteral("s/secret"));
         // Inspected are `open`, `secret` and `open/a.bin`: a refused folder is itself counted and
         // gets a node, but `b.bin` and `inner` are not seen.
         return SpaceWalkSetup{
             {tree.scope(QStringLiteral("s"))},
             {.inspected = 3, .unreadable = 1, .entries = 1, .nodes = 3,
              .bytes = tree.allocated(QStringLiteral("s/open/a.bin"))},
             [](int parent, const char *name, int flags) {
                 // Folders are opened by their name relative to the parent's descriptor, so
                 // comparing the bare name is enough. `errno` is set as a failing `openat` would
                 // set it.
                 if (std::strcmp(name, "secret") == 0) {
                     errno = EACCES;
                     return -1;
                 }
                 return ::openat(parent, name, flags);
             },
             false,
             [secret](const SpaceAnalysisScanOutcome &outcome) {
                 EXPECT_FALSE(outcome.node(spaceWalkNodeAt(outcome, secret)).isReadable);
             }};
     }},
    {"FolderUnreadableToAnOrdinaryUser",
     [](SpaceAnalysisScanTree &tree) {
         tree.files()
             .fileOfSize(QStringLiteral("s/open/a.bin"), 100)
             .fileOfSize(QStringLiteral("s/locked/b.bin"), 100)
             .mode(QStringLiteral("s/locked"), 0);
         const QString locked = tree.path(QStringLiteral("s/locked"));
         // Expects the same figures as the refused open above, but brought about by real
         // permissions, so that the system's own error is covered as well.
         return SpaceWalkSetup{
             {tree.scope(QStringLiteral("s"))},
             {.inspected = 3, .unreadable = 1, .entries = 1, .nodes = 3,
              .bytes = tree.allocated(QStringLiteral("s/open/a.bin"))},
             {},
             true,
             [locked](const SpaceAnalysisScanOutcome &outcome) {
                 EXPECT_FALSE(outcome.node(spaceWalkNodeAt(outcome, locked)).isReadable);
             }};
     }},
    // A scope holding the home Trash counts the Trash's space, but none of its files is offered as a
    // large file; a folder merely named like a volume's Trash, below the volume's top, is ordinary.
    {"ScopeHoldingTheHomeTrash",
     [](SpaceAnalysisScanTree &tree) {
         tree.files()
             .fileOfSize(QStringLiteral("s/Trash/files/old/big.bin"), 40000)
             .fileOfSize(QStringLiteral("s/Trash/info/big.bin.trashinfo"), 100)
             .fileOfSize(QStringLiteral("s/.Trash-1000/files/kept.bin"), 30000)
             .fileOfSize(QStringLiteral("s/movie.mov"), 50000);
         qint64 bytes = 0;
         for (const char *file : {"s/Trash/files/old/big.bin", "s/Trash/info/big.bin.trashinfo",
                                  "s/.Trash-1000/files/kept.bin", "s/movie.mov"})
             bytes += tree.allocated(QString::fromLatin1(file));
         const QStringList offered{tree.path(QStringLiteral("s/movie.mov")),
                                   tree.path(QStringLiteral("s/.Trash-1000/files/kept.bin"))};
         // Ten are inspected: `Trash`, its `files`, `old`, `big.bin`, `info`, `big.bin.trashinfo`,
         // `.Trash-1000`, its `files`, `kept.bin` and `movie.mov`. Six of them are folders, which
         // together with `s` make seven nodes; the other four are the entries.
         SpaceWalkSetup setup{{tree.scope(QStringLiteral("s"))},
                              {.inspected = 10, .entries = 4, .nodes = 7, .bytes = bytes},
                              {},
                              false,
                              [offered](const SpaceAnalysisScanOutcome &outcome) {
                                  QStringList large;
                                  for (const SpaceAnalysisEntry &file : SpaceAnalysisLargeFiles::candidates(
                                           &outcome, SpaceAnalysisLargeFileRule{1}))
                                      large.append(file.path);
                                  // Both lists are sorted, so the order in which the candidates
                                  // come does not matter here.
                                  large.sort();
                                  QStringList expected = offered;
                                  expected.sort();
                                  EXPECT_EQ(large, expected);
                              }};
         // Without this the live home Trash would be used, and the `Trash` folder of this tree
         // would be an ordinary one.
         setup.homeTrash = tree.path(QStringLiteral("s/Trash"));
         return setup;
     }},
    // A scope that is itself inside the home Trash offers nothing.
    {"ScopeInsideTheHomeTrash",
     [](SpaceAnalysisScanTree &tree) {
         tree.files().fileOfSize(QStringLiteral("Trash/files/big.bin"), 40000);
         SpaceWalkSetup setup{
             {tree.scope(QStringLiteral("Trash/files"))},
             {.inspected = 1, .entries = 1, .bytes = tree.allocated(QStringLiteral("Trash/files/big.bin"))},
             {},
             false,
             [](const SpaceAnalysisScanOutcome &outcome) {
                 // The walk starts below the Trash folder and does not pass it, so the entry has
                 // to be recognised from where the scope itself lies. Its bytes count all the
                 // same.
                 EXPECT_TRUE(outcome.entryIsInsideTrash(0));
                 EXPECT_TRUE(
                     SpaceAnalysisLargeFiles::candidates(&outcome, SpaceAnalysisLargeFileRule{1}).isEmpty());
             }};
         setup.homeTrash = tree.path(QStringLiteral("Trash"));
         return setup;
     }},
    {"NameThatIsNotUtf8",
     [](SpaceAnalysisScanTree &tree) {
         // A file of the same size outside the scope tells how much space the odd one takes.
         tree.files().directory(QStringLiteral("s")).fileOfSize(QStringLiteral("same-size.txt"), 3000);
         // In UTF-8 the byte E9 must be followed by continuation bytes, and the dot is none, so
         // the name cannot be decoded exactly. `allocated` takes a `QString`, which cannot spell
         // this name; hence the stand-alone file of the same 3000 bytes.
         tree.fileNamed(QStringLiteral("s"), QByteArrayLiteral("caf\xe9.txt"), QByteArray(3000, 'n'));
         return SpaceWalkSetup{{tree.scope(QStringLiteral("s"))},
                               {.inspected = 1, .entries = 1, .bytes = tree.allocated(QStringLiteral("same-size.txt"))},
                               {},
                               false,
                               [](const SpaceAnalysisScanOutcome &outcome) {
                                   const SpaceAnalysisEntry entry = outcome.entry(0);
                                   // The decoded path no longer leads back to the file, and the
                                   // entry has to say so. The shown name keeps the readable part
                                   // and has a replacement character for the odd byte.
                                   EXPECT_FALSE(entry.pathIsExact);
                                   EXPECT_TRUE(entry.displayName.startsWith(QStringLiteral("caf")));
                                   EXPECT_TRUE(entry.displayName.contains(QChar::ReplacementCharacter));
                               }};
     }},
};

// GoogleTest finds this function through the namespace of its argument and prints the case's name
// in messages; otherwise it would print the bytes of the struct.
void PrintTo(const SpaceWalkCase &walkCase, std::ostream *stream)
{
    *stream << walkCase.name;
}

class SpaceAnalysisScannerWalkCases : public testing::TestWithParam<SpaceWalkCase>
{
};

} // namespace

TEST_P(SpaceAnalysisScannerWalkCases, CountsWhatTheTreeHolds)
{
    SpaceAnalysisScanTree tree;
    // Runs before any scan: it creates the files and reads back their sizes, so the expected
    // figures belong to this very tree.
    const SpaceWalkSetup setup = GetParam().setup(tree);
    SpaceAnalysisSharedOutcome outcome;
    if (setup.unprivileged) {
        // There is no second scan with eight workers here, as their threads would not run as the
        // ordinary user.
        UnprivilegedCall::run([&] { outcome = spaceWalkScan(setup, 1); });
    } else {
        outcome = spaceWalkScan(setup, 1);
        // Walks the same files again, now in parallel. Only the comparison below looks at this
        // outcome; the figures further down are checked on the first one.
        const SpaceAnalysisSharedOutcome parallel = spaceWalkScan(setup, 8);
        EXPECT_EQ(SpaceAnalysisOutcomeComparison::differences(*parallel, *outcome), QStringList())
            << "eight workers must find what one finds";
    }
    // Everything below reads through this pointer, so the test ends here if no outcome was
    // assigned.
    ASSERT_TRUE(outcome);

    const SpaceWalkExpected &expected = setup.expected;
    const SpaceAnalysisScanSummary &summary = outcome->summary();
    EXPECT_EQ(summary.inspectedEntryCount, expected.inspected);
    EXPECT_EQ(summary.unreadableDirectoryCount, expected.unreadable);
    EXPECT_EQ(summary.skippedSymbolicLinkCount, expected.skippedLinks);
    // Has no field in `SpaceWalkExpected` because it is the same for each case, as are the
    // cancelled flag and the last two link counts below.
    EXPECT_EQ(summary.unknownSizeCount, 0);
    EXPECT_EQ(summary.scannedTotalBytes, expected.bytes);
    EXPECT_FALSE(summary.cancelled);
    EXPECT_EQ(outcome->entryCount(), expected.entries);
    EXPECT_EQ(outcome->nodeCount(), expected.nodes);
    const SpaceAnalysisDeduplicationSummary &links = outcome->deduplication();
    EXPECT_EQ(links.hardLinkGroupCount, expected.linkGroups);
    EXPECT_EQ(links.hardLinkMemberCount, expected.linkMembers);
    EXPECT_EQ(links.deduplicatedBytes, expected.deduplicated);
    EXPECT_EQ(links.crossDeviceGroupCount, 0);
    EXPECT_EQ(links.datalessPlaceholderCount, 0);
    // Beyond the figures of the case, the outcome must also agree with itself.
    EXPECT_EQ(SpaceAnalysisOutcomeInvariants::violations(*outcome), QStringList());
    if (setup.check)
        setup.check(*outcome);
}

// Names each test after its case, as in
// `Trees/SpaceAnalysisScannerWalkCases.CountsWhatTheTreeHolds/SparseFile`, so that one case can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Trees, SpaceAnalysisScannerWalkCases, testing::ValuesIn(spaceWalkCases),
                         [](const testing::TestParamInfo<SpaceWalkCase> &info) { return std::string(info.param.name); });
