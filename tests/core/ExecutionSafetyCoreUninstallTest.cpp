/*
 * Checks the same last look for uninstall items, which are either application bundles or leftovers
 * in the user's Library. The fixture builds both trees in a temporary folder, items are recorded
 * from them, and validateUninstall judges each one against two separate sets of allowed roots.
 * Applications must also still carry the recorded bundle identifier and not be running. Most tests
 * use the real identifier reader and process check; one passes in substitutes to drive those two
 * answers directly. The last test covers the fixed list of leftover paths.
 */
#include "ExecutionSafetyCore.h"

#include "FileTreeBuilder.h"
#include "InfoPlistFixture.h"
#include "InjectedBundleIdentifierReader.h"
#include "InjectedRunningApplicationChecker.h"
#include "RecordedCandidates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using Code = ExecutionResultReasonCode;

namespace {

// Goes into the recorded items, the Info.plist files and the leftover names alike, so a mismatch
// arises just where a test makes one.
const QString identifier = QStringLiteral("com.example.Fixture");

// The trees are built from dir and the allowed sets from the trees, so the order of the members
// matters here as well.
class UninstallSafetyTest : public testing::Test
{
protected:
    // Both paths are relative to Library: category becomes the item's root, such as Caches, and
    // libraryRelative the item itself.
    UninstallItemCandidate residue(UninstallItemKind kind, const QString &libraryRelative, const QString &category)
    {
        return RecordedCandidates::uninstallItem(kind, identifier, library.path(category),
                                                 library.path(libraryRelative));
    }
    UninstallItemCandidate application(const QString &name)
    {
        return RecordedCandidates::uninstallItem(UninstallItemKind::applicationBundle, identifier, applications.root(),
                                                 applications.path(name));
    }
    std::optional<ExecutionValidationFailure> failureOf(const UninstallItemCandidate &item)
    {
        const auto validation = ExecutionSafetyCore::validateUninstall(item, applicationRoots, residueRoots);
        if (validation)
            return std::nullopt;
        return validation.error();
    }

    QTemporaryDir dir;
    FileTreeBuilder applications{dir.path() + u"/Applications"};
    FileTreeBuilder library{dir.path() + u"/home/Library"};
    QSet<QString> applicationRoots{applications.root()};
    // Logs is left out although it is a valid place for leftovers; the first refusal row depends
    // on that.
    QSet<QString> residueRoots{library.path(QStringLiteral("Caches")),
                               library.path(QStringLiteral("Preferences")),
                               library.path(QStringLiteral("Application Support"))};
};

} // namespace

TEST_F(UninstallSafetyTest, ResiduesAtTheirFixedPlacesAndUntouchedApplicationsPass)
{
    library.file(QStringLiteral("Preferences/") + identifier + u".plist", "prefs")
        .file(QStringLiteral("Caches/") + identifier + u"/data", "cache");
    // An Info.plist may be XML or binary, and the extension may be written in capitals; all three
    // bundles must pass.
    applications.file(QStringLiteral("Xml.app/Contents/Info.plist"), InfoPlistFixture::xml(identifier))
        .file(QStringLiteral("Binary.app/Contents/Info.plist"), InfoPlistFixture::binary(identifier))
        .file(QStringLiteral("Upper.APP/Contents/Info.plist"), InfoPlistFixture::xml(identifier));

    // The items are recorded here, after the files exist, and nothing changes before the check.
    const UninstallItemCandidate passing[] = {
        residue(UninstallItemKind::residueFile, QStringLiteral("Preferences/") + identifier + u".plist",
                QStringLiteral("Preferences")),
        residue(UninstallItemKind::residueDirectory, QStringLiteral("Caches/") + identifier, QStringLiteral("Caches")),
        application(QStringLiteral("Xml.app")),
        application(QStringLiteral("Binary.app")),
        application(QStringLiteral("Upper.APP")),
    };
    for (const UninstallItemCandidate &item : passing) {
        const auto validation = ExecutionSafetyCore::validateUninstall(item, applicationRoots, residueRoots);
        ASSERT_TRUE(validation) << item.path.toStdString() << ": "
                                << validation.error().reasonText.toStdString();
        EXPECT_EQ(validation->path, item.path);
    }
}

