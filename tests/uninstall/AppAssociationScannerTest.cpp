/*
 * Tests the scan that finds an application's login items, launch lists, helper tools and receipts.
 * Each test lays out a small machine in a temporary folder, runs one or more scans over it and
 * compares the items found with the coverage records. With the standard locations there are six
 * records in a fixed order: embedded login items, user agents, system agents, daemons, helper
 * tools and receipts, and the tests pick records by that index. Helpers write launch lists as XML
 * and crafted binary lists, so both good and broken input can be placed in any of those folders.
 */
#include "AppAssociationScanner.h"
#include "ApplicationScanTestSupport.h"

#include "ChineseLocale.h"
#include "FakeApplicationBuilder.h"
#include "FileTreeBuilder.h"
#include "HostilePropertyLists.h"
#include "InfoPlistFixture.h"
#include "MarkedUpPropertyLists.h"
#include "OpenDescriptors.h"
#include "PlistlibLists.h"
#include "PropertyListReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString associationBundleIdentifier = QStringLiteral("com.example.notes");

// An application bundle, a home folder and stand-ins for the system's background-item folders, all in
// one temporary folder; the scanner is built on the standard locations over them.
struct AssociationMachine
{
    // Comes first because the members below are built from its path in the order of declaration;
    // it is also destroyed last.
    QTemporaryDir dir;
    FileTreeBuilder tree{dir.path()};
    FakeApplicationBuilder bundle{tree, u"Applications/Notes.app"_qs};
    StandardLocations locations{dir.path() + u"/home", dir.path() + u"/data", dir.path() + u"/cache",
                                dir.path() + u"/config"};

    AssociationMachine()
    {
        // Puts the system folders inside the temporary folder too, so the results do not depend on
        // what the computer running the test has installed. They stay missing until a test writes
        // into them.
        locations.setSystemBackgroundItemDirectories({dir.path() + u"/system/LaunchAgents",
                                                      dir.path() + u"/system/LaunchDaemons",
                                                      dir.path() + u"/system/PrivilegedHelperTools",
                                                      dir.path() + u"/system/receipts"});
    }

    // Without a name this gives the folder itself, which is how tests spell a scope's path; the
    // same holds for the three below.
    QString userAgents(const QString &name = {}) const { return join(locations.userLaunchAgentsDirectory(), name); }
    QString daemons(const QString &name = {}) const
    {
        return join(locations.systemBackgroundItemDirectories().launchDaemons, name);
    }
    QString helpers(const QString &name = {}) const
    {
        return join(locations.systemBackgroundItemDirectories().privilegedHelperTools, name);
    }
    QString receipts(const QString &name = {}) const
    {
        return join(locations.systemBackgroundItemDirectories().packageReceipts, name);
    }
    void write(const QString &path, const QByteArray &contents)
    {
        // The tree builder is given a path relative to the temporary folder, so its prefix and the
        // slash after it are cut off: "/tmp/x/system/a" becomes "system/a". The path given must
        // therefore lie inside that folder.
        tree.file(path.mid(dir.path().size() + 1), contents);
    }

    // Passing an empty optional describes an application with no identifier, which differs from
    // leaving the argument out: that gives the usual identifier.
    InstalledApplication application(std::optional<QString> bundleIdentifier = associationBundleIdentifier) const
    {
        InstalledApplication installed;
        installed.id = u"7|8|" + bundle.path();
        installed.name = QStringLiteral("Notes");
        installed.path = bundle.path();
        installed.bundleIdentifier = std::move(bundleIdentifier);
        return installed;
    }

private:
    static QString join(const QString &folder, const QString &name)
    {
        return name.isEmpty() ? folder : folder + u'/' + name;
    }
};

AppAssociationReport runAssociationScan(AppAssociationScanner &scanner, const InstalledApplication &application,
                                        bool enabled = true)
{
    // The wait keeps the event loop running, so a scan that delivers its result through events can
    // finish. A timeout only records a failure; asking for the result then still blocks until
    // there is one.
    QFuture<AppAssociationReport> scanned = scanner.scan(application, enabled, {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return scanned.isFinished(); }, 30000));
    return scanned.result();
}

// Keeps the order of the records, so one comparison with a list checks their number, order and
// statuses together.
QList<CoverageStatus> associationStatuses(const AppAssociationReport &report)
{
    QList<CoverageStatus> statuses;
    for (const ScanCoverage &record : report.coverage)
        statuses.append(record.status);
    return statuses;
}

