/*
 * Compares the privacy claims and their card texts with a second, written-out copy. The expected
 * list takes the host name and the data path from the same sources as the program, so these two
 * may change without a change here, while the remaining wording is fixed. Further tests count how
 * often the host is named, compare claims field by field, and read the shared list from several
 * threads at once. The card tests then build label and value from a claim.
 */
#include "PrivacyDisclosure.h"
#include "PrivacyScreenTexts.h"
#include "StandardLocations.h"
#include "UpdateHost.h"

#include <QList>

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace {

// The order matters, as the tests compare by position.
QList<PrivacyClaim> expectedClaims()
{
    // The host is joined in by concatenation, so a percent sign in the surrounding text is left
    // alone.
    const QString host = UpdateHost::allowedHostName();
    return {
        PrivacyClaim{
            u"no-upload"_qs, u"不上传任何数据。"_qs,
            u"除您主动点按「检查更新…」（获取更新清单）与确认后的「下载并安装」（下载更新包）两处、且仅连接 "_qs +
                host + u" 外，应用进程没有任何网络套接字；网络接口调用只存在于更新下载实现文件。"_qs,
            u"在不点按「检查更新」的状态下，于终端对运行中的应用执行 `lsof -a -p <进程号> -i`，输出应为空；在源码中检索网络接口名，命中应仅存在于更新下载实现文件。"_qs},
        PrivacyClaim{
            u"read-only-scan"_qs, u"扫描是只读的。"_qs,
            u"扫描前后目录集合与文件元数据（占用块数、inode、链接数、容量、纳秒修改时间）零变化；源码中没有写入或删除调用。"_qs,
            u"对比扫描前后同一目录的文件清单与 `stat` 结果；或在源码中检索写入与删除接口名。"_qs},
        PrivacyClaim{u"trash-only"_qs, u"唯一的处理动作是把您选中的项目移入系统废纸篓。"_qs,
                     u"整个工程只有一个系统废纸篓调用点；面向用户文件没有任何永久删除入口。"_qs,
                     u"在源码中检索废纸篓与永久删除接口名，核对调用点数量与归属。"_qs},
        PrivacyClaim{
            u"local-storage"_qs, u"数据只保存在本机，并且可以随时清除。"_qs,
            u"系统健康趋势保存在应用自身的数据目录（%1）；设置页可一键清空，清空后采样点数为 0。"_qs.arg(
                StandardLocations::live().shownPath(StandardLocations::live().mireluneDataDirectory())),
            u"打开「设置」查看存储位置与当前采样点数，点击「清空趋势数据」后确认点数归零。"_qs},
        PrivacyClaim{
            u"no-telemetry"_qs, u"不含遥测、崩溃上报或第三方分析。"_qs,
            u"工程中不存在任何遥测、崩溃上报或第三方分析 SDK 的引用；除手动「检查更新／下载安装」连接 "_qs +
                host + u" 外，无任何网络端点。"_qs,
            u"在源码中检索相关依赖与接口名，命中应为 0；在不点按「检查更新」的状态下，`lsof` 实测亦无网络套接字。"_qs},
    };
}

} // namespace

// The five claims in the order the page shows them, every text as written, backquotes included.
TEST(PrivacyDisclosure, HoldsTheFiveClaimsInOrderWithTheirTexts)
{
    const QList<PrivacyClaim> expected = expectedClaims();
    // The list is bound by reference, as claims() hands out one shared list instead of building a
    // new one per call.
    const QList<PrivacyClaim> &claims = PrivacyDisclosure::claims();
    // The loop indexes both lists by the same number, so a difference in length has to stop the
    // test here.
    ASSERT_EQ(claims.size(), expected.size());
    for (qsizetype i = 0; i < claims.size(); ++i) {
        SCOPED_TRACE(expected[i].id.toStdString());
        // The fields are compared one at a time first, so a failure names the text that differs;
        // the last comparison covers the whole claim.
        EXPECT_EQ(claims[i].id, expected[i].id);
        EXPECT_EQ(claims[i].claim, expected[i].claim);
        EXPECT_EQ(claims[i].verifiableFact, expected[i].verifiableFact);
        EXPECT_EQ(claims[i].howToVerify, expected[i].howToVerify);
        EXPECT_EQ(claims[i], expected[i]);
    }
}

