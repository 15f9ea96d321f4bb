/*
 * Builds real file trees in temporary directories and checks what
 * UpdatePackageGuard::verifyExtractedLayout returns for them. A tree starts as a small valid
 * bundle, gets one deviation, and must then yield either the bundle's absolute path or one exact
 * refusal with its kind, number and text. The helpers create what would be costly or awkward to
 * make by hand: a huge file without its data, and thousands of empty files. The size and count
 * limits are tested on both sides, and the helpers' own bytes and files count towards them.
 */
#include "FileTreeBuilder.h"
#include "UnprivilegedCall.h"
#include "UpdatePackageGuard.h"
#include "UpdatePackageGuardPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

using TreeGuardTestErrorKind = UpdatePackageGuardError::Kind;

UpdatePackageGuardError treeGuardError(TreeGuardTestErrorKind kind, QString text = {}, qint64 number = 0)
{
    return {kind, number, std::move(text), {}};
}

// Three files with 8 + 6 + 1 = 15 bytes in total. The tests of the size and count limits subtract
// these figures, so a change here must be carried over there.
void treeGuardBundle(FileTreeBuilder &tree)
{
    tree.file(QStringLiteral("Mirelune.app/Contents/Info.plist"), "<plist/>")
        .file(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), "binary")
        .file(QStringLiteral("Mirelune.app/Contents/Resources/.hidden"), "x");
}

// Resizing sets the length without writing data, so the large rows need little disk space. With
// the bundle's 15 bytes, a file of 419,430,400 - 15 bytes brings the total exactly to the limit,
// and one byte more is refused with the total 419,430,401. The folder must already exist.
void treeGuardSparse(const QString &path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

// Each descriptor is closed at once, so the count is not bound by the limit on open files. A
// failed ASSERT leaves only this helper, not the test that called it.
void treeGuardManyFiles(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        const QByteArray path = (folder + QStringLiteral("/f") + QString::number(i)).toLocal8Bit();
        const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(descriptor, 0);
        ::close(descriptor);
    }
}

} // namespace