TEST_F(UninstallSafetyTest, EveryRefusalHasItsOwnCodeAndText)
{
    // Unlike the cleanup table, these rows share files made up front. The order counts: the row
    // that goes one level too deep records a folder which the later row "residue gone" deletes.
    library.directory(QStringLiteral("Caches/") + identifier + u"/nested")
        .file(QStringLiteral("Logs/") + identifier + u"/x.log")
        .file(QStringLiteral("Preferences/") + identifier + u".plist")
        .directory(QStringLiteral("Application Support/") + identifier)
        .file(QStringLiteral("Caches/") + identifier + u"/moved");
    applications.file(QStringLiteral("Fixture.app/Contents/Info.plist"), InfoPlistFixture::xml(identifier))
        .directory(QStringLiteral("Fixture.bundle"))
        .file(QStringLiteral("Renamed.app/Contents/Info.plist"), InfoPlistFixture::xml(identifier))
        .directory(QStringLiteral("NoInfo.app"));
    FileTreeBuilder elsewhere(dir.path() + u"/Elsewhere.app");

    struct Case
    {
        const char *name;
        std::function<UninstallItemCandidate()> arrange;
        Code code;
        QString text;
    };
    const QString invalidText = QStringLiteral("Bundle Identifier 不符合安全规则，已安全跳过。");
    const Case cases[] = {
        {"residue root not allowed",
         [&] {
             // The item sits exactly where the fixed rule expects it in Logs. What fails is its
             // root, which is not among the allowed ones.
             return residue(UninstallItemKind::residueDirectory, QStringLiteral("Logs/") + identifier,
                            QStringLiteral("Logs"));
         },
         Code::pathOutsideAllowedRoot, QStringLiteral("关联项目不在允许的用户资料根目录内，已安全跳过。")},
        {"residue one level too deep",
         [&] {
             // The folder lies below the allowed Caches root, but leftovers must match a fixed
             // path exactly, so a folder inside a leftover is no item of its own.
             return residue(UninstallItemKind::residueDirectory, QStringLiteral("Caches/") + identifier + u"/nested",
                            QStringLiteral("Caches"));
         },
         Code::residueRuleMismatch,
         QStringLiteral("关联路径与 Bundle Identifier 的固定规则不一致，已安全跳过。")},
        {"application root not allowed",
         [&] {
             UninstallItemCandidate item = application(QStringLiteral("Fixture.app"));
             // The bundle still lies below this folder, so a mere descendant test would pass; the
             // root itself is not in the set.
             item.rootPath = dir.path();
             return item;
         },
         Code::pathOutsideAllowedRoot, QStringLiteral("应用不在允许的 Applications 根目录内，已安全跳过。")},
        {"application without the app extension",
         [&] { return application(QStringLiteral("Fixture.bundle")); }, Code::fileTypeChanged,
         QStringLiteral("应用路径类型已变化，目标不再是 APP 应用包，已安全跳过。")},
        {"application outside its root",
         [&] {
             UninstallItemCandidate item = application(QStringLiteral("Fixture.app"));
             // The root stays allowed and the name still ends in .app. After cleaning, the path
             // points beside Applications and not into it.
             item.path = applications.root() + u"/../Elsewhere.app";
             return item;
         },
         Code::pathOutsideAllowedRoot, QStringLiteral("目标路径已超出允许的根目录，已安全跳过。")},
        {"residue file that became a folder",
         [&] {
             UninstallItemCandidate item =
                 residue(UninstallItemKind::residueFile, QStringLiteral("Preferences/") + identifier + u".plist",
                         QStringLiteral("Preferences"));
             // File and folder take turns at the same path. The new folder may differ in inode and
             // size too, yet the change of kind is the reason that must be reported.
             QFile::remove(item.path);
             QDir().mkpath(item.path);
             return item;
         },
         Code::fileTypeChanged, QStringLiteral("目标类型已变化，不再是扫描时的普通文件，已安全跳过。")},
        {"residue folder that became a file",
         [&] {
             UninstallItemCandidate item =
                 residue(UninstallItemKind::residueDirectory, QStringLiteral("Application Support/") + identifier,
                         QStringLiteral("Application Support"));
             // QDir::rmdir removes empty folders alone, and this one is empty. The name has to be
             // free before the file can take it.
             QDir().rmdir(item.path);
             library.file(QStringLiteral("Application Support/") + identifier);
             return item;
         },
         Code::fileTypeChanged, QStringLiteral("目标类型已变化，不再是扫描时的目录，已安全跳过。")},
        {"residue gone",
         [&] {
             UninstallItemCandidate item = residue(
                 UninstallItemKind::residueDirectory, QStringLiteral("Caches/") + identifier, QStringLiteral("Caches"));
             EXPECT_TRUE(QDir(item.path).removeRecursively());
             return item;
         },
         Code::pathChanged, QStringLiteral("原目标路径已不存在或路径结构已变化，执行前路径复验未通过。")},
        {"application replaced by another folder",
         [&] {
             UninstallItemCandidate item = application(QStringLiteral("Fixture.app"));
             // Changes the record and leaves the disk alone: a snapshot one inode off looks just
             // like a replaced bundle, and Fixture.app stays intact for the rows that follow.
             item.inode += 1;
             return item;
         },
         Code::identityChanged,
         QStringLiteral("目标身份已变化：deviceID 或 inode 与扫描快照不一致，已安全跳过。")},
        {"application changed size",
         [&] {
             UninstallItemCandidate item = application(QStringLiteral("Fixture.app"));
             // Here too the record is altered, by one byte, while identity still matches, so the
             // refusal is about metadata.
             item.logicalBytes += 1;
             return item;
         },
         Code::metadataChanged, QStringLiteral("目标容量或修改时间已变化，请重新扫描后再决定。")},
        {"application now names another bundle identifier",
         [&] {
             UninstallItemCandidate item = application(QStringLiteral("Renamed.app"));
             // Rewriting a file two levels down does not alter the bundle folder's own inode or
             // modification time, so the identifier has to be read again to notice the change.
             applications.file(QStringLiteral("Renamed.app/Contents/Info.plist"),
                               InfoPlistFixture::xml(u"com.example.Other"_qs));
             return item;
         },
         Code::bundleIdentifierChanged,
         QStringLiteral("应用 Bundle Identifier 与扫描快照不一致，已安全跳过。")},
        {"application without a readable identifier",
         [&] { return application(QStringLiteral("NoInfo.app")); }, Code::bundleIdentifierChanged,
         QStringLiteral("应用 Bundle Identifier 与扫描快照不一致，已安全跳过。")},
    };
    // The arrange step runs just before its check, so each row meets the shared trees as the rows
    // before it left them.
    for (const Case &row : cases) {
        const UninstallItemCandidate item = row.arrange();
        const auto failure = failureOf(item);
        ASSERT_TRUE(failure) << row.name;
        EXPECT_EQ(failure->reasonCode, row.code) << row.name;
        EXPECT_EQ(failure->reasonText, row.text) << row.name;
    }

    // An unsafe identifier is refused before anything else, whatever the item.
    for (const QString &unsafe : {QString(), u".a"_qs, u"a."_qs, u"a..b"_qs, u"a b"_qs, u"a/b"_qs}) {
        UninstallItemCandidate item = application(QStringLiteral("Fixture.app"));
        item.bundleIdentifier = unsafe;
        // This root alone would give pathOutsideAllowedRoot, as an earlier row shows. Getting the
        // identifier refusal in its place proves which check comes first.
        item.rootPath = dir.path();
        const auto failure = failureOf(item);
        ASSERT_TRUE(failure) << unsafe.toStdString();
        EXPECT_EQ(*failure, (ExecutionValidationFailure{Code::bundleIdentifierInvalid, invalidText}));
    }
    // Hyphens, underscores, digits and letters beyond ASCII are accepted.
    for (const QString &safe : {u"com.example-app_2"_qs, u"jp.例え.アプリ"_qs})
        EXPECT_TRUE(ExecutionSafetyCore::isSafeBundleIdentifier(safe)) << safe.toStdString();
}