// A launchd property list in XML with the keys given; `numberArgument` adds a number to the
// arguments.
QByteArray associationLaunchList(const std::optional<QString> &label, const std::optional<QString> &program = {},
                                 const QStringList &arguments = {}, bool numberArgument = false,
                                 const QByteArray &padding = {})
{
    // Every given text is escaped as it is put in, so a label or path with "&" or "<" still makes
    // well-formed XML. The padding is not escaped and must be plain characters.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    if (label)
        xml += "<key>Label</key><string>" + label->toHtmlEscaped().toUtf8() + "</string>\n";
    if (program)
        xml += "<key>Program</key><string>" + program->toHtmlEscaped().toUtf8() + "</string>\n";
    // An array with only the number is possible as well; with neither strings nor number the key
    // is left out altogether.
    if (!arguments.isEmpty() || numberArgument) {
        xml += "<key>ProgramArguments</key><array>\n";
        for (const QString &argument : arguments)
            xml += "<string>" + argument.toHtmlEscaped().toUtf8() + "</string>\n";
        if (numberArgument)
            xml += "<integer>3</integer>\n";
        xml += "</array>\n";
    }
    // Tests for null, not for empty: an empty but non-null padding still writes its tags. The size
    // test needs that to measure the text around the padding.
    if (!padding.isNull())
        xml += "<key>Padding</key><string>" + padding + "</string>\n";
    xml += "</dict>\n</plist>\n";
    return xml;
}

// A binary property list of `count` arrays, each holding the next; with `cycle` the last holds the
// first again.
QByteArray associationNestedArrays(quint32 count, bool cycle)
{
    // Writes the header, the objects, their offset table and the trailer in that order. For three
    // arrays without a cycle the objects start at 8, 10 and 12, the table starts at 13 and takes
    // 12 bytes, and with the 32-byte trailer the list is 57 bytes long.
    QByteArray bytes("bplist00");
    QList<quint64> offsets;
    // References must be wide enough for the highest object number: 5 arrays use one byte each,
    // 150,000 use four.
    const int referenceSize = count < 256 ? 1 : (count < 65536 ? 2 : 4);
    for (quint32 i = 0; i < count; ++i) {
        offsets.append(quint64(bytes.size()));
        const bool last = i + 1 == count;
        if (last && !cycle) {
            // An array of no elements, which ends the chain. The marker 0xA1 below is an array of
            // one element, followed by the number of the object it holds.
            bytes.append(char(0xA0));
            continue;
        }
        bytes.append(char(0xA1));
        // Object numbers start at 0, so the last array of a cycle points at the first; with a
        // count of 1 the only array holds itself.
        const quint32 reference = last ? 0 : i + 1;
        for (int k = referenceSize - 1; k >= 0; --k)
            bytes.append(char((reference >> (8 * k)) & 0xFF));
    }
    const quint64 table = quint64(bytes.size());
    // Offsets are written with the highest byte first in four bytes each, the width the trailer
    // records.
    for (const quint64 offset : offsets) {
        for (int k = 3; k >= 0; --k)
            bytes.append(char((offset >> (8 * k)) & 0xFF));
    }
    // Byte 6 gives the width of an offset and byte 7 that of a reference; the object count starts
    // at byte 8 and the table's position at byte 24. Bytes 16 to 23 stay zero, which makes the
    // first array the top object.
    QByteArray trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = char(referenceSize);
    for (int k = 0; k < 8; ++k) {
        trailer[8 + k] = char((quint64(count) >> (8 * (7 - k))) & 0xFF);
        trailer[24 + k] = char((table >> (8 * (7 - k))) & 0xFF);
    }
    return bytes + trailer;
}

} // namespace

TEST(AppAssociationScanner, DisabledAnalysisGivesSixNotSelectedRecordsAndReadsNothing)
{
    AssociationMachine machine;
    // This list would match if it were read, so an empty result means something.
    machine.write(machine.userAgents(u"com.example.notes.plist"_qs), associationLaunchList(associationBundleIdentifier));
    AppAssociationScanner scanner(machine.locations);
    // Runs with and without an identifier: switched-off analysis must give the same records either
    // way, not the skipped ones that a missing identifier brings.
    for (const std::optional<QString> &identifier : {std::optional(associationBundleIdentifier),
                                                     std::optional<QString>()}) {
        const AppAssociationReport report = runAssociationScan(scanner, machine.application(identifier), false);
        EXPECT_TRUE(report.items.isEmpty());
        EXPECT_EQ(associationStatuses(report), QList<CoverageStatus>(6, CoverageStatus::notSelected));
        for (const ScanCoverage &record : report.coverage) {
            EXPECT_EQ(record.issueCount, 0);
            EXPECT_FALSE(record.startedAt.has_value());
        }
    }
}

