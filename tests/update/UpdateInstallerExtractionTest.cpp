/*
 * Drives UpdateInstaller's ZIP extraction and its removal functions on real files below temporary
 * folders, then compares the returned result, the log and the disk with what is expected. The
 * extraction tests create the target folder, write an archive with ZipArchiveWriter or the
 * fixture's `zip` run, and call extractZIP. Faulty input must give an extractionFailed error,
 * whose wording for the user is kept apart from the library's own text in the log. The removal
 * test builds trees holding links and compares the linked folder before and after the calls.
 */
#include "SystemErrorText.h"
#include "FileTreeBuilder.h"
#include "LogCapture.h"
#include "UpdateInstaller.h"
#include "UpdateInstallerFixture.h"
#include "ZipArchiveWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <archive.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link counts as present even when its target is gone; a stat-based check would
// miss a dangling link left behind.
bool extractionTestExists(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// The file type and permission bits together, so a folder where a file was expected also fails a
// comparison. A path that cannot be examined gives 0, which equals no expected mode here.
mode_t extractionTestMode(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

} // namespace

TEST(UpdateInstallerExtraction, WritesNothingOutsideItsFolderFromHostileArchives)
{
    const QTemporaryDir directory;
    // The real folder the link entry below points at. It stays empty unless an entry is written
    // through that link.
    const QString victim = directory.path() + u"/victim";
    ASSERT_TRUE(QDir().mkpath(victim));
    const QByteArray absolute = QFile::encodeName(directory.path() + u"/absolute-planted");
    const struct
    {
        const char *name;
        ZipArchiveWriter archive;
        // Relative to the temporary folder; none of them may exist afterwards.
        QStringList outside;
        // Part of the library's failure text, which goes to the log only.
        QString message;
    } cases[] = {
        {"an absolute name", ZipArchiveWriter().file(absolute), {QStringLiteral("absolute-planted")}, {}},
        {"a name climbing out",
         ZipArchiveWriter().directory("Mirelune.app/").file("Mirelune.app/../../climbed"),
         {QStringLiteral("climbed")},
         {}},
        {"a file through a link entry",
         ZipArchiveWriter()
             .directory("Mirelune.app/")
             .symlink("Mirelune.app/out", QFile::encodeName(victim))
             .file("Mirelune.app/out/planted"),
         {QStringLiteral("victim/planted")},
         QStringLiteral("neither a regular file nor a folder")},
        {"a relative link entry",
         ZipArchiveWriter().symlink("up", "..").file("up/planted"),
         {QStringLiteral("planted")},
         QStringLiteral("neither a regular file nor a folder")},
    };
    int index = 0;
    for (const auto &c : cases) {
        // Names the case in failure messages, as the assertions in this loop are shared by the
        // whole table.
        SCOPED_TRACE(c.name);
        const QString folder = directory.path() + u"/case" + QString::number(index) + u"/extracted";
        // The index moves on only here, after the folder's name was made from it, so both paths
        // share one number: case0/extracted and case0/package.zip in the first round. Creating the
        // folder also creates the parent that the package is written into.
        const QString package = directory.path() + u"/case" + QString::number(index++) + u"/package.zip";
        ASSERT_TRUE(QDir().mkpath(folder));
        c.archive.write(package);

        // Made anew in each round and before the extraction, so that the messages of this case are
        // there to be searched.
        LogCapture log("mirelune.update");
        const UpdateInstaller::Result<QString> result = UpdateInstaller::extractZIP(package, folder);

        ASSERT_FALSE(result.has_value());
        // Compares the whole error, not just its kind: the user sees one general sentence, while
        // the library's detail is looked for in the log below.
        EXPECT_EQ(result.error(), UpdateInstallError::withText(UpdateInstallError::Kind::extractionFailed,
                                                               u"压缩包中的条目已损坏或不能安全解出"_qs));
        EXPECT_TRUE(log.contains(c.message)) << log.messages().join(u'\n').toStdString();
        for (const QString &path : c.outside)
            EXPECT_FALSE(extractionTestExists(directory.path() + u'/' + path)) << path.toStdString();
        EXPECT_TRUE(QDir(victim).isEmpty());
    }
}

TEST(UpdateInstallerExtraction, FailsOnEveryWarningOfTheLibrary)
{
    const QTemporaryDir directory;
    ZipArchiveWriter::Entry badCrc("Mirelune.app/file", "contents");
    // Overrides the checksum recorded for the entry while its data stays "contents", so the
    // mismatch shows only once the data is read.
    badCrc.crc = 0x12345678;
    // Records a size of 4 for the 8 bytes of "contents". The Unix mode 0100644, a regular file,
    // sits in the upper 16 bits of the attributes.
    ZipArchiveWriter::Entry shortSize("Mirelune.app/file", "contents", 0, 0, quint32(0100644) << 16, 4);
    // Takes the place of writeExtractedBlock and fails as a full disk would, but with ARCHIVE_WARN
    // instead of ARCHIVE_FATAL. Extraction that stopped only at fatal results would pass over the
    // lost data. The errno set on the archive is what the expected system text for ENOSPC is
    // derived from.
    const auto failingWrites = [](struct archive *writer, const void *, size_t, int64_t) -> ssize_t {
        archive_set_error(writer, ENOSPC, "Write failed");
        return ARCHIVE_WARN;
    };
    const struct
    {
        const char *name;
        ZipArchiveWriter archive;
        UpdateInstaller::ExtractionBlockWriter writeBlock;
        // Part of the failure text.
        QString message;
    } cases[] = {
        {"a CRC that does not match the data", ZipArchiveWriter().add(badCrc),
         UpdateInstaller::writeExtractedBlock, {}},
        {"a recorded size other than the data's", ZipArchiveWriter().add(shortSize),
         UpdateInstaller::writeExtractedBlock, {}},
        {"writes that fail", ZipArchiveWriter().file("Mirelune.app/file", "contents"), failingWrites,
         SystemErrorText::forErrno(ENOSPC)},
    };
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = directory.path() + u"/case" + QString::number(index) + u"/extracted";
        const QString package = directory.path() + u"/case" + QString::number(index++) + u"/package.zip";
        ASSERT_TRUE(QDir().mkpath(folder));
        c.archive.write(package);

        const UpdateInstaller::Result<QString> result = UpdateInstaller::extractZIP(package, folder, c.writeBlock);

        ASSERT_FALSE(result.has_value());
        // Only the kind is compared as a whole; the text is searched for a part, since its wording
        // differs between the cases.
        EXPECT_EQ(result.error().kind, UpdateInstallError::Kind::extractionFailed);
        EXPECT_TRUE(result.error().text.contains(c.message)) << result.error().text.toStdString();
    }
}