TEST_F(UninstallSafetyTest, ARunningApplicationIsNotMoved)
{
    applications.file(QStringLiteral("Fixture.app/Contents/Info.plist"), InfoPlistFixture::xml(identifier))
        .directory(QStringLiteral("Fixture.app/Contents/MacOS"));
    const QString executable = applications.path(QStringLiteral("Fixture.app/Contents/MacOS/Fixture"));
    // A real program is copied into the bundle, so the process started from it has its executable
    // inside Fixture.app.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), executable));
    ASSERT_TRUE(QFile::setPermissions(executable, QFile::ReadOwner | QFile::ExeOwner));
    // Recorded once the bundle is complete, so that adding the program does not count as a change
    // since the scan.
    const UninstallItemCandidate item = application(QStringLiteral("Fixture.app"));

    QProcess process;
    // The 30 seconds just have to outlast the check. If an assertion ends the test early, the
    // destructor of QProcess kills the program.
    process.start(executable, {QStringLiteral("30")});
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_EQ(failureOf(item), (ExecutionValidationFailure{Code::applicationStillRunning,
                                                           u"应用仍在运行，请先退出应用后重试。"_qs}));
    process.kill();
    // Waiting also collects the ended child process. Without it, the next check could still find
    // the process in the system's table.
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(failureOf(item), std::nullopt);
}

