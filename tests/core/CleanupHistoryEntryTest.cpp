/*
 * Checks how cleanup history entries are written to and read from JSON, and how the in-memory
 * store that stands in for a real one behaves. The JSON tests compare against one fixed sample and
 * then damage it one key at a time. The store test appends twice, the second time with a failure
 * set, and checks both the kept entries and the recorded calls.
 */
#include "CleanupHistoryEntry.h"
#include "InMemoryCleanupHistoryStore.h"

#include <gtest/gtest.h>

namespace {

// Nine moved and three failed make up the twelve requested. The byte count, 2^40 or 1099511627776,
// does not fit in 32 bits and so shows up any narrowing.
const CleanupHistoryEntry sample{QUuid(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}")),
                                 QDateTime(QDate(2026, 12, 14), QTime(5, 7, 1), Qt::UTC),
                                 12,
                                 9,
                                 3,
                                 qint64(1) << 40,
                                 true};

// The identifier is in capitals here, as toJson() writes it. Key order does not matter, since the
// comparison is between parsed objects.
nlohmann::json sampleJson()
{
    return nlohmann::json::parse(
        R"({"cancelled": true, "failedCount": 3, "finishedAt": "2026-12-14T05:07:01Z",
        "id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "movedBytes": 1099511627776, "movedCount": 9,
        "requestedCount": 12})");
}

} // namespace

TEST(CleanupHistoryEntry, WritesExactlyTheSevenKeysWithAnIsoDateAndReadsThemBack)
{
    EXPECT_EQ(sample.toJson(), sampleJson());
    const auto list = CleanupHistoryEntry::listFromJson(CleanupHistoryEntry::listToJson({sample, sample}));
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (QList<CleanupHistoryEntry>{sample, sample}));

    // Lower-case identifiers, other time zones and keys beyond the seven are read as well.
    nlohmann::json other = sampleJson();
    other["id"] = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // The same instant as 05:07:01Z, given eight hours ahead, so it compares equal to the sample.
    other["finishedAt"] = "2026-12-14T13:07:01+08:00";
    other["note"] = "ignored";
    const auto read = CleanupHistoryEntry::listFromJson(nlohmann::json::array({other}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->first(), sample);
}

TEST(CleanupHistoryEntry, AMissingOrMistypedKeyFailsTheWholeList)
{
    const struct
    {
        const char *key;
        // A null value means that the key is to be removed, not written as null.
        nlohmann::json value;
    } table[]{
        {"cancelled", nullptr},    {"cancelled", "true"},       {"finishedAt", "2026-12-14T05:07:01.250Z"},
        {"finishedAt", 818917621}, {"id", "not-a-uuid"},        {"movedBytes", 1.5},
        {"movedCount", "9"},       {"requestedCount", nullptr}, {"failedCount", false},
    };
    // Each round breaks a new copy, so only one key is wrong at a time.
    for (const auto &row : table) {
        nlohmann::json broken = sampleJson();
        if (row.value.is_null())
            broken.erase(row.key);
        else
            broken[row.key] = row.value;
        // The broken entry follows a good one: the good one must not be returned as a partial
        // list.
        const auto read = CleanupHistoryEntry::listFromJson(nlohmann::json::array({sampleJson(), broken}));
        EXPECT_FALSE(read) << row.key << " = " << row.value.dump();
    }
    // A single object is not accepted in place of an array, while an empty array reads as a valid
    // empty list.
    EXPECT_FALSE(CleanupHistoryEntry::listFromJson(sampleJson()));
    EXPECT_TRUE(CleanupHistoryEntry::listFromJson(nlohmann::json::array())->isEmpty());
}

TEST(InMemoryCleanupHistoryStore, RecordsEveryAppendAndAnswersWithTheFailureSetForIt)
{
    InMemoryCleanupHistoryStore store({sample});
    EXPECT_EQ(store.load().result(), QList<CleanupHistoryEntry>{sample});

    CleanupHistoryEntry next = sample;
    next.id = QUuid::createUuid();
    OperationPlan plan;
    plan.id = QUuid::createUuid();
    EXPECT_TRUE(store.append(next, plan, std::nullopt, u"收据构建失败"_qs, {}).result());
    // The new entry stands before the one that the store was created with.
    EXPECT_EQ(store.entries(), (QList<CleanupHistoryEntry>{next, sample}));

    const CleanupHistoryAppendError failure{QStringLiteral("操作历史未能保存。")};
    store.setAppendFailure(failure);
    // Fails with the error set above. The entry is not kept, so two remain, yet the call is
    // recorded like the successful one.
    const auto failed = store.append(sample, plan, std::nullopt, std::nullopt, {}).result();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().description(), failure.text);
    EXPECT_EQ(store.entries().size(), 2);

    const auto calls = store.appendCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.first().entry, next);
    EXPECT_EQ(calls.first().plan, plan);
    EXPECT_EQ(calls.first().receiptError, u"收据构建失败"_qs);
    EXPECT_EQ(calls.last().receiptError, std::nullopt);
}