TEST(AppAssociationScanner, AnAbsentOrUnsafeIdentifierSkipsEveryLocationWithOneAccessIssueInAll)
{
    AssociationMachine machine;
    // A list that would match a good identifier, so that finding nothing comes from the refusal
    // and not from an empty folder.
    machine.write(machine.userAgents(u"com.example.notes.plist"_qs), associationLaunchList(associationBundleIdentifier));
    AppAssociationScanner scanner(machine.locations);
    // One row has no identifier and one has an empty part between two dots; they differ in the
    // restriction recorded but share the message shown to the user.
    const struct
    {
        std::optional<QString> identifier;
        RestrictionReason restriction;
    } table[]{
        {std::nullopt, RestrictionReason::missingBundleIdentifier},
        {u"com..example"_qs, RestrictionReason::invalidBundleIdentifier},
    };
    for (const auto &row : table) {
        const AppAssociationReport report = runAssociationScan(scanner, machine.application(row.identifier));
        EXPECT_TRUE(report.items.isEmpty());
        EXPECT_EQ(associationStatuses(report), QList<CoverageStatus>(6, CoverageStatus::skipped));
        qint64 accessIssues = 0;
        for (const ScanCoverage &record : report.coverage) {
            EXPECT_EQ(record.issueCount, 1);
            ASSERT_EQ(record.issues.size(), 1);
            EXPECT_EQ(record.issues[0].restrictionReason, row.restriction);
            EXPECT_EQ(record.issues[0].phase, ScanPhase::associate);
            accessIssues += record.accessIssueCount;
        }
        // Each of the six records carries its own issue, yet the access count adds up to one over
        // all of them, so the user is told once and not six times.
        EXPECT_EQ(accessIssues, 1);
        EXPECT_EQ(report.accessIssues(),
                  QStringList{machine.bundle.path() + u"：应用没有可安全使用的 Bundle Identifier，未分析后台关联项目。"});
    }
}

TEST(AppAssociationScanner, MissingLocationsGiveSixHonestNotFoundRecordsInTheirOrder)
{
    AssociationMachine machine;
    AppAssociationScanner scanner(machine.locations);
    const AppAssociationReport report = runAssociationScan(scanner, machine.application());
    EXPECT_TRUE(report.items.isEmpty());
    EXPECT_EQ(associationStatuses(report), QList<CoverageStatus>(6, CoverageStatus::notFound));
    QStringList scopes;
    for (const ScanCoverage &record : report.coverage) {
        scopes.append(record.scope.id);
        // A missing folder leaves exactly one issue in its record, while the last check shows that
        // it is not passed on as an access problem.
        EXPECT_EQ(applicationScanIssueSummary(record).size(), 1);
        EXPECT_EQ(record.issues[0].kind, ScanIssueKind::notFound);
        EXPECT_EQ(record.scope.associatedApplicationID, machine.application().id);
    }
    // A scope's id is the word for its kind, a bar and the folder's path. This order is what the
    // fixed indexes in the other tests rely on.
    EXPECT_EQ(scopes, (QStringList{u"内嵌登录项|" + machine.bundle.path(u"Contents/Library/LoginItems"_qs),
                                   u"用户登录代理|" + machine.userAgents(),
                                   u"系统登录代理|" + machine.dir.path() + u"/system/LaunchAgents",
                                   u"系统守护进程|" + machine.daemons(), u"特权辅助工具|" + machine.helpers(),
                                   u"安装收据|" + machine.receipts()}));
    EXPECT_EQ(report.coverage[1].scope.policy.maximumReadBytes, 2'000'000);
    EXPECT_TRUE(report.accessIssues().isEmpty());
}

