/*
 * Pins down the document in which the history is stored. The record helpers turn fixture plans,
 * receipts and results into records through OperationHistoryRunRecord::make(), and
 * goldenEnvelope() gathers them into the envelope that the document tests encode, compare with the
 * golden file or damage in one place. The remaining tests look at the snapshots inside a record:
 * how categories and evidence are frozen as words, and which words must be known before a receipt
 * is rebuilt from them. The tests share no state; each builds its own data.
 */
#include "HistoryFixtures.h"
#include "OperationHistoryEnvelope.h"
#include "OperationHistoryRunRecord.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace HistoryFixtures;
using Json = nlohmann::json;

namespace {

OperationHistoryRecord completeCleanupRecord()
{
    auto record = OperationHistoryRunRecord::make(
        {QStringLiteral("磁盘清理"), 4096, cleanupPlan(), cleanupReceipt(), std::nullopt, cleanupResults()});
    // A fixed id replaces the one from make(), so the record is the same on each run and can match
    // the golden file.
    record->id = uuid("5A5A5A5A-0000-4000-8000-00000000000A");
    return *record;
}

// Without a receipt, the fifth value gives the reason. The record made from it keeps the plan's id
// but neither plan nor receipt, and its message is the reason behind the prefix 可信详情不可用：.
OperationHistoryRecord uninstallRecordWithoutReceipt()
{
    auto record = OperationHistoryRunRecord::make({QStringLiteral("Editor"), 52428800, uninstallPlan(), std::nullopt,
                                                   QStringLiteral("执行结果顺序与计划不一致"), uninstallResults()});
    record->id = uuid("5A5A5A5A-0000-4000-8000-00000000000B");
    return *record;
}

OperationHistoryRecord completeUninstallRecord()
{
    auto record = OperationHistoryRunRecord::make({QStringLiteral("Editor"), 52428800, uninstallPlan(),
                                                   uninstallReceipt(), std::nullopt, uninstallResults()});
    record->id = uuid("5A5A5A5A-0000-4000-8000-00000000000C");
    return *record;
}

// A complete uninstall (a leftover with its parent application), the same run without its receipt,
// and a complete cleanup.
OperationHistoryEnvelope goldenEnvelope()
{
    OperationHistoryEnvelope envelope;
    envelope.migrationNotes = {QStringLiteral("已迁移 0 条旧版清理摘要；逐项详情不可用。")};
    // The order is relied on below: tests address the uninstall without a receipt as entries[1]
    // and the complete cleanup as entries[2].
    envelope.entries = {completeUninstallRecord(), uninstallRecordWithoutReceipt(), completeCleanupRecord()};
    return envelope;
}

Json parsed(const QByteArray &bytes)
{
    return Json::parse(bytes.cbegin(), bytes.cend());
}

QByteArray goldenBytes(const char *name)
{
    // The directory is a string literal macro from the build, joined to the slash at compile time.
    QFile file(QStringLiteral(MIRELUNE_HISTORY_GOLDEN_DIR "/") + QString::fromLatin1(name));
    // An ASSERT cannot be used in a function that returns a value. When the file does not open,
    // empty bytes are returned and parsing them throws.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Every key and value of `expected` must be in `actual` and the other way round; the first
// difference is reported with its place in the document.
void expectSameDocument(const Json &expected, const Json &actual, const std::string &path = "$")
{
    // type_name() gives "number" for signed, unsigned and floating-point values alike, so the way
    // a number happens to be held does not count as a difference. The std::string makes this a
    // comparison of contents, not of pointers.
    ASSERT_EQ(expected.type_name(), std::string(actual.type_name())) << path;
    if (expected.is_object()) {
        for (const auto &[key, value] : expected.items()) {
            ASSERT_TRUE(actual.contains(key)) << "missing " << path << "." << key;
            expectSameDocument(value, actual.at(key), path + "." + key);
        }
        // Values were compared in the first pass, so this pass just has to find keys that the
        // expected object lacks.
        for (const auto &[key, value] : actual.items())
            ASSERT_TRUE(expected.contains(key)) << "unexpected " << path << "." << key;
    } else if (expected.is_array()) {
        // Equal sizes are required before the loop, which indexes both arrays with the same i.
        ASSERT_EQ(expected.size(), actual.size()) << path;
        for (std::size_t i = 0; i < expected.size(); ++i)
            expectSameDocument(expected[i], actual[i], path + "[" + std::to_string(i) + "]");
    } else {
        ASSERT_EQ(expected, actual) << path;
    }
}

} // namespace

TEST(OperationHistoryFormat, RecordsSurviveTheDocumentUnchanged)
{
    const OperationHistoryEnvelope envelope = goldenEnvelope();
    const QByteArray bytes = envelope.encoded();

    const auto decoded = OperationHistoryEnvelope::decoded(bytes);
    ASSERT_TRUE(decoded) << decoded.error().toStdString();
    EXPECT_EQ(*decoded, envelope);

    const OperationHistoryRecord &cleanup = decoded->entries[2];
    // The value is 2^63 + 5. Just above 2^63 doubles lie 2048 apart, so one trip through floating
    // point would give 9223372036854775808 instead.
    EXPECT_EQ(cleanup.plan->items[0].identity.inode, largeInode);
    // Both dates carry milliseconds, since whole seconds would not show a lost fraction: 875 ms is
    // exactly 7/8 in binary, while 123 ms has no exact binary form.
    EXPECT_EQ(cleanup.completedAt, utc(2026, 3, 1, 8, 0, 7, 875));
    EXPECT_EQ(cleanup.plan->items[0].evidence.lastModifiedAt, utc(2025, 3, 7, 9, 5, 0, 123));
    // Written as the exact integer, not as a rounded floating-point number.
    EXPECT_TRUE(bytes.contains("\"inode\": 9223372036854775813")) << bytes.toStdString();
}

TEST(OperationHistoryFormat, WritesTheGoldenDocumentPrettyPrintedWithSortedKeys)
{
    const QByteArray bytes = goldenEnvelope().encoded();
    // Parsing both sides leaves layout out of this comparison; key order and indentation are
    // checked on the raw bytes after it.
    expectSameDocument(parsed(goldenBytes("operation-history.json")), parsed(bytes));
    // Pretty-printed, keys in sorted order.
    EXPECT_LT(bytes.indexOf("\"entries\""), bytes.indexOf("\"legacyMigrationVersion\""));
    EXPECT_LT(bytes.indexOf("\"migrationNotes\""), bytes.indexOf("\"schemaVersion\""));
    EXPECT_TRUE(bytes.startsWith("{\n  \""));
}

TEST(OperationHistoryFormat, LeavesOutAbsentValuesAndReadsNullAsAbsent)
{
    const OperationHistoryRecord record = uninstallRecordWithoutReceipt();
    const Json json = record.toJson();
    for (const char *key : {"receiptID", "plan", "receipt"})
        EXPECT_FALSE(json.contains(key)) << key;
    // The plan is dropped but its id stays, so the record still says which plan it ran.
    EXPECT_TRUE(json.contains("planID"));
    EXPECT_EQ(json.at("detailMessage"), "可信详情不可用：执行结果顺序与计划不一致");

    const Json cleanup = completeCleanupRecord().toJson();
    EXPECT_FALSE(cleanup.contains("detailMessage"));
    const Json &firstItem = cleanup.at("plan").at("items").at(0);
    EXPECT_FALSE(firstItem.contains("parentApplication"));
    EXPECT_FALSE(firstItem.at("evidence").contains("restrictionReason"));
    EXPECT_FALSE(firstItem.at("evidence").contains("matchedValue"));
    EXPECT_FALSE(firstItem.at("identity").contains("bundleIdentifier"));
    EXPECT_FALSE(cleanup.at("plan").at("coverageRecords").at(0).contains("targetPath"));

    // The same record with explicit nulls: reading must give back the very record that was written
    // without these keys.
    Json withNulls = json;
    for (const char *key : {"receiptID", "plan", "receipt"})
        withNulls[key] = nullptr;
    JsonObjectReader reader(withNulls, {});
    EXPECT_EQ(OperationHistoryRecord::fromJson(reader), record);
    EXPECT_FALSE(reader.failed());
}

TEST(OperationHistoryFormat, CountsAreAllWrittenForARecordedRun)
{
    ExecutionResultSet empty;
    // A run with no results has five known zeros. That differs from default counts, whose missing
    // values mean unknown.
    const Json counts = OperationHistoryStatusCounts::of(empty).toJson();
    EXPECT_EQ(counts, Json::parse(R"({"aborted":0,"failed":0,"notExecuted":0,"skipped":0,"succeeded":0})"));
}

TEST(OperationHistoryFormat, RefusesADocumentThatBreaksTheRules)
{
    const Json good = goldenEnvelope().toJson();
    const struct
    {
        const char *name;
        std::function<void(Json &)> damage;
        // Path expected in the error text, with list positions counted from zero.
        const char *place;
    } cases[] = {
        {"notes missing", [](Json &j) { j.erase("migrationNotes"); }, "migrationNotes"},
        {"entries not a list", [](Json &j) { j["entries"] = Json::object(); }, "entries"},
        {"version as text", [](Json &j) { j["schemaVersion"] = "1"; }, "schemaVersion"},
        {"unknown availability", [](Json &j) { j["entries"][1]["detailAvailability"] = "partial"; },
         "entries[1].detailAvailability"},
        {"date as text", [](Json &j) { j["entries"][2]["completedAt"] = "2026-03-01T08:00:07Z"; },
         "entries[2].completedAt"},
        {"negative inode", [](Json &j) { j["entries"][2]["plan"]["items"][0]["identity"]["inode"] = -1; },
         "entries[2].plan.items[0].identity.inode"},
        {"title missing", [](Json &j) { j["entries"][0]["summary"].erase("title"); }, "entries[0].summary.title"},
        {"status missing", [](Json &j) { j["entries"][2]["receipt"]["items"][0].erase("status"); },
         "entries[2].receipt.items[0].status"},
        {"id not a UUID", [](Json &j) { j["entries"][0]["id"] = "record-1"; }, "entries[0].id"},
        {"count with a fraction", [](Json &j) { j["entries"][0]["summary"]["statusCounts"]["failed"] = 1.5; },
         "entries[0].summary.statusCounts.failed"},
    };
    for (const auto &testCase : cases) {
        // Each case damages its own copy, so the damage of an earlier case cannot be what is
        // reported.
        Json damaged = good;
        testCase.damage(damaged);
        const std::string text = damaged.dump();
        const auto decoded = OperationHistoryEnvelope::decoded(QByteArray::fromStdString(text));
        ASSERT_FALSE(decoded) << testCase.name;
        EXPECT_TRUE(decoded.error().contains(QString::fromLatin1(testCase.place)))
            << testCase.name << ": " << decoded.error().toStdString();
    }
    // Text that stops in the middle must come back as an error too, not as an exception.
    EXPECT_FALSE(OperationHistoryEnvelope::decoded("{\"schemaVersion\": 1,"));
}

TEST(OperationHistoryFormat, ItemCategoriesAndTheirTitles)
{
    const struct
    {
        OperationHistoryItemCategorySnapshot snapshot;
        const char *title;
        // Empty where the stored words do not name a known category. The title can still be usable
        // then: a residue without a kind reads 卸载残留, and one of kind "cache" shows that word as it
        // stands.
        std::optional<OperationPlanItemCategory> category;
    } cases[] = {
        {OperationHistoryItemCategorySnapshot::of(OperationPlanItemCategory::cleanup(QStringLiteral("user-logs"))),
         "清理候选", OperationPlanItemCategory::cleanup(QStringLiteral("user-logs"))},
        {{QStringLiteral("cleanup"), std::nullopt}, "清理候选", OperationPlanItemCategory::cleanup(QString())},
        {OperationHistoryItemCategorySnapshot::of(OperationPlanItemCategory::applicationBundle()), "应用本体",
         OperationPlanItemCategory::applicationBundle()},
        {OperationHistoryItemCategorySnapshot::of(OperationPlanItemCategory::residue(AppResidueKind::cache)),
         "卸载残留 · 缓存", OperationPlanItemCategory::residue(AppResidueKind::cache)},
        {{QStringLiteral("residue"), std::nullopt}, "卸载残留", std::nullopt},
        {{QStringLiteral("residue"), QStringLiteral("cache")}, "卸载残留 · cache", std::nullopt},
        {{QStringLiteral("association"), QStringLiteral("安装收据")}, "未知类别", std::nullopt},
    };
    for (const auto &testCase : cases) {
        EXPECT_EQ(testCase.snapshot.title(), QString::fromUtf8(testCase.title)) << testCase.title;
        EXPECT_EQ(testCase.snapshot.category(), testCase.category) << testCase.title;
    }
    // A residue kind is stored by its Chinese name, which is why the word "cache" in the table
    // above is not recognised as one.
    EXPECT_EQ(OperationHistoryItemCategorySnapshot::of(OperationPlanItemCategory::residue(AppResidueKind::webKit))
                  .associatedValue,
              QStringLiteral("网页数据"));
}

TEST(OperationHistoryFormat, EvidenceIsFrozenAsText)
{
    const OperationHistoryPlanSnapshot plan = OperationHistoryPlanSnapshot::of(uninstallPlan());
    const OperationHistoryEvidenceSnapshot &bundle = plan.items[0].evidence;
    EXPECT_EQ(bundle.category, QStringLiteral("applicationBundle"));
    EXPECT_EQ(bundle.reasonCode, QStringLiteral("application.discoveredAppDirectory"));
    EXPECT_EQ(bundle.impactLevel, QStringLiteral("caution"));
    EXPECT_EQ(bundle.recoverability, QStringLiteral("trashManual"));
    EXPECT_EQ(bundle.ruleVersion, QStringLiteral("fixed-rules-1"));
    const OperationHistoryEvidenceSnapshot &leftover = plan.items[1].evidence;
    EXPECT_EQ(leftover.category, QStringLiteral("residue:缓存"));
    // The matched value becomes part of the stored sentence, so the reason can be read in full
    // from the text alone.
    EXPECT_TRUE(leftover.reasonText.endsWith(QStringLiteral(" 实际匹配值：com.example.Editor")));

    CandidateEvidence association = uninstallPlan().items[0].evidence;
    association.category = CandidateCategory::association(AppAssociationKind::privilegedHelper);
    // These two fields are the sole difference from the bundle's evidence above, yet impact goes
    // from caution to readOnly and recoverability from trashManual to withApplicationBundle: the
    // snapshot derives those words from them.
    association.restrictionReason = RestrictionReason::movesWithApplication;
    const OperationHistoryEvidenceSnapshot snapshot = OperationHistoryEvidenceSnapshot::of(association);
    EXPECT_EQ(snapshot.category, QStringLiteral("association:特权辅助工具"));
    EXPECT_EQ(snapshot.impactLevel, QStringLiteral("readOnly"));
    EXPECT_EQ(snapshot.recoverability, QStringLiteral("withApplicationBundle"));
    EXPECT_EQ(snapshot.restrictionReason, QStringLiteral("movesWithApplication"));
}

TEST(OperationHistoryFormat, RebuildsAReceiptOnlyFromKnownWords)
{
    const OperationHistoryReceiptSnapshot stored = OperationHistoryReceiptSnapshot::of(uninstallReceipt());
    EXPECT_EQ(stored.receiptForReadOnlyDisplay(), uninstallReceipt());

    const struct
    {
        const char *name;
        std::function<void(OperationHistoryReceiptSnapshot &)> change;
    } unknown[] = {
        {"domain", [](auto &s) { s.domain = QStringLiteral("space"); }},
        {"status", [](auto &s) { s.items[1].status = QStringLiteral("cancelled"); }},
        {"result code", [](auto &s) { s.items[0].reasonCode = QStringLiteral("execution.moved"); }},
        {"warning", [](auto &s) { s.warnings.append(QStringLiteral("spaceReleased")); }},
        {"residue without kind", [](auto &s) { s.items[1].category.associatedValue.reset(); }},
        {"residue of an unknown kind", [](auto &s) { s.items[1].category.associatedValue = QStringLiteral("cache"); }},
        {"category kind", [](auto &s) { s.items[0].category.kind = QStringLiteral("association"); }},
    };
    // One unknown word is enough to lose the whole receipt; there is no partial result with the
    // readable items. Each change works on a fresh copy of the valid snapshot.
    for (const auto &testCase : unknown) {
        OperationHistoryReceiptSnapshot changed = stored;
        testCase.change(changed);
        EXPECT_FALSE(changed.receiptForReadOnlyDisplay()) << testCase.name;
    }

    OperationHistoryReceiptSnapshot empty = stored;
    empty.items.clear();
    empty.warnings.clear();
    const std::optional<ExecutionReceipt> rebuilt = empty.receiptForReadOnlyDisplay();
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->items.isEmpty());
    // With no items left the total is still the stored one, so it is read back and not added up
    // from the items.
    EXPECT_EQ(rebuilt->succeededBytes, uninstallReceipt().succeededBytes);

    OperationHistoryReceiptSnapshot cleanupWithoutLocation = OperationHistoryReceiptSnapshot::of(cleanupReceipt());
    // A cleanup category without its value is accepted and gets an empty location, unlike a
    // residue, which is refused without its kind.
    cleanupWithoutLocation.items[0].category.associatedValue.reset();
    ASSERT_TRUE(cleanupWithoutLocation.receiptForReadOnlyDisplay());
    EXPECT_EQ(cleanupWithoutLocation.receiptForReadOnlyDisplay()->items[0].category,
              OperationPlanItemCategory::cleanup(QString()));
}
