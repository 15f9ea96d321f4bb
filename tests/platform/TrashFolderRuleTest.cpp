#include "TrashFolderRule.h"

#include "FileFacts.h"
#include "FileTreeBuilder.h"
#include "PrivateMountNamespace.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct stat trashRuleStatusOf(const QString &path)
{
    struct stat status
    {
    };
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// Asks the rule about the folder `name` of `parent`.
bool isTrashFolderAt(const TrashFolderRule &rule, const QString &parent, const QByteArray &name)
{
    const UniqueFileDescriptor folder = openFolderHandle(parent);
    return rule.isTrashFolder(folder.get(), name, trashRuleStatusOf(parent + u'/' + QString::fromUtf8(name)));
}

} // namespace

TEST(TrashFolderRule, VolumeTrashNamesAreTheAdministratorsAndEachUsersOwn)
{
    const struct
    {
        const char *name;
        bool trash;
    } table[] = {
        {".Trash", true},           {".Trash-1000", true}, {".Trash-0", true}, {".Trash-", false},
        {".Trash-1000x", false},    {".trash", false},     {"Trash", false},   {".Trash-a", false},
        {".Trash-1000-old", false}, {".Trashes", false},
    };
    for (const auto &row : table)
        EXPECT_EQ(TrashFolderRule::isVolumeTrashName(row.name), row.trash) << row.name;
}

TEST(TrashFolderRule, TheHomeTrashIsKnownByIdentityAndVolumeTrashesOnlyAtAVolumesTop)
{
    QTemporaryDir folder;
    FileTreeBuilder tree(folder.path());
    tree.directory(QStringLiteral("share/Trash/files"))
        .directory(QStringLiteral("Downloads/.Trash-1000/files"))
        .directory(QStringLiteral("Downloads/.Trash"))
        .file(QStringLiteral("Downloads/.Trash-1001"))
        .symlink(QStringLiteral("Downloads/Trash link"), tree.path(QStringLiteral("share/Trash")));
    const TrashFolderRule rule(tree.path(QStringLiteral("share/Trash")));

    EXPECT_TRUE(isTrashFolderAt(rule, tree.path(QStringLiteral("share")), "Trash"));
    EXPECT_FALSE(isTrashFolderAt(rule, tree.path(QStringLiteral("share/Trash")), "files"));
    // Not at the top of a volume, these are ordinary folders of that name (and a file is no folder).
    EXPECT_FALSE(isTrashFolderAt(rule, tree.path(QStringLiteral("Downloads")), ".Trash-1000"));
    EXPECT_FALSE(isTrashFolderAt(rule, tree.path(QStringLiteral("Downloads")), ".Trash"));
    EXPECT_FALSE(isTrashFolderAt(rule, tree.path(QStringLiteral("Downloads")), ".Trash-1001"));
    // The link itself is no folder; the walks never follow it.
    EXPECT_FALSE(isTrashFolderAt(rule, tree.path(QStringLiteral("Downloads")), "Trash link"));
    // A home Trash that does not exist yet matches nothing.
    EXPECT_FALSE(isTrashFolderAt(TrashFolderRule(tree.path(QStringLiteral("missing/Trash"))),
                                 tree.path(QStringLiteral("share")), "Trash"));

    EXPECT_TRUE(TrashFolderRule::isVolumeTopFolder(openFolderHandle(QStringLiteral("/")).get()));
    EXPECT_FALSE(
        TrashFolderRule::isVolumeTopFolder(openFolderHandle(tree.path(QStringLiteral("Downloads"))).get()));
}

TEST(TrashFolderRule, AFolderMountedAsItsOwnVolumeHasItsTrashFoldersRecognised)
{
    if (!PrivateMountNamespace::enter())
        return;
    QTemporaryDir folder;
    const QString downloads = folder.path() + u"/Downloads";
    ASSERT_TRUE(PrivateMountNamespace::mountFreshVolume(downloads));
    FileTreeBuilder volume(downloads);
    volume.directory(QStringLiteral(".Trash-1000/files"))
        .directory(QStringLiteral(".Trash"))
        .directory(QStringLiteral("sub/.Trash-1000"));
    const TrashFolderRule rule({});

    EXPECT_TRUE(TrashFolderRule::isVolumeTopFolder(openFolderHandle(downloads).get()));
    EXPECT_TRUE(isTrashFolderAt(rule, downloads, ".Trash-1000"));
    EXPECT_TRUE(isTrashFolderAt(rule, downloads, ".Trash"));
    EXPECT_FALSE(isTrashFolderAt(rule, downloads + u"/sub", ".Trash-1000"));
    EXPECT_FALSE(isTrashFolderAt(rule, downloads, "sub"));
}