TEST(AppAssociationScanner, ALaunchItemMatchesByItsLabelNamespaceOrByAnAbsolutePathIntoTheApplication)
{
    AssociationMachine machine;
    const QString app = machine.bundle.path();
    const QString sibling = machine.tree.path(u"Applications/NotesHelper.app/Contents/MacOS/Helper"_qs);
    // The rows come in near pairs. "com.example.notes.agent" is in the namespace because a dot
    // follows the identifier, "com.example.notesx" is not. A path must be absolute and lead into
    // the bundle: a relative path, a neighbouring bundle and arguments with a number among them
    // give no item, and neither does a hidden file or one with another ending.
    const struct
    {
        const char *file;
        QByteArray list;
        // The relationship and matched value of the item, when there is one.
        std::optional<AppAssociationRelationship> relationship;
        // The value as the list spells it: dot segments are resolved to decide the match but stay
        // in the evidence.
        QString matched;
    } table[]{
        {"same.plist", associationLaunchList(u"com.example.notes"_qs, u"/usr/bin/true"_qs),
         AppAssociationRelationship::exactLabel, u"com.example.notes"_qs},
        {"dotted.plist", associationLaunchList(u"com.example.notes.agent"_qs), AppAssociationRelationship::exactLabel,
         u"com.example.notes.agent"_qs},
        {"binary.plist", InfoPlistFixture::strings({{u"Label"_qs, u"com.example.notes.binary"_qs}}, true),
         AppAssociationRelationship::exactLabel, u"com.example.notes.binary"_qs},
        {"script.plist", MarkedUpPropertyLists::launchAgentWithScript("com.example.notes.cleanup", true),
         AppAssociationRelationship::exactLabel, u"com.example.notes.cleanup"_qs},
        // Written in binary by Python's plistlib: the state of 5,000 files in 343 KB.
        {"sync.plist", PlistlibLists::named(u"launch-agent-of-5000-files"_qs).binary,
         AppAssociationRelationship::exactLabel, u"com.example.notes.sync"_qs},
        {"continued.plist", associationLaunchList(u"com.example.notesx"_qs), std::nullopt, {}},
        {"continued-with-path.plist",
         associationLaunchList(u"com.example.notesx"_qs, {}, {u"/usr/bin/env"_qs, app + u"/Contents/MacOS/Notes"_qs}),
         AppAssociationRelationship::applicationPathReference, app + u"/Contents/MacOS/Notes"_qs},
        {"program.plist", associationLaunchList(u"org.other"_qs, app + u"/Contents/./Resources/../MacOS/Notes"_qs),
         AppAssociationRelationship::applicationPathReference, app + u"/Contents/./Resources/../MacOS/Notes"_qs},
        {"relative.plist", associationLaunchList(u"org.other"_qs, u"Notes.app/Contents/MacOS/Notes"_qs), std::nullopt,
         {}},
        {"sibling.plist", associationLaunchList(u"org.other"_qs, sibling), std::nullopt, {}},
        {"mixed-arguments.plist", associationLaunchList(u"org.other"_qs, {}, {app + u"/Contents/MacOS/Notes"_qs}, true),
         std::nullopt, {}},
        {"unlabelled.plist", associationLaunchList(std::nullopt, app), AppAssociationRelationship::applicationPathReference,
         app},
        {"readme.txt", associationLaunchList(u"com.example.notes"_qs), std::nullopt, {}},
        {".hidden.plist", associationLaunchList(u"com.example.notes"_qs), std::nullopt, {}},
    };
    // All rows share one folder and one scan, so each must be judged by itself among the others.
    for (const auto &row : table)
        machine.write(machine.userAgents(QString::fromUtf8(row.file)), row.list);
    AppAssociationScanner scanner(machine.locations);
    const AppAssociationReport report = runAssociationScan(scanner, machine.application());
    // Lists that belong to others are no issue: the record is complete although several rows give
    // no item.
    EXPECT_EQ(report.coverage[1].status, CoverageStatus::completed);
    EXPECT_EQ(report.coverage[1].issueCount, 0);
    for (const auto &row : table) {
        const QString path = machine.userAgents(QString::fromUtf8(row.file));
        const auto item = std::find_if(report.items.cbegin(), report.items.cend(),
                                       [&](const AppAssociatedItem &found) { return found.path == path; });
        // Stops the test when the two disagree, because the checks below read through the iterator
        // and must not do so at the end of the list.
        ASSERT_EQ(item != report.items.cend(), row.relationship.has_value()) << row.file;
        if (!row.relationship)
            continue;
        EXPECT_EQ(item->relationship, *row.relationship) << row.file;
        EXPECT_EQ(item->evidenceOrigin.matchedValue, row.matched) << row.file;
        // The reason code must follow the relationship: a label match names the label namespace, a
        // path match the path reference.
        EXPECT_EQ(item->evidenceOrigin.reasonCode, *row.relationship == AppAssociationRelationship::exactLabel
                                                       ? CandidateRuleCode::launchLabelNamespace
                                                       : CandidateRuleCode::launchApplicationPathReference);
        EXPECT_EQ(item->evidenceOrigin.scopeID, report.coverage[1].scope.id);
        EXPECT_EQ(item->id, u"launch|" + path);
        EXPECT_EQ(item->kind, AppAssociationKind::userLaunchAgent);
        EXPECT_FALSE(item->isInsideApplicationBundle);
        EXPECT_EQ(item->associatedBundleIdentifier, associationBundleIdentifier);
        EXPECT_TRUE(item->observedModifiedAt.has_value());
    }
    // Looked up again to check the identifier: an item matched by its path carries the label from
    // its own list, not the application's identifier.
    const auto continued = std::find_if(report.items.cbegin(), report.items.cend(), [&](const AppAssociatedItem &i) {
        return i.path.endsWith(u"continued-with-path.plist");
    });
    ASSERT_NE(continued, report.items.cend());
    EXPECT_EQ(continued->identifier, u"com.example.notesx"_qs);
}