// The two facts about network use name the host the updater accepts, once each, and no other fact
// names a host at all.
TEST(PrivacyDisclosure, TheNetworkFactsNameTheUpdatersHost)
{
    const QString host = UpdateHost::allowedHostName();
    // An empty host would be found at every position and make the counts below meaningless.
    ASSERT_FALSE(host.isEmpty());
    // A percent sign in the host could be mistaken for a placeholder if the text were filled in by
    // arg().
    ASSERT_FALSE(host.contains(u'%'));
    const struct
    {
        const char16_t *id;
        qsizetype mentions;
    } cases[] = {{u"no-upload", 1},
                 {u"read-only-scan", 0},
                 {u"trash-only", 0},
                 {u"local-storage", 0},
                 {u"no-telemetry", 1}};
    const QList<PrivacyClaim> &claims = PrivacyDisclosure::claims();
    // The cases array is indexed by claim position, so its length has to match before the loop
    // starts.
    ASSERT_EQ(claims.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < claims.size(); ++i) {
        SCOPED_TRACE(claims[i].id.toStdString());
        EXPECT_EQ(claims[i].id, QString::fromUtf16(cases[i].id));
        EXPECT_EQ(claims[i].verifiableFact.count(host), cases[i].mentions);
        // A leftover %1 would mean that the storage path was never filled in.
        EXPECT_FALSE(claims[i].verifiableFact.contains(u"%1"));
    }
}

// Two claims are one only when all four texts agree.
TEST(PrivacyClaim, EqualOnlyWhenAllFourFieldsAgree)
{
    const PrivacyClaim base{u"id"_qs, u"claim"_qs, u"fact"_qs, u"how"_qs};
    EXPECT_EQ(base, (PrivacyClaim{u"id"_qs, u"claim"_qs, u"fact"_qs, u"how"_qs}));
    // Every row changes one field of the base and leaves the other three equal, so an equality
    // that forgot a field would fail on that row.
    const PrivacyClaim differing[] = {
        {u"other"_qs, u"claim"_qs, u"fact"_qs, u"how"_qs},
        {u"id"_qs, u"other"_qs, u"fact"_qs, u"how"_qs},
        {u"id"_qs, u"claim"_qs, u"other"_qs, u"how"_qs},
        {u"id"_qs, u"claim"_qs, u"fact"_qs, u"other"_qs},
    };
    for (const PrivacyClaim &other : differing)
        EXPECT_FALSE(base == other) << other.id.toStdString() << " " << other.claim.toStdString();
}

// Several threads reading the list first all get the one list, built once and complete.
TEST(PrivacyDisclosure, ConcurrentFirstUseSeesOneCompleteList)
{
    // Each thread writes to its own slot, so the array needs no lock. It is declared outside the
    // block below so that it outlives the threads.
    std::array<const QList<PrivacyClaim> *, 8> seen{};
    {
        // A jthread joins when it is destroyed, so the end of this block guarantees that all eight
        // slots are filled before they are read.
        std::array<std::jthread, 8> readers;
        for (std::size_t i = 0; i < readers.size(); ++i)
            readers[i] = std::jthread([&seen, i] { seen[i] = &PrivacyDisclosure::claims(); });
    }
    // The addresses are compared, not the contents: equal lists at different places would mean
    // that more than one was built.
    for (const QList<PrivacyClaim> *list : seen)
        EXPECT_EQ(list, seen.front());
    EXPECT_EQ(*seen.front(), expectedClaims());
}

// Assistive technology reads the claim as the card's label and the fact with the way to check it as
// its value.
TEST(PrivacyScreenTexts, CardsReadTheClaimThenTheFactAndTheWayToCheckIt)
{
    // The placeholders inside the fact and the method must come out as they are. With chained
    // arg() calls, inserting 事实 %2 first would let the next call replace that %2 as well.
    const PrivacyClaim claim{u"id"_qs, u"不上传任何数据。"_qs, u"事实 %2"_qs, u"方法 %1"_qs};
    EXPECT_EQ(PrivacyScreenTexts::cardLabel(claim), u"隐私声明 不上传任何数据。"_qs);
    EXPECT_EQ(PrivacyScreenTexts::cardValue(claim), u"可验证事实：事实 %2 如何自行验证：方法 %1"_qs);
    for (const PrivacyClaim &shown : PrivacyDisclosure::claims()) {
        SCOPED_TRACE(shown.id.toStdString());
        EXPECT_EQ(PrivacyScreenTexts::cardValue(shown),
                  u"可验证事实："_qs + shown.verifiableFact + u" 如何自行验证："_qs + shown.howToVerify);
    }
}
