/*
 * Checks the parts that read an application's bundle identifier and tell whether the application
 * is running, both as system implementations and as injected doubles. The system ones receive an
 * open folder descriptor together with a path and work on trees in a temporary folder, with a real
 * child process for the running check. The doubles answer from values set beforehand, looked up by
 * path for identifiers and by identifier for the running state.
 */
#include "InjectedBundleIdentifierReader.h"
#include "InjectedRunningApplicationChecker.h"
#include "SystemBundleIdentifierReader.h"
#include "SystemRunningApplicationChecker.h"

#include "FileFacts.h"
#include "FileTreeBuilder.h"
#include "InfoPlistFixture.h"
#include "UniqueFileDescriptor.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>

TEST(SystemBundleIdentifierReader, ReadsTheIdentifierFromXmlAndBinaryInfoFilesOfTheOpenBundle)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    tree.file(QStringLiteral("Xml.app/Contents/Info.plist"), InfoPlistFixture::xml(u"com.example.Xml"_qs))
        .file(QStringLiteral("Binary.app/Contents/Info.plist"),
              InfoPlistFixture::binary(u"org.例子.二进制"_qs))
        .file(QStringLiteral("Missing.app/Contents/Info.plist"), InfoPlistFixture::xml(std::nullopt))
        .file(
            QStringLiteral("Number.app/Contents/Info.plist"),
            R"(<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleIdentifier</key><integer>7</integer></dict></plist>)")
        .file(QStringLiteral("Garbage.app/Contents/Info.plist"), "not a property list")
        .directory(QStringLiteral("Empty.app"))
        // A bundle whose parts were swapped for links is not read through them.
        .symlink(QStringLiteral("LinkedContents.app/Contents"), tree.path(QStringLiteral("Xml.app/Contents")))
        .symlink(QStringLiteral("LinkedInfo.app/Contents/Info.plist"),
                 tree.path(QStringLiteral("Xml.app/Contents/Info.plist")));

    const struct
    {
        const char *bundle;
        // Empty means that no identifier may be reported. The integer 7 in Number.app belongs here
        // too: it must not be turned into the text "7".
        std::optional<QString> identifier;
    } table[]{
        {"Xml.app", QStringLiteral("com.example.Xml")},
        {"Binary.app", QStringLiteral("org.例子.二进制")},
        {"Missing.app", std::nullopt},
        {"Number.app", std::nullopt},
        {"Garbage.app", std::nullopt},
        {"Empty.app", std::nullopt},
        {"LinkedContents.app", std::nullopt},
        {"LinkedInfo.app", std::nullopt},
    };
    const SystemBundleIdentifierReader reader;
    for (const auto &row : table) {
        const QString path = tree.path(QString::fromUtf8(row.bundle));
        // The handle is opened on the bundle folder itself, so it is valid even in the rows whose
        // links lie further inside. It owns the descriptor and keeps it open during the call
        // below.
        const UniqueFileDescriptor bundle = openFolderHandle(path);
        ASSERT_TRUE(bundle.isValid()) << row.bundle;
        EXPECT_EQ(reader.bundleIdentifier(bundle.get(), path), row.identifier) << row.bundle;
    }
}

TEST(SystemRunningApplicationChecker, SeesAProcessStartedFromInsideTheBundleUntilItEnds)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    tree.directory(QStringLiteral("Fixture.app/Contents/MacOS"))
        .directory(QStringLiteral("Fixture.app.other"));
    const QString executable = tree.path(QStringLiteral("Fixture.app/Contents/MacOS/Fixture"));
    // The program has to be a copy inside the bundle, because the checker goes by where a process
    // was started from; running /bin/sleep itself would not count.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), executable));
    ASSERT_TRUE(QFile::setPermissions(executable, QFile::ReadOwner | QFile::ExeOwner));
    // The bundle is reached through a link; the check compares real locations.
    tree.symlink(QStringLiteral("Linked.app"), tree.path(QStringLiteral("Fixture.app")));

    const SystemRunningApplicationChecker checker;
    // The trailing slash makes the path name the folder behind the link instead of the link
    // itself.
    const UniqueFileDescriptor bundle = openFolderHandle(tree.path(QStringLiteral("Linked.app/")));
    const UniqueFileDescriptor sibling = openFolderHandle(tree.path(QStringLiteral("Fixture.app.other")));
    ASSERT_TRUE(bundle.isValid());
    const QString id = QStringLiteral("com.example.Fixture");
    // Nothing runs from the bundle yet, so a positive answer further down must come from the
    // process started there.
    EXPECT_FALSE(checker.isRunning(bundle.get(), tree.path(QStringLiteral("Fixture.app")), id));

    QProcess process;
    // Thirty seconds outlast the checks, and the process still ends by itself if the test stops
    // early.
    process.start(executable, {QStringLiteral("30")});
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_TRUE(checker.isRunning(bundle.get(), tree.path(QStringLiteral("Fixture.app")), id));
    // A folder whose name merely begins with the bundle's is another folder.
    EXPECT_FALSE(checker.isRunning(sibling.get(), tree.path(QStringLiteral("Fixture.app.other")), id));

    process.kill();
    // kill only sends the signal. Waiting makes sure the process is gone and collected before the
    // last check.
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_FALSE(checker.isRunning(bundle.get(), tree.path(QStringLiteral("Fixture.app")), id));
}

TEST(ApplicationInspectionDoubles, AnswerFromWhatTheTestSet)
{
    InjectedBundleIdentifierReader reader;
    reader.setIdentifier(QStringLiteral("/Applications/A.app"), QStringLiteral("com.example.A"));
    // The double needs no open folder: -1 is not a descriptor, and the path alone selects the
    // answer.
    EXPECT_EQ(reader.bundleIdentifier(-1, QStringLiteral("/Applications/A.app")),
              QStringLiteral("com.example.A"));
    EXPECT_EQ(reader.bundleIdentifier(-1, QStringLiteral("/Applications/B.app")), std::nullopt);

    InjectedRunningApplicationChecker checker;
    checker.setRunning(QStringLiteral("com.example.A"), true);
    // Here the path is empty as well, so only the identifier decides.
    EXPECT_TRUE(checker.isRunning(-1, QString(), QStringLiteral("com.example.A")));
    checker.setRunning(QStringLiteral("com.example.A"), false);
    EXPECT_FALSE(checker.isRunning(-1, QString(), QStringLiteral("com.example.A")));
}