TEST(UpdatePackageGuardTree, AcceptsOnlyTheBundleWithinTheLimitsAndWithoutLinks)
{
    const struct
    {
        const char *name;
        std::function<void(FileTreeBuilder &)> build;
        // Paths in the expected refusal are relative to the root and made absolute below.
        std::optional<UpdatePackageGuardError> refusal;
        // Set where the refusal names a file, because the temporary root is known only once the
        // row runs.
        bool pathInText = false;
        // Put before the absolute path.
        const char *prefix = "";
    } cases[] = {
        {"the bundle", [](FileTreeBuilder &) {}, std::nullopt, false},
        {"with __MACOSX", [](FileTreeBuilder &t) { t.file(QStringLiteral("__MACOSX/Mirelune.app/._x")); }, std::nullopt, false},
        {"a hidden extra top-level file", [](FileTreeBuilder &t) { t.file(QStringLiteral(".DS_Store")); },
         treeGuardError(TreeGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("extracted top-level: .DS_Store, Mirelune.app")), false},
        {"a second bundle", [](FileTreeBuilder &t) { t.directory(QStringLiteral("Other.app")); },
         treeGuardError(TreeGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("extracted top-level: Mirelune.app, Other.app")), false},
        {"a dangling link deep inside",
         [](FileTreeBuilder &t) { t.symlink(QStringLiteral("Mirelune.app/Contents/Resources/a/b/c/gone"), QStringLiteral("../../nowhere")); },
         treeGuardError(TreeGuardTestErrorKind::walkSymlinkFound, QStringLiteral("Mirelune.app/Contents/Resources/a/b/c/gone")), true},
        {"a link to a folder", [](FileTreeBuilder &t) { t.symlink(QStringLiteral("Mirelune.app/Contents/Frameworks"), QStringLiteral("/usr/lib")); },
         treeGuardError(TreeGuardTestErrorKind::walkSymlinkFound, QStringLiteral("Mirelune.app/Contents/Frameworks")), true},
        {"a file with a second name outside the tree",
         [](FileTreeBuilder &t) {
             // The directory is static so that the original name still exists while the guard
             // runs. A local one would be deleted when this function returns, leaving the copy
             // with a single link and nothing to detect.
             static const QTemporaryDir outside;
             const QByteArray original = QFile::encodeName(outside.path() + u"/original");
             ::unlink(original.constData());
             // Opening for writing creates the file, and the temporary QFile closes it at the end
             // of the statement; link() needs an existing file on the same file system.
             ASSERT_TRUE(QFile(QFile::decodeName(original)).open(QIODevice::WriteOnly));
             ASSERT_EQ(::link(original.constData(), QFile::encodeName(t.path(QStringLiteral("Mirelune.app/Contents/Resources/copy"))).constData()), 0);
         },
         treeGuardError(TreeGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("Mirelune.app/Contents/Resources/copy")), true,
         "hard link: "},
        {"a FIFO",
         [](FileTreeBuilder &t) {
             // Opening a FIFO for reading blocks until a writer appears, so the guard has to judge
             // it by its type.
             ASSERT_EQ(::mkfifo(QFile::encodeName(t.path(QStringLiteral("Mirelune.app/Contents/pipe"))).constData(), 0644), 0);
         },
         treeGuardError(TreeGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("Mirelune.app/Contents/pipe")), true,
         "special file: "},
        {"exactly the byte limit",
         [](FileTreeBuilder &t) { treeGuardSparse(t.path(QStringLiteral("Mirelune.app/Contents/Resources/big")), 419'430'400 - 15); },
         std::nullopt, false},
        {"one byte over",
         [](FileTreeBuilder &t) { treeGuardSparse(t.path(QStringLiteral("Mirelune.app/Contents/Resources/big")), 419'430'401 - 15); },
         treeGuardError(TreeGuardTestErrorKind::walkTotalTooLarge, {}, 419'430'401), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        FileTreeBuilder tree(root.path());
        // The bundle comes first because some rows put their extra entry straight into its
        // Contents or Resources folder, which must exist by then.
        treeGuardBundle(tree);
        c.build(tree);
        const auto result = UpdatePackageGuard::verifyExtractedLayout(root.path());
        if (!c.refusal) {
            EXPECT_EQ(result, UpdatePackageGuard::Result<QString>(root.path() + QStringLiteral("/Mirelune.app")));
            continue;
        }
        UpdatePackageGuardError expected = *c.refusal;
        // Gives, for example, "special file: " followed by the root, a slash and
        // Mirelune.app/Contents/pipe; for symbolic links the prefix is empty and the text is the
        // path alone.
        if (c.pathInText)
            expected.text = QString::fromUtf8(c.prefix) + root.path() + u'/' + expected.text;
        EXPECT_EQ(result, UpdatePackageGuard::Result<QString>(std::unexpected(expected)));
    }
}

TEST(UpdatePackageGuardTree, RefusesAMissingRootAndABundleThatIsNoFolder)
{
    QTemporaryDir root;
    FileTreeBuilder(root.path()).file(QStringLiteral("Mirelune.app"), "not a folder");
    EXPECT_EQ(UpdatePackageGuard::verifyExtractedLayout(root.path()),
              UpdatePackageGuard::Result<QString>(std::unexpected(
                  treeGuardError(TreeGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("Mirelune.app is not a directory")))));
    // An empty root can be listed and is refused for its layout, with nothing after the colon,
    // while a missing root is a walk failure that names the path.
    QTemporaryDir empty;
    EXPECT_EQ(UpdatePackageGuard::verifyExtractedLayout(empty.path()),
              UpdatePackageGuard::Result<QString>(std::unexpected(treeGuardError(TreeGuardTestErrorKind::zipLayoutUnexpected, QStringLiteral("extracted top-level: ")))));
    const QString missing = empty.path() + QStringLiteral("/gone");
    EXPECT_EQ(UpdatePackageGuard::verifyExtractedLayout(missing),
              UpdatePackageGuard::Result<QString>(std::unexpected(treeGuardError(TreeGuardTestErrorKind::walkFailed, QStringLiteral("list ") + missing))));
}

TEST(UpdatePackageGuardTree, CountsFilesNotFoldersAgainstTheLimit)
{
    QTemporaryDir root;
    FileTreeBuilder tree(root.path());
    tree.directory(QStringLiteral("Mirelune.app/Contents/Resources/many"));
    // Three files of the bundle and the many folders around them.
    treeGuardManyFiles(tree.path(QStringLiteral("Mirelune.app/Contents/Resources/many")), 19'997);
    treeGuardBundle(tree);
    // 19,997 files and the bundle's three make 20,000, which is still accepted. The folders would
    // push the count over the limit if they were included.
    EXPECT_TRUE(UpdatePackageGuard::verifyExtractedLayout(root.path()).has_value());
    tree.file(QStringLiteral("Mirelune.app/one-more"));
    EXPECT_EQ(UpdatePackageGuard::verifyExtractedLayout(root.path()),
              UpdatePackageGuard::Result<QString>(std::unexpected(treeGuardError(TreeGuardTestErrorKind::walkTooManyFiles, {}, 20'001))));
}

TEST(UpdatePackageGuardTree, AFolderThatCannotBeListedRefusesTheTree)
{
    QTemporaryDir root;
    // QTemporaryDir creates its folder for the owner alone; other users must be able to enter it,
    // or the refusal would name the root and not Private.
    ASSERT_EQ(::chmod(root.path().toLocal8Bit().constData(), 0755), 0);
    FileTreeBuilder tree(root.path());
    treeGuardBundle(tree);
    // If the guard merely skipped a folder it cannot list, this link would go unnoticed and the
    // tree would be accepted.
    tree.symlink(QStringLiteral("Mirelune.app/Contents/Private/hidden-link"), QStringLiteral("/etc"));
    for (const QString &folder : {QStringLiteral("Mirelune.app"), QStringLiteral("Mirelune.app/Contents"),
                                  QStringLiteral("Mirelune.app/Contents/MacOS"), QStringLiteral("Mirelune.app/Contents/Resources")})
        tree.mode(folder, 0755);
    tree.mode(QStringLiteral("Mirelune.app/Contents/Private"), 0);
    // A default-constructed result is a success with an empty string, so the comparison fails if
    // the call below never assigns it.
    UpdatePackageGuard::Result<QString> result;
    // Mode 0 does not hold back a superuser, so the check must not run with such rights.
    UnprivilegedCall::run([&] { result = UpdatePackageGuard::verifyExtractedLayout(root.path()); });
    // Without its permissions back, the folder could not be emptied when the temporary directory
    // is removed.
    tree.mode(QStringLiteral("Mirelune.app/Contents/Private"), 0755);
    EXPECT_EQ(result, UpdatePackageGuard::Result<QString>(std::unexpected(treeGuardError(
                          TreeGuardTestErrorKind::walkFailed, QStringLiteral("enumerate ") + root.path() + QStringLiteral("/Mirelune.app/Contents/Private")))));
}
