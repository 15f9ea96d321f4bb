/*
 * Checks how an ApplicationBundle is found and read, either from the path of its executable or
 * from the path of the bundle folder. Each test lays out a small tree in a temporary folder with
 * FileTreeBuilder, makes the bundle object and compares its answers with what was written.
 * Property lists come as XML text or as bytes made with libplist, and both forms are read through
 * the same accessors. The later tests cover layouts that must count as invalid, and links put at
 * different steps of the path.
 */
#include "ApplicationBundle.h"

#include "FileTreeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <plist/plist.h>

namespace {

const QByteArray xmlInfo = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>app.mirelune.Mirelune</string>
  <key>CFBundleExecutable</key><string>Mirelune</string>
  <key>CFBundleShortVersionString</key><string>1.2.3</string>
  <key>MireluneRelaunchProtocol</key><integer>2</integer>
  <key>NSHumanReadableCopyright</key><string>版权所有 © 2026</string>
</dict></plist>)";

QByteArray binaryInfo()
{
    plist_t dict = plist_new_dict();
    // The dictionary takes ownership of each node set into it, so the one plist_free below
    // releases them all.
    plist_dict_set_item(dict, "CFBundleExecutable", plist_new_string("Mirelune"));
    plist_dict_set_item(dict, "CFBundleVersion", plist_new_string("42"));
    plist_dict_set_item(dict, "Flag", plist_new_bool(1));
    char *bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict, &bytes, &length);
    // Copies exactly length bytes. Binary property lists contain zero bytes, so the length has to
    // be passed, and after the copy the buffer can be freed.
    QByteArray result(bytes, length);
    free(bytes);
    plist_free(dict);
    return result;
}

} // namespace

TEST(ApplicationBundle, ReadsInfoFromTheBundleAroundTheExecutable)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    tree.file(QStringLiteral("Mirelune.app/Contents/Info.plist"), xmlInfo)
        .file(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune"), "#!")
        .file(QStringLiteral("Mirelune.app/Contents/Resources/LICENSE.txt"), "licence");

    // The bundle lies three steps above the executable: from Mirelune.app/Contents/MacOS/Mirelune
    // up past MacOS and Contents to Mirelune.app.
    const auto bundle = ApplicationBundle::forExecutable(tree.path(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune")));
    ASSERT_TRUE(bundle.isValid());
    EXPECT_EQ(bundle.bundlePath(), tree.path(QStringLiteral("Mirelune.app")));
    EXPECT_EQ(bundle.infoString(QStringLiteral("CFBundleIdentifier")), u"app.mirelune.Mirelune");
    EXPECT_EQ(bundle.infoString(QStringLiteral("NSHumanReadableCopyright")), u"版权所有 © 2026");
    EXPECT_EQ(bundle.infoValue(QStringLiteral("MireluneRelaunchProtocol")).toLongLong(), 2);
    // A number is not a string.
    EXPECT_TRUE(bundle.infoString(QStringLiteral("MireluneRelaunchProtocol")).isEmpty());
    EXPECT_EQ(bundle.executablePath(), tree.path(QStringLiteral("Mirelune.app/Contents/MacOS/Mirelune")));
    // The name and the extension are passed apart and joined with a dot, so LICENSE and txt find
    // LICENSE.txt in Contents/Resources.
    EXPECT_EQ(bundle.resourcePath(QStringLiteral("LICENSE"), QStringLiteral("txt")),
              tree.path(QStringLiteral("Mirelune.app/Contents/Resources/LICENSE.txt")));
}

TEST(ApplicationBundle, ReadsBinaryPropertyLists)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    // Only Info.plist exists in this bundle. The executable it names is not on disk, and the
    // bundle still has to be valid.
    tree.file(QStringLiteral("X.app/Contents/Info.plist"), binaryInfo());
    const auto bundle = ApplicationBundle::atPath(tree.path(QStringLiteral("X.app")));
    ASSERT_TRUE(bundle.isValid());
    EXPECT_EQ(bundle.infoString(QStringLiteral("CFBundleVersion")), u"42");
    EXPECT_EQ(bundle.infoValue(QStringLiteral("Flag")), QVariant(true));
}

TEST(ApplicationBundle, IsEmptyWithoutABundleLayout)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    tree.file(QStringLiteral("bin/Mirelune"), "#!")
        .file(QStringLiteral("Broken.app/Contents/MacOS/Mirelune"), "#!")
        .file(QStringLiteral("Broken.app/Contents/Info.plist"), "not a property list")
        .file(QStringLiteral("Array.app/Contents/MacOS/Mirelune"), "#!")
        .file(QStringLiteral("Array.app/Contents/Info.plist"),
              R"(<?xml version="1.0"?><plist version="1.0"><array/></plist>)");

    // Each path fails for its own reason: no bundle folders around the file, an Info.plist that
    // does not parse, one that parses but has an array instead of a dictionary at its root, and a
    // bundle that is not there at all.
    for (const char *executable : {"bin/Mirelune", "Broken.app/Contents/MacOS/Mirelune", "Array.app/Contents/MacOS/Mirelune",
                                   "Missing.app/Contents/MacOS/Mirelune"}) {
        const auto bundle = ApplicationBundle::forExecutable(tree.path(QString::fromUtf8(executable)));
        EXPECT_FALSE(bundle.isValid()) << executable;
        // An invalid bundle still answers, with empty strings, so callers may ask it without
        // checking isValid first.
        EXPECT_TRUE(bundle.resourcePath(QStringLiteral("BrandMark"), QStringLiteral("svg")).isEmpty());
        EXPECT_TRUE(bundle.infoString(QStringLiteral("CFBundleIdentifier")).isEmpty());
    }
}

