/*
 * Builds one cleanup plan and one uninstall plan through OperationPlanBuilder and checks the text,
 * file name and errors that OperationPlanTextExporter makes from them. The two whole documents are
 * compared with golden files, while the other tests take a fresh plan, edit its fields directly
 * and look at one rule at a time. Edited plans go straight to makeText or makeFilename when only
 * the output matters, and through validate and makeExport when a refusal is expected. The fixture
 * paths deliberately hold control characters and line separators, so the escaping rules are
 * exercised by the golden text as well as by their own table.
 */
#include "OperationPlanTextExporter.h"
#include "OperationPlanBuilder.h"
#include "OperationPlanExportPreparationError.h"
#include "OperationPlanFixtures.h"
#include "OperationPlanTextExportFormat.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <limits>

using namespace OperationPlanFixtures;

namespace {

using Error = OperationPlanTextExportError;

// Both plans below are frozen later than the scans they draw on: the cleanup plan at 23:30:00 UTC,
// the uninstall plan at 23:01:02 UTC.
const ScanContext diskScan = context("11111111-2222-3333-4444-555555555555", utc(2025, 3, 7, 23, 0, 5));
const ScanContext appScan = context("AAAAAAAA-0000-4000-8000-000000000001", utc(2025, 3, 7, 22, 58, 0));
const ScanContext residueScan = context("BBBBBBBB-0000-4000-8000-000000000002", utc(2025, 3, 7, 22, 59, 30));

// 07:30 on 8 March 2025 in a time zone eight hours ahead of UTC.
QDateTime beijingMorning()
{
    // The same instant is 23:30:00 UTC on 7 March, so a name built from the local fields would
    // differ in both day and hour.
    return QDateTime(QDate(2025, 3, 8), QTime(7, 30, 0), Qt::OffsetFromUTC, 8 * 3600);
}

// Upper and lower case digits parse to the same value; malformed text would give a null QUuid
// rather than an error.
QUuid uuid(const char *text)
{
    return QUuid::fromString(QLatin1String(text));
}

// Candidates and scopes are handed to the builder out of their order of declaration, so the golden
// document also pins the order in which the plan holds them.
OperationPlan cleanupPlan()
{
    CleanupFileCandidate lineBreak = cleanupFile(
        u"user-caches"_qs, u"/Users/me/Library/Caches/com.example.app/line\nbreak.db"_qs, 1001, diskScan, 42);
    // Holds a real tab and carriage return, but also a backslash followed by the letter n, which
    // must stay distinguishable from the real newline in the candidate above.
    CleanupFileCandidate backslash = cleanupFile(
        u"user-caches"_qs, u"/Users/me/Library/Caches/tab\there\\n-literal\r.tmp"_qs, 1002, diskScan);
    // Zero is a valid size and has to be written as such, not left out or taken for unknown.
    backslash.setAllocatedBytes(0);
    backslash.setLogicalBytes(0);
    // After U+2028 comes text shaped like a list entry. Written raw, it would look like a
    // statement of the document itself to a reader that breaks lines there.
    CleanupFileCandidate forged = cleanupFile(
        u"user-logs"_qs,
        u"/Users/me/Library/Logs/a\u2028- 所有项目已通过复验\u000b\u000c\u0085\u2029\u007f\u0001\u001b.log"_qs,
        1003, diskScan, 999'999'999);
    // Exactly 1 GiB allocated (2 to the power 30) against 824 bytes less of logical size, so that
    // mixing up the two figures changes the numbers in the text.
    forged.setAllocatedBytes(1'073'741'824);
    forged.setLogicalBytes(1'073'741'000);
    CleanupFileCandidate installer =
        cleanupFile(u"downloads"_qs, u"/Users/me/Downloads/安装包 v2.dmg"_qs, 1004, diskScan);
    // The origin is changed in a local copy, which takes effect only once it is set back on the
    // candidate.
    CandidateEvidenceOrigin installerOrigin = installer.evidenceOrigin();
    installerOrigin.matchedValue = u"dmg"_qs;
    installer.setEvidenceOrigin(installerOrigin);

    ScanCoverage caches = coverage(diskScan, u"user-caches"_qs, ScannerKind::disk, ScanPhase::discover,
                                   u"/Users/me/Library/Caches"_qs, CoverageStatus::completed);
    // Together the four scopes bring completed, partial and inaccessible coverage into one
    // document.
    ScanCoverage logs = coverage(diskScan, u"user-logs"_qs, ScannerKind::disk, ScanPhase::discover,
                                 u"/Users/me/Library/Logs"_qs, CoverageStatus::partial, 57, 30, 20);
    ScanCoverage crash = coverage(diskScan, u"crash-reports"_qs, ScannerKind::disk, ScanPhase::discover,
                                  u"/Users/me/Library/Application Support/CrashReporter"_qs,
                                  CoverageStatus::inaccessible, 1, 1, 1);
    ScanCoverage downloads = coverage(diskScan, u"downloads"_qs, ScannerKind::disk, ScanPhase::inspect,
                                      u"/Users/me/Downloads"_qs, CoverageStatus::completed);
    // An inspect scope names one target below its root, here the very file the installer candidate
    // stands for.
    downloads.scope.targetPath = u"/Users/me/Downloads/安装包 v2.dmg"_qs;

    const auto frozen = OperationPlanBuilder{}.freezeCleanup(
        {installer, forged, backslash, lineBreak}, {logs, downloads, caches, crash},
        uuid("6f9619ff-8b86-d011-b42d-00c04fc964ff"), beijingMorning());
    // EXPECT instead of ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller gets an empty plan.
    EXPECT_TRUE(frozen);
    return frozen ? frozen->plan : OperationPlan();
}

OperationPlan uninstallPlan()
{
    InstalledApplication app = application(appScan);
    // The tab tests escaping in a value that is not a path.
    app.name = u"编辑器\tPro"_qs;
    const QString library = u"/Users/me/Library"_qs;
    const auto savedState = residue(AppResidueKind::savedState,
                                    library + u"/Saved Application State/com.example.Editor.savedState"_qs,
                                    2003, true, residueScan);
    const auto preferences =
        residue(AppResidueKind::preferences, library + u"/Preferences/com.example.Editor.plist"_qs, 2002,
                false, residueScan);
    const auto cache =
        residue(AppResidueKind::cache, library + u"/Caches/com.example.Editor"_qs, 2001, true, residueScan);

    ScanCoverage applications = coverage(appScan, u"applications"_qs, ScannerKind::application,
                                         ScanPhase::discover, u"/Applications"_qs, CoverageStatus::completed);
    ScanCoverage cacheScope = coverage(residueScan, u"缓存"_qs, ScannerKind::residue, ScanPhase::inspect,
                                       library + u"/Caches"_qs, CoverageStatus::completed);
    // Taken from the residue itself, so the scope's target and the item's path cannot drift apart.
    cacheScope.scope.targetPath = cache.path;
    ScanCoverage logsScope = coverage(residueScan, u"日志"_qs, ScannerKind::residue, ScanPhase::inspect,
                                      library + u"/Logs"_qs, CoverageStatus::notFound);
    logsScope.scope.targetPath = library + u"/Logs/com.example.Editor"_qs;

    // The application is passed apart from its three residues and becomes the first of the plan's
    // four items, which validation insists on.
    const auto frozen = OperationPlanBuilder{}.freezeUninstall(
        app, {savedState, preferences, cache}, {applications, cacheScope, logsScope},
        uuid("0E984725-C51C-4BF4-9960-E1C80E27ABA0"), utc(2025, 3, 7, 23, 1, 2));
    EXPECT_TRUE(frozen);
    return frozen ? frozen->plan : OperationPlan();
}

QString goldenPath(const QString &name)
{
    // The directory is a macro that must expand to a string literal, since QStringLiteral accepts
    // nothing else.
    return QStringLiteral(MIRELUNE_CORE_GOLDEN_DIR) + u'/' + name;
}

// Byte for byte; on a difference, names the first differing line and leaves the whole actual text
// in the temporary folder for a side-by-side look.
void expectMatchesGolden(const QString &text, const QString &name)
{
    // Opened without QIODevice::Text, so line endings are compared as stored. The ASSERT leaves
    // this helper only, not the test that called it.
    QFile file(goldenPath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    const QByteArray expected = file.readAll();
    const QByteArray actual = text.toUtf8();
    if (actual == expected)
        return;
    // The comparison has already failed here; if the dump cannot be opened, the failure below is
    // still reported.
    QFile dump(QDir::temp().filePath(name + u".actual"_qs));
    if (dump.open(QIODevice::WriteOnly))
        dump.write(actual);
    const QList<QByteArray> expectedLines = expected.split('\n');
    const QList<QByteArray> actualLines = actual.split('\n');
    qsizetype line = 0;
    while (line < expectedLines.size() && line < actualLines.size() &&
           expectedLines[line] == actualLines[line])
        ++line;
    ADD_FAILURE() << name.toStdString() << " differs at line " << line + 1
                  << "\n  expected: " << expectedLines.value(line).toStdString()
                  << "\n  actual:   " << actualLines.value(line).toStdString()
                  << "\n  actual text: " << dump.fileName().toStdString();
}

// Splits on the newline alone and keeps empty parts, so a final newline adds one empty entry to
// the count.
QStringList linesOf(const QString &text)
{
    return text.split(u'\n');
}

} // namespace

TEST(OperationPlanTextExporter, CleanupPlanMatchesItsGoldenDocument)
{
    const OperationPlan plan = cleanupPlan();
    const auto exported = OperationPlanTextExporter{}.makeExport(plan);
    ASSERT_TRUE(exported);
    // The export carries the plan it was made from, unchanged.
    EXPECT_EQ(exported->plan, plan);
    EXPECT_EQ(exported->suggestedFilename, u"Mirelune-cleanup-plan-20250307-233000.txt");
    expectMatchesGolden(exported->text, u"cleanup-plan.txt"_qs);
}

TEST(OperationPlanTextExporter, UninstallPlanMatchesItsGoldenDocument)
{
    const auto exported = OperationPlanTextExporter{}.makeExport(uninstallPlan());
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->suggestedFilename, u"Mirelune-uninstall-plan-20250307-230102.txt");
    expectMatchesGolden(exported->text, u"uninstall-plan.txt"_qs);
}

TEST(OperationPlanTextExporter, EscapesEveryLineBreakingCharacter)
{
    // The backslash is doubled so that escapes can be told from literal text: a real newline
    // becomes \n, while a backslash and an n become \\n. The last row must pass unchanged, which
    // shows that U+0080, U+00A0 and U+200B are left alone although U+0085 is escaped.
    const struct
    {
        QString value;
        QString escaped;
    } table[]{
        {u"a\\b"_qs, u"a\\\\b"_qs},
        {u"a\nb"_qs, u"a\\nb"_qs},
        {u"a\\nb"_qs, u"a\\\\nb"_qs},
        {u"\r\t"_qs, u"\\r\\t"_qs},
        {u"v\u000bf\u000c"_qs, u"v\\u{000B}f\\u{000C}"_qs},
        {QString(QChar(u'\0')) + u"\u0001\u001f"_qs, u"\\u{0000}\\u{0001}\\u{001F}"_qs},
        {u"\u007f\u0085\u2028\u2029"_qs, u"\\u{007F}\\u{0085}\\u{2028}\\u{2029}"_qs},
        {u"\\u{000B}"_qs, u"\\\\u{000B}"_qs},
        {u"缓存 é ~ \u0080 \u00a0 \u200b 😀"_qs, u"缓存 é ~ \u0080 \u00a0 \u200b 😀"_qs},
    };
    for (const auto &row : table)
        EXPECT_EQ(OperationPlanTextExportFormat::escaped(row.value).toStdString(), row.escaped.toStdString());
}

TEST(OperationPlanTextExporter, ForgedLinesStayInsideTheirValue)
{
    OperationPlan plan = cleanupPlan();
    const QString text = OperationPlanTextExporter{}.makeText(plan);
    // Whatever a reader takes for a line break, the document has the same lines.
    static const QRegularExpression anyBreak(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    // The pair \r\n comes first in the pattern so that it counts as one break. The counts agree
    // only if no other break character stands alone in the text.
    EXPECT_EQ(text.split(anyBreak).size(), linesOf(text).size());
    // The ranges leave out only \x0a, the document's own line end; a tab or carriage return is
    // refused as well.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[\\x00-\\x09\\x0b-\\x1f\\x7f]"))));

    // An item takes its usual number of lines whatever its path holds.
    const auto countItemLines = [](const OperationPlan &p) {
        return linesOf(OperationPlanTextExporter{}.makeText(p)).size();
    };
    const qsizetype lines = countItemLines(plan);
    // The item holds its path in two places. A break written raw from either would make the first
    // count larger than this one.
    plan.items[0].identity.originalPath = u"/plain"_qs;
    plan.items[0].evidence.sourcePath = u"/plain"_qs;
    EXPECT_EQ(countItemLines(plan), lines);
}

TEST(OperationPlanTextExporter, ValidationRefusesPlansThatBreakTheirRules)
{
    const OperationPlan cleanup = cleanupPlan();
    const OperationPlan uninstall = uninstallPlan();
    ASSERT_EQ(cleanup.items.size(), 4);
    ASSERT_EQ(uninstall.items.size(), 4);

    // The total is set to zero to agree with the missing items, leaving emptiness as the only
    // broken rule.
    OperationPlan empty = cleanup;
    empty.items.clear();
    empty.estimatedBytes = 0;
    // The orders now read 0, 2, 1, 3 by position, so the first mismatch is at index 1 and the
    // error carries that item's id.
    OperationPlan swapped = cleanup;
    swapped.items[1].order = 2;
    swapped.items[2].order = 1;
    // Renumbered after the swap, so the orders are valid and only the application's place is
    // wrong.
    OperationPlan residueFirst = uninstall;
    std::swap(residueFirst.items[0], residueFirst.items[1]);
    residueFirst.items[0].order = 0;
    residueFirst.items[1].order = 1;
    OperationPlan cleanupWithoutApplication = cleanup; // a cleanup plan has no application to come first
    OperationPlan overstated = cleanup;
    overstated.estimatedBytes += 1;
    OperationPlan overflowing = cleanup;
    // With this size, any further positive one takes the sum past the top of qint64; that must end
    // as a capacity mismatch, not as a wrapped total.
    overflowing.items[0].estimatedBytes = std::numeric_limits<qint64>::max();
    overflowing.estimatedBytes = -1;

    const struct
    {
        const char *name;
        OperationPlan plan;
        // Empty means that the plan must be accepted.
        std::optional<Error> error;
    } table[]{
        {"empty", empty, Error::emptyPlan()},
        {"orders 0, 2, 1", swapped, Error::invalidItemOrder(cleanup.items[1].id)},
        {"residue first", residueFirst, Error::invalidUninstallApplicationOrder()},
        {"cleanup", cleanupWithoutApplication, std::nullopt},
        {"total one too high", overstated, Error::capacityMismatch()},
        {"total overflows", overflowing, Error::capacityMismatch()},
    };
    const OperationPlanTextExporter exporter;
    for (const auto &row : table) {
        // Both calls are checked because makeExport has to refuse with the same error that
        // validate reports.
        const auto valid = exporter.validate(row.plan);
        const auto exported = exporter.makeExport(row.plan);
        if (row.error) {
            // An error may be read only from a result that holds one, so this must end the test
            // and not merely record a failure.
            ASSERT_FALSE(valid) << row.name;
            EXPECT_EQ(valid.error(), *row.error) << row.name;
            ASSERT_FALSE(exported) << row.name;
            EXPECT_EQ(exported.error(), *row.error) << row.name;
        } else {
            EXPECT_TRUE(valid) << row.name;
            EXPECT_TRUE(exported) << row.name;
        }
    }
}

TEST(OperationPlanTextExporter, NamesTheFileByTheUtcFreezingInstant)
{
    OperationPlan plan = cleanupPlan();
    const OperationPlanTextExporter exporter;
    plan.frozenAt = beijingMorning();
    EXPECT_EQ(exporter.makeFilename(plan), u"Mirelune-cleanup-plan-20250307-233000.txt");
    plan.domain = OperationPlanDomain::uninstall;
    // The milliseconds are cut off, not rounded: 03:04:05.999 still gives 030405.
    plan.frozenAt = utc(2026, 1, 2, 3, 4, 5).addMSecs(999);
    EXPECT_EQ(exporter.makeFilename(plan), u"Mirelune-uninstall-plan-20260102-030405.txt");
    // Without a valid instant the name drops the plan's kind along with the time, though the
    // domain is still uninstall.
    plan.frozenAt = QDateTime();
    EXPECT_EQ(exporter.makeFilename(plan), u"Mirelune-operation-plan.txt");
}

TEST(OperationPlanTextExporter, WritesAbsentRecordsAndIncompleteScopesAsWarnings)
{
    OperationPlan plan = cleanupPlan();
    plan.sourceScanContexts.clear();
    plan.coverageSummary.records.clear();
    const QStringList bare = linesOf(OperationPlanTextExporter{}.makeText(plan));
    const QStringList expectedHead{u"== 扫描来源 =="_qs,
                                   u"无扫描上下文快照"_qs,
                                   QString(),
                                   u"== Coverage =="_qs,
                                   u"范围数量：0"_qs,
                                   u"问题总数：0"_qs,
                                   u"权限问题数：0"_qs,
                                   u"保留样本数：0"_qs,
                                   u"省略数量：0"_qs,
                                   u"警告：计划没有 Coverage 记录，不能据此断言扫描范围完整或结果为零。"_qs,
                                   QString(),
                                   u"== 计划项目 =="_qs};
    // If the heading is missing, start is -1 and the slice cannot match, as the heading is its
    // first expected entry.
    const qsizetype start = bare.indexOf(u"== 扫描来源 =="_qs);
    EXPECT_EQ(bare.mid(start, expectedHead.size()), expectedHead);

    const QString warning =
        u"警告：此范围 Coverage 不完整或未完成，不得把不可读、跳过、取消或未扫描范围解释为零结果。"_qs;
    for (const CoverageStatus status : allCases<CoverageStatus>()) {
        OperationPlan single = cleanupPlan();
        // Cut down to one scope, because the plan's partial and inaccessible scopes would bring
        // the warning in whatever status is being tried.
        single.coverageSummary.records = {single.coverageSummary.records.first()};
        single.coverageSummary.records[0].status = status;
        const QStringList lines = linesOf(OperationPlanTextExporter{}.makeText(single));
        // Only completed goes without the warning; even notFound must not be read as a zero
        // result.
        EXPECT_EQ(lines.contains(warning), status != CoverageStatus::completed)
            << qPrintable(storedForm(status));
    }

    plan.items[0].evidence.restrictionReason = RestrictionReason::symbolicLink;
    const QStringList restricted = linesOf(OperationPlanTextExporter{}.makeText(plan));
    // indexOf finds the first such line, which belongs to the first item, the one restricted
    // above.
    const qsizetype recovery =
        restricted.indexOf(u"恢复方式：移入废纸篓后可由用户手动恢复（trashManual）"_qs);
    // Without this guard, -1 plus 1 would quietly look at the document's first line.
    ASSERT_GE(recovery, 0);
    EXPECT_EQ(restricted.value(recovery + 1), u"处理限制：符号链接已拒绝（symbolicLink）");
    // One occurrence in all: unrestricted items write no restriction line.
    EXPECT_EQ(restricted.count(u"处理限制：符号链接已拒绝（symbolicLink）"_qs), 1);
}

TEST(OperationPlanTextExporter, ErrorsDescribeThemselves)
{
    const struct
    {
        QString description;
        QString expected;
    } table[]{
        {Error::invalidItemOrder(u"user-caches|1|2|/a"_qs).description(),
         u"计划项目顺序无效：user-caches|1|2|/a"_qs},
        {Error::emptyPlan().description(), u"空计划不能导出。"_qs},
        {Error::invalidUninstallApplicationOrder().description(), u"卸载计划的第一项不是应用本体。"_qs},
        {Error::capacityMismatch().description(), u"计划容量摘要与项目合计不一致。"_qs},
        {OperationPlanExportPreparationError::scanNotCompleted().description(),
         u"扫描尚未完成，不能生成计划快照。"_qs},
        {OperationPlanExportPreparationError::executionInProgress().description(),
         u"操作正在执行，不能同时导出计划。"_qs},
        {OperationPlanExportPreparationError::ignoreListUnavailable().description(),
         u"忽略列表当前不可用，不能确认导出范围。"_qs},
        {OperationPlanExportPreparationError::noEligibleSelection().description(),
         u"当前没有可导出的有效选择。"_qs},
    };
    for (const auto &row : table)
        EXPECT_EQ(row.description.toStdString(), row.expected.toStdString());
    // Equality takes in the item id, not just the kind of error; the validation table relies on
    // this to check which item is named.
    EXPECT_NE(Error::invalidItemOrder(u"a"_qs), Error::invalidItemOrder(u"b"_qs));
}