TEST(UpdateInstallerExtraction, DropsSetuidSetgidAndStickyBits)
{
    const QTemporaryDir directory;
    const QString folder = directory.path() + u"/extracted";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The modes hold type, special bit and permissions: 0104755 is a regular file (0100000) with
    // setuid (04000) and 0755. They are shifted as quint32 because 0104755 << 16 does not fit a
    // signed 32-bit int.
    ZipArchiveWriter()
        .add({"Mirelune.app/setuid", {}, 0, 0, quint32(0104755) << 16})
        .add({"Mirelune.app/setgid", {}, 0, 0, quint32(0102775) << 16})
        .add({"Mirelune.app/sticky/", {}, 0, 0, (quint32(041777) << 16) | 0x10})
        .write(directory.path() + u"/package.zip");

    ASSERT_TRUE(UpdateInstaller::extractZIP(directory.path() + u"/package.zip", folder).has_value());

    // Permissions follow umask 022 on the extraction's thread, whatever the process's umask is.
    EXPECT_EQ(extractionTestMode(folder + u"/Mirelune.app/setuid"), mode_t(S_IFREG | 0755));
    // From 02775 the setgid bit is dropped and umask 022 takes the group's write bit: 0775 becomes
    // 0755. The sticky folder's 01777 comes down to 0755 in the same way.
    EXPECT_EQ(extractionTestMode(folder + u"/Mirelune.app/setgid"), mode_t(S_IFREG | 0755));
    EXPECT_EQ(extractionTestMode(folder + u"/Mirelune.app/sticky"), mode_t(S_IFDIR | 0755));
}

TEST(UpdateInstallerExtraction, ExtractsAZipOfTheBundleAndLeavesTheProcessFolderAndUmaskAlone)
{
    UpdateInstallerFixture fixture;
    // Adds a non-ASCII file name and content, and a file of 3 << 20 = 3145728 bytes, to the
    // standard bundle before it is zipped.
    fixture.writePackage([](FileTreeBuilder &tree) {
        tree.file(QStringLiteral("Mirelune.app/Contents/Resources/名字.txt"), "中文")
            .fileOfSize(QStringLiteral("Mirelune.app/Contents/Resources/large.bin"), 3 << 20);
    });
    const QString folder = fixture.staging() + u"/extracted";
    ASSERT_TRUE(QDir().mkpath(folder));
    char before[4096] = {};
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    // A umask unlike the 022 that extraction works with: had 077 been applied, the executable's
    // 0755 would become 0700 and the snapshots below would differ.
    const mode_t umaskBefore = ::umask(077);

    const UpdateInstaller::Result<QString> result = UpdateInstaller::extractZIP(fixture.package(), folder);

    // The umask can be read only by setting it, so this one call restores the old value and
    // returns the one extraction left. It comes before the next ASSERT, which could leave the test
    // with 077 still set for the process.
    EXPECT_EQ(::umask(umaskBefore), mode_t(077));
    char after[4096] = {};
    ASSERT_NE(::getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, before);
    ASSERT_TRUE(result.has_value()) << result.error().text.toStdString();
    EXPECT_EQ(*result, folder);
    // Compares with the source folder the package was zipped from, which writePackage leaves in
    // place.
    EXPECT_EQ(UpdateInstallerFixture::snapshot(folder + u"/Mirelune.app"),
              UpdateInstallerFixture::snapshot(fixture.newBundleSource()));
}