TEST(AppAssociationScanner, ALaunchListIsReadUpToTwoMillionBytesAndALargerOneIsNeverRead)
{
    AssociationMachine machine;
    // Built twice: the first list has empty padding and gives the size of everything around it,
    // the second fills up the rest to exactly 2,000,000 bytes. The assertion below guards that
    // sum.
    QByteArray exact = associationLaunchList(associationBundleIdentifier, {}, {}, false, QByteArray(""));
    exact = associationLaunchList(associationBundleIdentifier, {}, {}, false,
                                  QByteArray(2'000'000 - exact.size(), 'p'));
    ASSERT_EQ(exact.size(), 2'000'000);
    machine.write(machine.daemons(u"exact.plist"_qs), exact);
    // No property list: reading it would show a parse issue.
    machine.write(machine.daemons(u"larger.plist"_qs), QByteArray(2'000'001, 'x'));
    AppAssociationScanner scanner(machine.locations);
    const AppAssociationReport report = runAssociationScan(scanner, machine.application());
    ASSERT_EQ(report.items.size(), 1);
    EXPECT_EQ(report.items[0].path, machine.daemons(u"exact.plist"_qs));
    const ScanCoverage &daemons = report.coverage[3];
    EXPECT_EQ(daemons.status, CoverageStatus::completed);
    // One byte over the limit is skipped by policy, with a reason and no parse issue. Since that
    // is a chosen limit, the record still counts as completed.
    EXPECT_EQ(applicationScanIssueSummary(daemons), QStringList{u"policySkip/sizeLimit/larger.plist"_qs});
    EXPECT_EQ(daemons.issues[0].message, u"超过既有 2,000,000 字节读取上限"_qs);
    EXPECT_FALSE(daemons.issues[0].affectsCompleteness);
}

TEST(AppAssociationScanner, ACorruptOrOddLaunchListIsAParseIssueAndNeverACrash)
{
    const QByteArray valid = InfoPlistFixture::binary(associationBundleIdentifier);
    // The last eight bytes of a binary list say where its offset table starts; filling them with
    // 0x7F points far beyond the end of the data.
    QByteArray offsetOutOfRange = valid;
    for (int k = 0; k < 8; ++k)
        offsetOutOfRange[offsetOutOfRange.size() - 8 + k] = char(0x7F);
    // Covers a cut trailer, a table out of range, arrays that hold themselves or each other,
    // nesting of 150,000 binary and 250,000 text levels, and text that breaks off. The last row is
    // well formed but has an array where a dictionary belongs.
    const struct
    {
        const char *file;
        QByteArray list;
        QString issue;
    } table[]{
        {"truncated.plist", valid.left(valid.size() - 12), u"parseFailure/-/truncated.plist"_qs},
        {"offset-table.plist", offsetOutOfRange, u"parseFailure/-/offset-table.plist"_qs},
        {"itself.plist", associationNestedArrays(1, true), u"parseFailure/-/itself.plist"_qs},
        {"cycle.plist", associationNestedArrays(5, true), u"parseFailure/-/cycle.plist"_qs},
        {"deep.plist", associationNestedArrays(150000, false), u"parseFailure/-/deep.plist"_qs},
        {"deep-text.plist", "<plist>" + QByteArray("<array>").repeated(250000), u"parseFailure/-/deep-text.plist"_qs},
        {"text.plist", QByteArray("<plist><dict><key>Label"), u"parseFailure/-/text.plist"_qs},
        {"array.plist", associationNestedArrays(3, false), u"parseFailure/-/array.plist"_qs},
    };
    for (const auto &row : table) {
        // A fresh machine for each row, so the single issue expected can only come from that row's
        // file.
        AssociationMachine machine;
        machine.write(machine.userAgents(QString::fromUtf8(row.file)), row.list);
        AppAssociationScanner scanner(machine.locations);
        const AppAssociationReport report = runAssociationScan(scanner, machine.application());
        EXPECT_TRUE(report.items.isEmpty()) << row.file;
        // Unlike a list over the size limit, one that cannot be read leaves the record partial: it
        // might have belonged to the application.
        EXPECT_EQ(report.coverage[1].status, CoverageStatus::partial) << row.file;
        EXPECT_EQ(applicationScanIssueSummary(report.coverage[1]), QStringList{row.issue}) << row.file;
    }
    // A shallow list of arrays is read, and only its top level is wrong.
    AssociationMachine machine;
    machine.write(machine.userAgents(u"array.plist"_qs), associationNestedArrays(3, false));
    AppAssociationScanner scanner(machine.locations);
    const AppAssociationReport report = runAssociationScan(scanner, machine.application());
    ASSERT_EQ(report.coverage[1].issues.size(), 1);
    // The message tells the wrong top level apart from a list that could not be read at all; the
    // summary in the table shows both alike.
    EXPECT_EQ(report.coverage[1].issues[0].message, u"plist 顶层不是字典"_qs);
}