// A symbolic link on any part of the way from the folder that holds the bundle down to its
// Info.plist (the bundle itself, Contents, the file) leaves the bundle unread, even where the link
// leads to a whole bundle; one on the way to the executable (MacOS) leaves it unseen, and one at the
// executable is no file. The folder that holds the bundle is taken as the system resolves it.
TEST(ApplicationBundle, NoLinkBelowTheBundlesFolderIsFollowed)
{
    struct Case
    {
        const char *name;
        // Both link and target are relative to the temporary folder, and both are null in the row
        // without a link.
        const char *link;
        const char *target;
        // Says whether Info.plist can be read, not whether the executable is seen. The MacOS and
        // executable rows are readable although their executable does not count as found.
        bool readable;
    };
    const Case cases[] = {
        {"no link", nullptr, nullptr, true},
        {"the bundle", "Apps/Mirelune.app", "Whole.app", false},
        {"Contents", "Apps/Mirelune.app/Contents", "Whole.app/Contents", false},
        {"Info.plist", "Apps/Mirelune.app/Contents/Info.plist", "Whole.app/Contents/Info.plist", false},
        {"MacOS", "Apps/Mirelune.app/Contents/MacOS", "Whole.app/Contents/MacOS", true},
        {"the executable", "Apps/Mirelune.app/Contents/MacOS/Mirelune", "Whole.app/Contents/MacOS/Mirelune", true},
        {"the folder holding the bundle", "Apps", "Whole", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        FileTreeBuilder tree(dir.path());
        // Two whole bundles serve as link targets: Whole.app for links at the bundle or inside it,
        // and Whole/Mirelune.app for the row where Apps itself becomes a link to Whole.
        tree.file(QStringLiteral("Whole.app/Contents/Info.plist"), xmlInfo)
            .file(QStringLiteral("Whole.app/Contents/MacOS/Mirelune"), "#!")
            .file(QStringLiteral("Whole/Mirelune.app/Contents/Info.plist"), xmlInfo)
            .file(QStringLiteral("Whole/Mirelune.app/Contents/MacOS/Mirelune"), "#!");
        // In the Apps row nothing is created under that name, so the name is still free for the
        // link.
        if (!c.link || QByteArrayView(c.link) != "Apps") {
            tree.file(QStringLiteral("Apps/Mirelune.app/Contents/Info.plist"), xmlInfo)
                .file(QStringLiteral("Apps/Mirelune.app/Contents/MacOS/Mirelune"), "#!");
        }
        if (c.link) {
            const QString at = tree.path(QString::fromUtf8(c.link));
            // QFile::link does not replace an existing entry, so the real folder or file has to go
            // first. In the Contents row the whole Contents folder is removed and a link to
            // Whole.app/Contents takes its place; in the Apps row nothing is there and both
            // branches are skipped.
            if (QFileInfo(at).isDir()) {
                ASSERT_TRUE(QDir(at).removeRecursively());
            } else if (QFileInfo::exists(at)) {
                ASSERT_TRUE(QFile::remove(at));
            }
            ASSERT_TRUE(QFile::link(tree.path(QString::fromUtf8(c.target)), at));
        }
        const ApplicationBundle bundle = ApplicationBundle::atPath(tree.path(QStringLiteral("Apps/Mirelune.app")));
        EXPECT_EQ(bundle.isValid(), c.readable);
        // A link at the executable's own name is seen as the link it is.
        const bool executableFound = c.readable && (!c.link || QByteArrayView(c.link) == "Apps");
        const std::optional<struct stat> executable = bundle.executableStatus();
        // A missing status and the status of something other than a regular file both count as not
        // found, which covers the MacOS row and the executable row with one check.
        EXPECT_EQ(executable && S_ISREG(executable->st_mode), executableFound);
    }
}