TEST(UpdateInstallerExtraction, ReportsAPackageThatCannotBeOpenedOrRead)
{
    const QTemporaryDir directory;
    const QString folder = directory.path() + u"/extracted";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile garbage(directory.path() + u"/garbage.zip");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'g'));
    // Closing flushes QFile's buffer, so extractZIP finds all 4096 bytes on disk.
    garbage.close();

    const auto missing = UpdateInstaller::extractZIP(directory.path() + u"/missing.zip", folder);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), UpdateInstallError::withText(UpdateInstallError::Kind::extractionFailed,
                                                            u"文件或文件夹不存在"_qs));

    // Begins only after the missing package was tried, so that the count of one below concerns the
    // garbage file alone.
    LogCapture log("mirelune.update");
    const auto unreadable = UpdateInstaller::extractZIP(garbage.fileName(), folder);
    ASSERT_FALSE(unreadable.has_value());
    EXPECT_EQ(unreadable.error(), UpdateInstallError::withText(UpdateInstallError::Kind::extractionFailed,
                                                               u"压缩包格式有误或已损坏"_qs));
    // The library's own text is logged, cut to a bounded length.
    ASSERT_EQ(log.messages().size(), 1);
    // The prefix is measured with the longest number an int can print, -2147483648, so the limit
    // holds for any error code; 200 more characters are left for the library's text.
    EXPECT_LE(log.messages().first().size(), QStringLiteral("Extracting the update package failed: archive error -2147483648: ").size() + 200);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST(UpdateInstallerRemoval, DeletesTreesButNeverWhatTheirLinksPointAt)
{
    const QTemporaryDir directory;
    FileTreeBuilder tree(directory.path());
    // Links lead to the victims by absolute and relative paths; "../../../victim" climbs from
    // Contents over the backup and Applications to the root. Mode 0500 takes away the write
    // permission that deleting entries from Contents needs, so removal has to cope with a
    // read-only folder.
    tree.file(QStringLiteral("victim/keep.txt"), "keep")
        .file(QStringLiteral("victim-file"), "keep")
        .file(QStringLiteral("attempt/update-package.zip"), "zip")
        .file(QStringLiteral("attempt/extracted/Mirelune.app/Contents/Info.plist"), "x")
        .symlink(QStringLiteral("attempt/extracted/Mirelune.app/Contents/victim"),
                 directory.path() + u"/victim")
        .symlink(QStringLiteral("attempt/extracted/file-link"), directory.path() + u"/victim-file")
        .mode(QStringLiteral("attempt/extracted/Mirelune.app/Contents"), 0500)
        .file(QStringLiteral("Applications/Mirelune.app.backup-1/Contents/MacOS/Mirelune"), "old")
        .symlink(QStringLiteral("Applications/Mirelune.app.backup-1/Contents/victim"),
                 QStringLiteral("../../../victim"))
        .file(QStringLiteral("Applications/Mirelune.app.backup-1.journal"), "{}")
        .symlink(QStringLiteral("Applications/link-to-victim"), directory.path() + u"/victim");
    const QMap<QString, QString> victimBefore =
        UpdateInstallerFixture::snapshot(tree.path(QStringLiteral("victim")));

    UpdateInstaller::clearStaging(tree.path(QStringLiteral("attempt")));
    UpdateInstaller::stageCleanup(tree.path(QStringLiteral("Applications/Mirelune.app.backup-1")));
    // Here the path handed over is itself a link to a folder: the link has to go and the folder
    // behind it has to stay.
    UpdateInstaller::clearStaging(tree.path(QStringLiteral("Applications/link-to-victim")));

    EXPECT_FALSE(extractionTestExists(tree.path(QStringLiteral("attempt"))));
    // Empty means that the backup, the journal beside it and the link are gone, although
    // stageCleanup was given only the backup's path.
    EXPECT_TRUE(QDir(tree.path(QStringLiteral("Applications"))).isEmpty());
    EXPECT_EQ(UpdateInstallerFixture::snapshot(tree.path(QStringLiteral("victim"))), victimBefore);
    // Lies beside the victim folder, so the snapshot does not cover it.
    EXPECT_TRUE(QFile::exists(tree.path(QStringLiteral("victim-file"))));
    // Nothing there is no failure.
    UpdateInstaller::clearStaging(tree.path(QStringLiteral("attempt")));
}