TEST(AppAssociationScanner, HelperToolsAndReceiptsMatchByNameInTheIdentifiersNamespace)
{
    AssociationMachine machine;
    // A receipt counts with the ending ".bom" or ".plist" in either case, and its identifier is
    // the name without that ending. So "com.example.notes.sub.bom" gives "com.example.notes.sub",
    // while ".txt" and "notesx" give nothing.
    for (const char *name : {"com.example.notes.bom", "com.example.notes.plist", "com.example.notes.PLIST",
                             "com.example.notes.sub.bom", "com.example.notes.txt", "com.example.notesx.plist"})
        machine.write(machine.receipts(QString::fromUtf8(name)), "r");
    machine.write(machine.helpers(u"com.example.notes"_qs), "h");
    // A helper may be a folder as well as a file, and its whole name is the identifier: nothing is
    // cut off, unlike a receipt's.
    machine.tree.directory(machine.helpers(u"com.example.notes.daemon"_qs).mid(machine.dir.path().size() + 1));
    machine.write(machine.helpers(u"org.other.helper"_qs), "h");
    machine.tree.symlink(machine.helpers(u"org.other.link"_qs).mid(machine.dir.path().size() + 1), u"/"_qs);
    AppAssociationScanner scanner(machine.locations);
    const AppAssociationReport report = runAssociationScan(scanner, machine.application());

    QStringList found;
    for (const AppAssociatedItem &item : report.items) {
        found.append(storedForm(item.kind) + u' ' + item.path.section(u'/', -1) + u' ' + item.identifier.value_or(u"-"_qs));
        EXPECT_EQ(item.relationship, AppAssociationRelationship::exactNamespace);
        EXPECT_EQ(item.id, u"namespace|" + item.path);
        // For a match by name the evidence is the identifier itself, so the two must be equal.
        EXPECT_EQ(item.evidenceOrigin.matchedValue, item.identifier);
    }
    // Both lists are sorted the same way, which leaves the order of items out of this test;
    // another one checks it.
    found.sort();
    QStringList expected{
        u"安装收据 com.example.notes.bom com.example.notes"_qs,
        u"安装收据 com.example.notes.plist com.example.notes"_qs,
        u"安装收据 com.example.notes.PLIST com.example.notes"_qs,
        u"安装收据 com.example.notes.sub.bom com.example.notes.sub"_qs,
        u"特权辅助工具 com.example.notes com.example.notes"_qs,
        u"特权辅助工具 com.example.notes.daemon com.example.notes.daemon"_qs,
    };
    expected.sort();
    EXPECT_EQ(found, expected);
    // The link belongs to another application and still leaves the helper folder incomplete.
    EXPECT_EQ(report.coverage[4].status, CoverageStatus::partial);
    EXPECT_EQ(applicationScanIssueSummary(report.coverage[4]), QStringList{u"safetySkip/symbolicLink/org.other.link"_qs});
    EXPECT_EQ(report.coverage[5].status, CoverageStatus::completed);
}

TEST(AppAssociationScanner, AnEmbeddedLoginItemIsAFolderInsideTheApplicationAndALinkNamedLikeOneIsSkipped)
{
    AssociationMachine machine;
    machine.bundle.nestedApplication(u"Launcher"_qs, u"com.example.notes.launcher"_qs);
    // Built only for the folder it leaves behind: a login item that states no identifier. It must
    // still be reported, since its place inside the bundle is enough.
    FakeApplicationBuilder(machine.tree, u"Applications/Notes.app/Contents/Library/LoginItems/Bare.app"_qs);
    machine.tree.symlink(u"Applications/Notes.app/Contents/Library/LoginItems/Linked.app"_qs,
                         machine.bundle.path(u"Contents/Library/LoginItems/Launcher.app"_qs));
    // Neither an item nor an issue: the only issue expected below comes from the link.
    machine.write(machine.bundle.path(u"Contents/Library/LoginItems/notes.txt"_qs), "t");
    AppAssociationScanner scanner(machine.locations);
    const AppAssociationReport report = runAssociationScan(scanner, machine.application());
    ASSERT_EQ(report.items.size(), 2);
    const QString folder = machine.bundle.path(u"Contents/Library/LoginItems"_qs);
    EXPECT_EQ(report.items[0].path, folder + u"/Bare.app");
    EXPECT_EQ(report.items[0].identifier, std::nullopt);
    EXPECT_EQ(report.items[1].path, folder + u"/Launcher.app");
    EXPECT_EQ(report.items[1].identifier, u"com.example.notes.launcher"_qs);
    for (const AppAssociatedItem &item : report.items) {
        EXPECT_TRUE(item.isInsideApplicationBundle);
        EXPECT_EQ(item.relationship, AppAssociationRelationship::insideApplication);
        EXPECT_EQ(item.evidenceOrigin.reasonCode, CandidateRuleCode::embeddedLoginApp);
        // These items match by where they are, not by a value, so there is none to show as
        // evidence.
        EXPECT_EQ(item.evidenceOrigin.matchedValue, std::nullopt);
        EXPECT_EQ(item.id, u"embedded|" + item.path);
    }
    EXPECT_EQ(report.coverage[0].status, CoverageStatus::partial);
    // The link points at a real login item in the same folder. It is left out all the same, and
    // the record becomes partial because of it.
    EXPECT_EQ(applicationScanIssueSummary(report.coverage[0]), QStringList{u"safetySkip/symbolicLink/Linked.app"_qs});
}

