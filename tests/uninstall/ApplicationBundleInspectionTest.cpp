/*
 * Builds small application bundles on disk, inspects them one at a time without a scan, and
 * compares the application record and its coverage with what each bundle held. A test creates the
 * bundle under a temporary directory, turns its path into the record that discovery would hand
 * over, and passes that record to the inspection. The identity is read from disk at that moment,
 * so the bundle must exist then, even in the test that deletes it afterwards. Coverage record 0 is
 * the measurement and record 1 the inspection, and the tests index them in that order.
 */
#include "ApplicationInspection.h"
#include "ApplicationScanTestSupport.h"
#include "InjectedCodeSignatureReader.h"

#include "FakeApplicationBuilder.h"
#include "FileTreeBuilder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// Fills the discovery record from lstat, which describes the path itself and not the target if it
// is a link. The path must exist when this is called, since five of the seven fields come from the
// status.
DiscoveredApplication inspectionDiscovered(const QString &path, const QString &root)
{
    struct stat status;
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    return {path,
            root,
            quint64(status.st_dev),
            quint64(status.st_ino),
            qint64(status.st_size),
            qint64(status.st_mtim.tv_sec),
            qint64(status.st_mtim.tv_nsec)};
}

// The reader is passed by address, so it must stay alive until the call returns. With the default
// null the inspection gets no injected reader.
ApplicationInspection inspectionOf(const DiscoveredApplication &discovered,
                                   const CodeSignatureReading *signatures = nullptr)
{
    ApplicationInspection::Settings settings;
    settings.signatures = signatures;
    return ApplicationInspection::inspect(discovered, ScanContext::begin(QDateTime::currentDateTimeUtc()),
                                          settings);
}

} // namespace

TEST(ApplicationInspection, NameVersionAndIdentifierComeFromInfoPlistWithTheFileNameAsLastResort)
{
    const QString display = u"CFBundleDisplayName"_qs;
    const QString bundleName = u"CFBundleName"_qs;
    const QString identifier = u"CFBundleIdentifier"_qs;
    const struct
    {
        const char *name;
        std::function<void(FakeApplicationBuilder &)> build;
        QString expectedName;
        std::optional<QString> expectedIdentifier;
        QStringList issues;
        CoverageStatus status;
    } table[]{
        {"display name first (binary form)",
         [&](FakeApplicationBuilder &b) {
             // Both names are present and differ, so the result shows which key wins.
             b.info({{display, u"显示名"_qs}, {bundleName, u"Name"_qs}, {identifier, u"com.example.a"_qs}},
                    true);
         },
         u"显示名"_qs,
         u"com.example.a"_qs,
         {},
         CoverageStatus::completed},
        {"an empty display name is kept",
         [&](FakeApplicationBuilder &b) {
             // The key is present but its text is empty. Expecting an empty name and not "Name"
             // shows that a present string counts, whatever its length.
             b.info({{display, {}}, {bundleName, u"Name"_qs}, {identifier, u"a.b"_qs}});
         },
         u""_qs,
         u"a.b"_qs,
         {},
         CoverageStatus::completed},
        {"a display name that is no string falls back to the bundle name",
         [](FakeApplicationBuilder &b) {
             // The integer 3 has the wrong type for a name, so the lookup moves on to CFBundleName
             // and does not turn the number into text.
             b.rawInfo(
                 R"(<?xml version="1.0"?><plist version="1.0"><dict><key>CFBundleDisplayName</key><integer>3</integer><key>CFBundleName</key><string>Name</string><key>CFBundleIdentifier</key><string>a.b</string></dict></plist>)");
         },
         u"Name"_qs,
         u"a.b"_qs,
         {},
         CoverageStatus::completed},
        {"without names the file name without its extension; no identifier is a policy note",
         [](FakeApplicationBuilder &b) {
             // With only a version in the dictionary, the name comes from the file name:
             // "Inspected.APP" becomes "Inspected", so an upper-case extension is cut as well. The
             // policy note leaves the status at completed.
             b.info({{u"CFBundleVersion"_qs, u"1"_qs}});
         },
         u"Inspected"_qs,
         std::nullopt,
         {u"policySkip/missingBundleIdentifier/Inspected.APP"_qs},
         CoverageStatus::completed},
        {"an identifier with two dots in a row is kept as read",
         [&](FakeApplicationBuilder &b) {
             // The odd identifier is reported as an issue and still returned unchanged; a missing
             // one would give nullopt instead.
             b.info({{identifier, u"com..example"_qs}});
         },
         u"Inspected"_qs,
         u"com..example"_qs,
         {u"policySkip/invalidBundleIdentifier/Inspected.APP"_qs},
         CoverageStatus::completed},
    };
    for (const auto &row : table) {
        QTemporaryDir dir;
        FileTreeBuilder tree(dir.path());
        FakeApplicationBuilder bundle(tree, u"Inspected.APP"_qs);
        // The bundle must be complete before its identity is read, because size and modification
        // time are part of that record.
        row.build(bundle);
        const ApplicationInspection inspected = inspectionOf(inspectionDiscovered(bundle.path(), dir.path()));
        EXPECT_EQ(inspected.application.name, row.expectedName) << row.name;
        EXPECT_EQ(inspected.application.bundleIdentifier, row.expectedIdentifier) << row.name;
        // This has to be an ASSERT, since the checks below index records 0 and 1.
        ASSERT_EQ(inspected.coverage.size(), 2) << row.name;
        EXPECT_EQ(inspected.coverage[0].scope.id, u"measure|"_qs + bundle.path()) << row.name;
        EXPECT_EQ(inspected.coverage[1].scope.id, u"inspect|"_qs + bundle.path()) << row.name;
        EXPECT_EQ(applicationScanIssueSummary(inspected.coverage[1]), row.issues) << row.name;
        EXPECT_EQ(inspected.coverage[1].status, row.status) << row.name;
    }
}