TEST_F(UninstallSafetyTest, TheApplicationChecksAskTheGivenReaderAndChecker)
{
    // The bundle has no Info.plist, so the right identifier can come from nowhere but the given
    // reader.
    applications.directory(QStringLiteral("Fixture.app"));
    const UninstallItemCandidate item = application(QStringLiteral("Fixture.app"));
    InjectedBundleIdentifierReader reader;
    InjectedRunningApplicationChecker checker;
    // Runs the same unchanged item each time and returns the reason code, or nothing on a pass.
    // Just the two substitutes change between calls.
    const auto check = [&] {
        const auto validation =
            ExecutionSafetyCore::validateUninstall(item, applicationRoots, residueRoots, reader, checker);
        return validation ? std::nullopt : std::optional(validation.error().reasonCode);
    };
    EXPECT_EQ(check(), Code::bundleIdentifierChanged);
    // With a matching identifier, and nothing marked as running, the item passes; the next step
    // then changes the running state alone.
    reader.setIdentifier(item.path, identifier);
    EXPECT_EQ(check(), std::nullopt);
    checker.setRunning(identifier, true);
    EXPECT_EQ(check(), Code::applicationStillRunning);
}

// The home folder goes in without Library, which the function adds. Two places put a suffix on the
// identifier, .plist and .savedState; the others use it bare. Comparing whole sets also catches an
// extra path, which would widen what an uninstall may touch.
TEST(ExecutionSafetyCore, TheNineResiduePlacesOfABundleIdentifier)
{
    const QString library = QStringLiteral("/Users/a/Library/");
    const QSet<QString> expected{
        library + u"Caches/com.x",
        library + u"Logs/com.x",
        library + u"Preferences/com.x.plist",
        library + u"Saved Application State/com.x.savedState",
        library + u"Application Support/com.x",
        library + u"Containers/com.x",
        library + u"HTTPStorages/com.x",
        library + u"WebKit/com.x",
        library + u"Application Scripts/com.x",
    };
    EXPECT_EQ(ExecutionSafetyCore::expectedResiduePaths(QStringLiteral("/Users/a"), QStringLiteral("com.x")),
              expected);
}