TEST(AppAssociationScanner, OneFolderGivenAsTwoLocationsIsReportedOnceUnderTheFirst)
{
    AssociationMachine machine;
    machine.write(machine.userAgents(u"agent.plist"_qs), associationLaunchList(associationBundleIdentifier));
    // Uses the constructor that takes the launch folders as a list. Embedded login items still
    // come first, so two launch folders, helpers and receipts bring the records to five.
    AppAssociationScanner scanner({{machine.userAgents(), AppAssociationKind::userLaunchAgent},
                                   {machine.userAgents(), AppAssociationKind::systemLaunchAgent}},
                                  machine.helpers(), machine.receipts());
    const AppAssociationReport report = runAssociationScan(scanner, machine.application());
    ASSERT_EQ(report.coverage.size(), 5);
    ASSERT_EQ(report.items.size(), 1);
    EXPECT_EQ(report.items[0].kind, AppAssociationKind::userLaunchAgent);
    EXPECT_EQ(report.coverage[1].status, CoverageStatus::completed);
    // The second location is complete too: dropping an item already reported is not a gap in its
    // coverage.
    EXPECT_EQ(report.coverage[2].status, CoverageStatus::completed);
}

TEST(AppAssociationScanner, ARootThatIsALinkOrANameThatIsNotUtf8IsSkippedNeverFollowedOrOffered)
{
    AssociationMachine machine;
    machine.tree.directory(u"real-receipts"_qs);
    machine.write(machine.tree.path(u"real-receipts/com.example.notes.bom"_qs), "r");
    // The receipts folder itself is a link to a folder with a matching receipt, so following it
    // would show up as a second item.
    machine.tree.symlink(machine.receipts().mid(machine.dir.path().size() + 1), machine.tree.path(u"real-receipts"_qs));
    machine.write(machine.userAgents(u"good.plist"_qs), associationLaunchList(associationBundleIdentifier));
    // The bytes 0xFF and 0xFE never occur in UTF-8. The name is built as raw bytes and opened
    // through the C library, because a QString could not carry it unchanged.
    const QByteArray badName = QFile::encodeName(machine.userAgents()) + "/\xff\xfe.plist";
    {
        FILE *file = std::fopen(badName.constData(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("x", file);
        std::fclose(file);
    }
    AppAssociationScanner scanner(machine.locations);
    const AppAssociationReport report = runAssociationScan(scanner, machine.application());
    ASSERT_EQ(report.items.size(), 1);
    EXPECT_TRUE(report.items[0].path.endsWith(u"/good.plist"));
    EXPECT_EQ(report.coverage[1].status, CoverageStatus::partial);
    ASSERT_EQ(report.coverage[1].issues.size(), 1);
    EXPECT_EQ(report.coverage[1].issues[0].kind, ScanIssueKind::safetySkip);
    // A location whose root is refused counts as skipped, since nothing in it was looked at; one
    // refused entry, as above, makes its location only partial.
    EXPECT_EQ(report.coverage[5].status, CoverageStatus::skipped);
    EXPECT_EQ(applicationScanIssueSummary(report.coverage[5]), QStringList{u"safetySkip/symbolicLink/receipts"_qs});
    // The temporary folder's removal goes by text and cannot name it.
    EXPECT_EQ(::unlink(badName.constData()), 0);
}

TEST(AppAssociationScanner, ItemsComeGroupedByKindWordThenPathInTheChineseOrder)
{
    ChineseLocale chinese;
    AssociationMachine machine;
    machine.bundle.nestedApplication(u"Launcher"_qs, u"com.example.notes.launcher"_qs);
    machine.write(machine.userAgents(u"b.plist"_qs), associationLaunchList(associationBundleIdentifier));
    // Written after "b.plist" so that the order of creation cannot pass for the order by path.
    machine.write(machine.userAgents(u"a.plist"_qs), associationLaunchList(associationBundleIdentifier));
    machine.write(machine.dir.path() + u"/system/LaunchAgents/s.plist", associationLaunchList(associationBundleIdentifier));
    machine.write(machine.daemons(u"d.plist"_qs), associationLaunchList(associationBundleIdentifier));
    machine.write(machine.helpers(u"com.example.notes"_qs), "h");
    machine.write(machine.receipts(u"com.example.notes.bom"_qs), "r");
    AppAssociationScanner scanner(machine.locations);
    const AppAssociationReport report = runAssociationScan(scanner, machine.application());
    QStringList order;
    for (const AppAssociatedItem &item : report.items)
        order.append(storedForm(item.kind) + u' ' + item.path.section(u'/', -1));
    // The kind words sort as they are read in Chinese: an, nei, te, xi, yong. The two that begin
    // alike are told apart by the next syllables, deng before shou, and the two user agents by
    // their paths.
    EXPECT_EQ(order, (QStringList{u"安装收据 com.example.notes.bom"_qs, u"内嵌登录项 Launcher.app"_qs,
                                  u"特权辅助工具 com.example.notes"_qs, u"系统登录代理 s.plist"_qs,
                                  u"系统守护进程 d.plist"_qs, u"用户登录代理 a.plist"_qs, u"用户登录代理 b.plist"_qs}));
}

TEST(AppAssociationScanner, ALaunchListSwappedForAPipeOrALinkToALargeFileNeverHoldsUpAScan)
{
    AssociationMachine machine;
    const QString folder = machine.userAgents();
    machine.write(machine.userAgents(u"race.plist"_qs), associationLaunchList(associationBundleIdentifier));
    // At 3,145,728 bytes this is over the read limit, so a scan that followed the link would meet
    // a file it must not read.
    machine.write(machine.tree.path(u"large"_qs), QByteArray(3 * 1024 * 1024, 'x'));
    const QByteArray list = associationLaunchList(associationBundleIdentifier);
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        const QByteArray target = QFile::encodeName(folder + u"/race.plist");
        const QByteArray staged = QFile::encodeName(folder + u"/.staged");
        const QByteArray large = QFile::encodeName(machine.tree.path(u"large"_qs));
        // Takes turns between a pipe, a link to the large file and a good list. Each is made under
        // a hidden name and then renamed over the target, which swaps it in one step while a scan
        // may be anywhere between listing and opening it.
        for (unsigned round = 0; !stop; ++round) {
            switch (round % 3) {
            case 0:
                ::mkfifo(staged.constData(), 0644);
                break;
            case 1:
                ::symlink(large.constData(), staged.constData());
                break;
            default: {
                // The file is closed at the end of this block, before the rename, so a scan never
                // finds a half-written list under the target's name.
                QFile file(QFile::decodeName(staged));
                if (file.open(QIODevice::WriteOnly))
                    file.write(list);
                break;
            }
            }
            ::rename(staged.constData(), target.constData());
        }
    });
    AppAssociationScanner scanner(machine.locations);
    QElapsedTimer slowest;
    qint64 longest = 0;
    // The swap can fall between any two steps of a scan, so many scans are run to meet it at
    // different points.
    for (int scan = 0; scan < 300; ++scan) {
        slowest.start();
        const AppAssociationReport report = runAssociationScan(scanner, machine.application());
        // The timer starts anew for each scan and only the longest time is kept. Opening a pipe
        // that has no writer can block, and one such wait would show here.
        longest = std::max(longest, slowest.elapsed());
        ASSERT_EQ(report.coverage.size(), 6);
        // Depending on the moment, a scan sees the good list or something it must refuse, so one
        // item or none is right. A parse issue is not accepted: it would mean that the wrong
        // content had been read.
        EXPECT_LE(report.items.size(), 1);
        for (const ScanIssue &issue : report.coverage[1].issues)
            EXPECT_TRUE(issue.kind == ScanIssueKind::safetySkip || issue.kind == ScanIssueKind::notFound)
                << storedForm(issue.kind).toStdString();
    }
    stop = true;
    swapper.join();
    EXPECT_LT(longest, 5000);
    // Counted after the thread has ended, so a descriptor still open under the folder can only be
    // one that a scan left behind.
    EXPECT_EQ(descriptorsOpenOn(machine.dir.path(), true), 0);
}