TEST(ApplicationInspection, AnUnusableInfoPlistIsDiagnosedPromptlyAndLeavesNoDictionary)
{
    const char *missingDictionary = "parseFailure/-/Hazard.app";
    // The issue kind separates two ways to fail. An array at the top and plain text give a
    // parseFailure, while a pipe, a link to a device and 5,000,000 spaces give a readFailure.
    const struct
    {
        const char *name;
        std::function<void(FakeApplicationBuilder &)> build;
        QStringList issues;
    } table[]{
        {"missing", [](FakeApplicationBuilder &) {}, {QString::fromUtf8(missingDictionary)}},
        {"an array at the top",
         [](FakeApplicationBuilder &b) {
             b.rawInfo(
                 R"(<?xml version="1.0"?><plist version="1.0"><array><string>x</string></array></plist>)");
         },
         {u"parseFailure/-/Info.plist"_qs, QString::fromUtf8(missingDictionary)}},
        {"not a property list",
         [](FakeApplicationBuilder &b) { b.rawInfo("{ not a plist"); },
         {u"parseFailure/-/Info.plist"_qs, QString::fromUtf8(missingDictionary)}},
        {"a named pipe",
         [](FakeApplicationBuilder &b) {
             // Opening a pipe for reading normally blocks until a writer appears, and none does
             // here. A failed ASSERT leaves only the lambda; the row would then lack its
             // Info.plist issue and fail further down.
             ASSERT_EQ(::mkfifo(QFile::encodeName(b.path(u"Contents/Info.plist"_qs)).constData(), 0644), 0);
         },
         {u"readFailure/-/Info.plist"_qs, QString::fromUtf8(missingDictionary)}},
        {"a link to /dev/zero",
         [](FakeApplicationBuilder &b) {
             // /dev/zero never reaches an end, so a reader that follows the link and reads to the
             // end of the file would not finish.
             ASSERT_EQ(
                 ::symlink("/dev/zero", QFile::encodeName(b.path(u"Contents/Info.plist"_qs)).constData()), 0);
         },
         {u"readFailure/-/Info.plist"_qs, QString::fromUtf8(missingDictionary)}},
        {"5 MB",
         [](FakeApplicationBuilder &b) { b.rawInfo(QByteArray(5 * 1000 * 1000, ' ')); },
         {u"readFailure/-/Info.plist"_qs, QString::fromUtf8(missingDictionary)}},
    };
    for (const auto &row : table) {
        QTemporaryDir dir;
        FileTreeBuilder tree(dir.path());
        FakeApplicationBuilder bundle(tree, u"Hazard.app"_qs);
        bundle.executable();
        row.build(bundle);
        QElapsedTimer timer;
        // Started after the bundle is built, so the limit covers the inspection and not the
        // writing of the 5 MB file.
        timer.start();
        const ApplicationInspection inspected = inspectionOf(inspectionDiscovered(bundle.path(), dir.path()));
        EXPECT_LT(timer.elapsed(), 5000) << row.name;
        EXPECT_EQ(inspected.application.name, u"Hazard"_qs) << row.name;
        EXPECT_EQ(inspected.application.version, std::nullopt) << row.name;
        QStringList issues = applicationScanIssueSummary(inspected.coverage[1]);
        // A bundle without a dictionary has no identifier either, which adds this note. Removing
        // it lets the rows list only the issues about the dictionary, still in their order.
        issues.removeAll(u"policySkip/missingBundleIdentifier/Hazard.app"_qs);
        EXPECT_EQ(issues, row.issues) << row.name;
        // A read or parse failure lowers the status to partial, unlike the policy notes in the
        // test above. Neither kind counts as an access issue.
        EXPECT_EQ(inspected.coverage[1].status, CoverageStatus::partial) << row.name;
        EXPECT_EQ(inspected.coverage[1].accessIssueCount, 0) << row.name;
    }
}

