/*
 * Builds a sample home on disk, then moves it aside so that it can be copied back for each start.
 * Cleanup files, applications and downloads are written as plain files, while the space-change
 * records, the history and the ignore rules go through the encoder, store and repository for their
 * formats. The order matters: the records need the fingerprint, the fingerprint needs the salt,
 * and all writing has to end before the directory is renamed.
 */
#include "AccessibilityCrawlHome.h"

#include "../space/SpaceChangeTestSupport.h"
#include "FakeApplicationBuilder.h"
#include "FileContents.h"
#include "FileIgnoreRuleRepository.h"
#include "FileTreeBuilder.h"
#include "HistoryFixtures.h"
#include "IgnoreRuleSamples.h"
#include "OperationHistoryStore.h"
#include "SpaceAnalysisScopeValidator.h"
#include "SpaceChangeFingerprint.h"
#include "SpaceChangeHistoryDocument.h"
#include "SpaceChangeStoragePaths.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

// GoogleTest's ASSERT macros return from the function they stand in and cannot be used in a
// constructor, hence the separate void fillHome and the EXPECT here. A failed assertion in
// fillHome ends only the filling: the rename still runs, on a partly filled home.
AccessibilityCrawlHome::AccessibilityCrawlHome(const QString &sessionBusAddress, TemporaryHome::FirstRunGuide guide)
    : m_home(sessionBusAddress, guide)
{
    if (guide == TemporaryHome::FirstRunGuide::finished)
        fillHome();
    // Comes last because everything above writes to the home's own path, which is gone after this
    // until the fixture is copied back.
    EXPECT_TRUE(QDir().rename(home(), fixture())) << home().toStdString();
}

void AccessibilityCrawlHome::fillHome()
{
    const StandardLocations locations = m_home.locations();
    // What the cleanup scan finds in its four places.
    FileTreeBuilder(locations.userCachesDirectory())
        .fileOfSize(u"com.example.viewer/thumbnails.db"_qs, 200'000)
        .fileOfSize(u"com.example.viewer/index.cache"_qs, 50'000);
    FileTreeBuilder(locations.userLogsDirectory()).fileOfSize(u"viewer.log"_qs, 30'000);
    FileTreeBuilder(locations.crashReportsDirectory()).fileOfSize(u"viewer.crash"_qs, 20'000);

    // Two applications; one with leftovers in four places, a background item among them.
    const QString viewer = u"org.fixture.fakeviewer"_qs;
    FileTreeBuilder applications(locations.userApplicationsDirectory());
    FakeApplicationBuilder(applications, u"Atlas Maps.app"_qs).standardInfo(u"org.fixture.atlas"_qs, u"Atlas Maps"_qs);
    FakeApplicationBuilder(applications, u"Fake Viewer.app"_qs)
        .standardInfo(viewer, u"Fake Viewer"_qs)
        .executable(u"FakeViewer"_qs);
    // Each path carries the bundle identifier given to Fake Viewer above, which ties these files
    // to it; Atlas Maps gets none.
    FileTreeBuilder(locations.libraryDirectory())
        .fileOfSize(u"Caches/"_qs + viewer + u"/cache.db", 40'000)
        .fileOfSize(u"Logs/"_qs + viewer + u"/run.log", 20'000)
        .fileOfSize(u"Application Support/"_qs + viewer + u"/store.json", 10'000)
        .file(u"LaunchAgents/"_qs + viewer + u".plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Label</key><string>" +
                  viewer.toUtf8() + "</string><key>Program</key><string>/usr/bin/true</string></dict></plist>\n");

    // The space analysis's common folder "下载": large files, nested folders, an installer and a note.
    FileTreeBuilder(locations.downloadsDirectory())
        .allocatedFile(u"Videos/holiday.mov"_qs, 130'000'000)
        .allocatedFile(u"Archives/2025/backup.zip"_qs, 110'000'000)
        .fileOfSize(u"Archives/2025/list.txt"_qs, 2'000)
        .fileOfSize(u"Installer.dmg"_qs, 400'000)
        .fileOfSize(u"notes.txt"_qs, 1'000);

    // Two earlier records of that folder, a day apart, so that a scan of it has changes to show.
    const SpaceChangeStoragePaths space = SpaceChangeStoragePaths::in();
    const QString salt(64, u'c');
    // The newline belongs to the file only: the fingerprint below is computed from the bare 64
    // characters.
    ASSERT_TRUE(writeFileBytes(space.saltFilePath, (salt + u'\n').toUtf8()));
    const std::optional<QString> fingerprint = SpaceChangeFingerprint::compute(
        {SpaceAnalysisScopeValidator::lexicallyNormalizedAbsolutePath(locations.downloadsDirectory())}, salt);
    ASSERT_TRUE(fingerprint.has_value());
    const double now = double(QDateTime::currentSecsSinceEpoch());
    // Times count back from the clock, so the records are one and two days old whenever the test
    // runs. The later figure, 240'000'000, lies just under the 240'403'000 bytes requested for the
    // files above.
    const std::expected<QByteArray, QString> records = SpaceChangeHistoryDocument::encoded(
        {SpaceChangeTestSupport::snapshot(now - 2 * 86'400, 150'000'000, *fingerprint),
         SpaceChangeTestSupport::snapshot(now - 86'400, 240'000'000, *fingerprint)});
    ASSERT_TRUE(records.has_value());
    ASSERT_TRUE(writeFileBytes(space.historyFilePath, *records));

    // History: a cleanup and an uninstall with their detail, and an old summary.
    using namespace HistoryFixtures;
    OperationHistoryRecord summary = record("00000000-0000-4000-8000-000000000001", u"cleanup"_qs, utc(2026, 3, 2, 9, 0, 0));
    summary.summary.title = u"旧版清理"_qs;
    summary.detailMessage = u"旧版记录只保存了摘要，没有逐项详情。"_qs;
    OperationHistoryStore history;
    // Appended newest first, 4 March down to 2 March, one at a time.
    for (const OperationHistoryRecord &stored :
         {completeRecord("00000000-0000-4000-8000-000000000003", utc(2026, 3, 4, 9, 0, 0), u"磁盘清理 2 项"_qs),
          completeUninstallRecord("00000000-0000-4000-8000-000000000002", utc(2026, 3, 3, 9, 0, 0), u"卸载 Editor"_qs),
          summary}) {
        QFuture<OperationHistoryStore::AppendResult> appended = history.append(stored);
        // Waiting here keeps events running, which a blocking result() would not, and ends each
        // write before the home is renamed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return appended.isFinished(); }, 20'000));
        ASSERT_TRUE(appended.result().has_value());
    }

    // One ignore rule of each kind.
    ASSERT_TRUE(FileIgnoreRuleRepository::writeDocument(FileIgnoreRuleRepository::defaultFilePath(),
                                                        {IgnoreRuleDocument::currentSchemaVersion,
                                                         IgnoreRuleSamples::allKindsNewestFirst()})
                    .has_value());
}