// A launch list made to hurt its reader (a NUL in a string or key, shared objects that expand a
// few hundred bytes into millions of values, nesting far too deep or hidden, widths the format does
// not allow) is one parse issue, refused before the parser sees it and found quickly; the process
// goes on to the next row.
TEST(AppAssociationScanner, AHostileLaunchListIsUnreadableAndTheScanStaysQuick)
{
    for (const HostilePropertyLists::Row &row : HostilePropertyLists::table()) {
        AssociationMachine machine;
        machine.write(machine.userAgents(u"com.example.notes.agent.plist"_qs), row.bytes);
        AppAssociationScanner scanner(machine.locations);
        QElapsedTimer timer;
        timer.start();
        // The counter is compared before and after the scan: an unchanged value shows that the
        // list was turned down by the checks ahead of the parser and not by the parser itself.
        const std::uint64_t parsedBefore = propertyListsParsed();
        const AppAssociationReport report = runAssociationScan(scanner, machine.application());
        EXPECT_EQ(propertyListsParsed(), parsedBefore) << row.name;
        EXPECT_LT(timer.elapsed(), 1000) << row.name;
        EXPECT_TRUE(report.items.isEmpty()) << row.name;
        EXPECT_EQ(applicationScanIssueSummary(report.coverage[1]),
                  QStringList{u"parseFailure/-/com.example.notes.agent.plist"_qs})
            << row.name;
    }
}