TEST(ApplicationInspection, ABundleGoneSinceDiscoveryIsStillReportedWithItsDiscoveredIdentity)
{
    QTemporaryDir dir;
    FileTreeBuilder tree(dir.path());
    FakeApplicationBuilder bundle(tree, u"Gone.app"_qs);
    bundle.standardInfo(u"com.example.gone"_qs, u"Gone"_qs).executable();
    // The root is spelled with a trailing "/./" on purpose: rootPath below must come back in its
    // plain form, while the evidence scope keeps the spelling it was given.
    const DiscoveredApplication discovered = inspectionDiscovered(bundle.path(), dir.path() + u"/./");
    // Deleted only after the identity was taken, so from here on the device and inode can come
    // only from the discovery record.
    ASSERT_TRUE(QDir(bundle.path()).removeRecursively());

    const InjectedCodeSignatureReader signatures(StaticCodeAnswers{-1, 0, 0, std::nullopt});
    const ApplicationInspection inspected = inspectionOf(discovered, &signatures);
    const InstalledApplication &application = inspected.application;
    // The id joins device, inode and path with bars, so device 5 and inode 77 would give "5|77|"
    // followed by the path.
    EXPECT_EQ(application.id, QString::number(discovered.deviceID) + u'|' +
                                  QString::number(discovered.inode) + u'|' + bundle.path());
    EXPECT_EQ(application.name, u"Gone"_qs);
    EXPECT_EQ(application.rootPath, dir.path());
    EXPECT_EQ(application.evidenceOrigin.scopeID, dir.path() + u"/./");
    EXPECT_EQ(application.inode, discovered.inode);
    EXPECT_EQ(application.allocatedBytes, 0);
    EXPECT_EQ(application.signatureState, ApplicationSignatureState::unavailable);
    EXPECT_EQ(inspected.coverage[0].status, CoverageStatus::notFound);
    // All three issues name the bundle itself. As in the "missing" row above, an absent Info.plist
    // gets no entry of its own.
    EXPECT_EQ(applicationScanIssueSummary(inspected.coverage[1]),
              (QStringList{u"parseFailure/-/Gone.app"_qs, u"policySkip/missingBundleIdentifier/Gone.app"_qs,
                           u"readFailure/-/Gone.app"_qs}));
    EXPECT_EQ(inspected.coverage[1].status, CoverageStatus::partial);
}
