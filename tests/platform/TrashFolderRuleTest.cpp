#include "TrashFolderRule.h"

#include "FileFacts.h"
#include "FileTreeBuilder.h"
#include "MountTable.h"
#include "PrivateMountNamespace.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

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

namespace {

// The folder "/proc", always a mount's top folder, described by a mount table of the test's own: one
// line per mount, `device` "major:minor", `root` the folder of its file system that is mounted.
struct TrashRuleMount
{
    QByteArray device;
    QByteArray root;
    QByteArray mountPoint;
};

bool procIsTrashFolderUnder(const QList<TrashRuleMount> &mounts)
{
    QTemporaryDir proc;
    FileTreeBuilder tree(proc.path());
    QByteArray table;
    int id = 20;
    for (const TrashRuleMount &mount : mounts)
        table += QByteArray::number(++id) + " 1 " + mount.device + ' ' + mount.root + ' ' + mount.mountPoint +
                 " rw,nosuid - somefs somesource rw\n";
    tree.file(QStringLiteral("self/mountinfo"), table);
    return isTrashFolderAt(TrashFolderRule({}, proc.path()), QStringLiteral("/"), "proc");
}

} // namespace

// A mount's top folder is a Trash folder when the folder of its file system that it shows is one, or
// lies inside one: a bind mount of a volume's Trash counts wherever it is mounted. Told from the
// mount table's root field, here for "/proc" under tables of the test's own.
TEST(TrashFolderRule, AMountShowingAVolumeTrashIsATrashFolderWhereverItIsMounted)
{
    const struct stat proc = trashRuleStatusOf(QStringLiteral("/proc"));
    const QByteArray device = MountTable::deviceField(proc.st_dev);
    const QByteArray otherDevice = QByteArray::number(major(proc.st_dev) + 1) + ":0";
    const struct
    {
        const char *name;
        QList<TrashRuleMount> mounts;
        bool trash;
    } table[]{
        {"the whole file system", {{device, "/", "/proc"}}, false},
        {"a user's Trash of the volume", {{device, "/.Trash-1000", "/proc"}}, true},
        {"inside a user's Trash", {{device, "/.Trash-1000/files/old", "/proc"}}, true},
        {"inside the administrators' Trash", {{device, "/.Trash/1000/files", "/proc"}}, true},
        {"a folder of the volume", {{device, "/projects", "/proc"}}, false},
        {"a Trash name below the volume's top", {{device, "/projects/.Trash-1000", "/proc"}}, false},
        {"a Trash at the top of another mount of the same file system",
         {{device, "/@home", "/home"}, {device, "/@home/.Trash-1000/files", "/proc"}},
         true},
        {"the same names on another file system",
         {{otherDevice, "/@home", "/home"}, {device, "/@home/.Trash-1000/files", "/proc"}},
         false},
        {"the visible mount is the later one",
         {{device, "/.Trash-1000", "/proc"}, {device, "/", "/proc"}},
         false},
        {"a table without the mount", {{device, "/.Trash-1000", "/elsewhere"}}, false},
    };
    for (const auto &row : table)
        EXPECT_EQ(procIsTrashFolderUnder(row.mounts), row.trash) << row.name;
}

// With real bind mounts: a volume's Trash and the home Trash shown elsewhere are Trash folders there.
TEST(TrashFolderRule, BindMountsOfAVolumeTrashAndOfTheHomeTrashAreTrashFolders)
{
    if (!PrivateMountNamespace::enter())
        return;
    QTemporaryDir folder;
    const QString volume = folder.path() + u"/Backup";
    ASSERT_TRUE(PrivateMountNamespace::mountFreshVolume(volume));
    FileTreeBuilder tree(folder.path());
    tree.directory(QStringLiteral("Backup/.Trash-1000/files/old"))
        .directory(QStringLiteral("Backup/projects"))
        .directory(QStringLiteral("home/share/Trash/files/album"));
    ASSERT_TRUE(PrivateMountNamespace::bindMount(tree.path(QStringLiteral("Backup/.Trash-1000")),
                                                 tree.path(QStringLiteral("views/volume-trash"))));
    ASSERT_TRUE(PrivateMountNamespace::bindMount(tree.path(QStringLiteral("Backup/projects")),
                                                 tree.path(QStringLiteral("views/projects"))));
    ASSERT_TRUE(PrivateMountNamespace::bindMount(tree.path(QStringLiteral("home/share/Trash/files")),
                                                 tree.path(QStringLiteral("views/home-trash-files"))));
    const TrashFolderRule rule(tree.path(QStringLiteral("home/share/Trash")));

    EXPECT_TRUE(isTrashFolderAt(rule, tree.path(QStringLiteral("views")), "volume-trash"));
    EXPECT_TRUE(isTrashFolderAt(rule, tree.path(QStringLiteral("views")), "home-trash-files"));
    EXPECT_FALSE(isTrashFolderAt(rule, tree.path(QStringLiteral("views")), "projects"));
    const auto inside = rule.isAtOrInsideTrashFolder(
        openFolderHandle(tree.path(QStringLiteral("views/volume-trash/files/old"))).get());
    ASSERT_TRUE(inside.has_value());
    EXPECT_TRUE(*inside);
}
