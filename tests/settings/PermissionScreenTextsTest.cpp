/*
 * Pins the Chinese texts that the permission strip, the settings section and the re-check button
 * use, along with the system settings address for each permission. The tests pass a permission
 * kind, a status or a whole snapshot to static functions and compare complete strings, so a
 * changed word, space or punctuation mark fails them.
 */
#include "PermissionScreenTexts.h"
#include "PermissionSettingsAddress.h"

#include <gtest/gtest.h>

namespace {

constexpr auto fullDisk = SystemPermissionKind::fullDiskAccess;
constexpr auto notifications = SystemPermissionKind::notifications;

} // namespace

// The re-check button speaks both permissions in their fixed order, whatever their statuses.
TEST(PermissionScreenTexts, RecheckValueNamesBothPermissionsInOrder)
{
    const struct
    {
        // The first status is full disk access and the second is notifications. A default snapshot
        // has both unknown, which is why the empty one in the first row is spoken as 无法确认 twice.
        PermissionStatusSnapshot snapshot;
        const char16_t *spoken;
    } cases[] = {
        {{}, u"读取受保护目录：无法确认；发送提醒：无法确认"},
        {{PermissionStatus::granted, PermissionStatus::unknown},
         u"读取受保护目录：已授权；发送提醒：无法确认"},
        {{PermissionStatus::denied, PermissionStatus::granted}, u"读取受保护目录：未授权；发送提醒：已授权"},
        {{PermissionStatus::unknown, PermissionStatus::denied},
         u"读取受保护目录：无法确认；发送提醒：未授权"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PermissionScreenTexts::recheckValue(c.snapshot), QString::fromUtf16(c.spoken));
}

// The strip offers a request only for a denied permission; its row reads the status and what still
// works without the permission.
TEST(PermissionScreenTexts, StripRowsOfferARequestOnlyWhenDenied)
{
    EXPECT_FALSE(PermissionScreenTexts::stripOffersRequest(PermissionStatus::granted));
    EXPECT_TRUE(PermissionScreenTexts::stripOffersRequest(PermissionStatus::denied));
    // Unknown gets no request, as the strip waits for a definite denial before it asks the user to
    // act.
    EXPECT_FALSE(PermissionScreenTexts::stripOffersRequest(PermissionStatus::unknown));

    EXPECT_EQ(PermissionScreenTexts::stripRowLabel(fullDisk), u"权限状态 读取受保护目录");
    EXPECT_EQ(PermissionScreenTexts::stripRowLabel(notifications), u"权限状态 发送提醒");
    // The value is the status title followed by the sentence on what still works without the
    // permission.
    EXPECT_EQ(PermissionScreenTexts::stripRowValue(notifications, PermissionStatus::denied),
              u"未授权。不授权也能正常使用：提醒不会弹出，但证据卡与趋势仍然照常更新。");
    EXPECT_EQ(PermissionScreenTexts::stripRequestLabel(fullDisk), u"读取受保护目录：了解如何授权");
    EXPECT_EQ(PermissionScreenTexts::stripRequestLabel(notifications), u"发送提醒：了解如何授权");
}

// The settings section's row value and explanation, word for word.
TEST(PermissionScreenTexts, SectionRowsExplainWhyWhatForAndWhen)
{
    EXPECT_EQ(PermissionScreenTexts::sectionRowLabel(fullDisk), u"权限说明 读取受保护目录");
    // The section's value runs status, reason, use and consequence together in one string, with a
    // space between the three explanations.
    EXPECT_EQ(PermissionScreenTexts::sectionRowValue(fullDisk, PermissionStatus::denied),
              u"未授权。为什么需要：某些目录（如邮件、信息等受保护位置）默认不允许任何应用读取。 "
              u"用来做什么：只用于把这些目录的容量统计进空间分析，让统计更接近真实占用。 "
              u"不做会怎样：不授权也能正常使用：受保护目录不计入统计，界面会明确标注有几个目录未统计。");
    // The same permission has another button text here than in the strip, where it reads 了解如何授权.
    EXPECT_EQ(PermissionScreenTexts::sectionRequestLabel(notifications), u"发送提醒：打开系统设置");
    // The explanation has four lines. Its last one, on when the permission is requested, has no
    // counterpart in the row value above, which stops after the consequence.
    EXPECT_EQ(PermissionScreenTexts::explanationLines(notifications),
              (QStringList{u"为什么需要：系统健康提醒需要在合适的时候通知您。"_qs,
                           u"用来做什么：只用于在磁盘紧张、持续高负载、内存压力或电量偏低时提醒您。"_qs,
                           u"不做会怎样：不授权也能正常使用：提醒不会弹出，但证据卡与趋势仍然照常更新。"_qs,
                           u"申请时机：在设置中开启任一提醒类别、且系统尚未授权时"_qs}));
}

TEST(PermissionSettingsAddress, NamesTheNotificationAndFullDiskAccessPanels)
{
    EXPECT_EQ(PermissionSettingsAddress::of(notifications),
              u"x-apple.systempreferences:com.apple.preference.notifications");
    // Full disk access is a section inside the security panel, named after the question mark,
    // while notifications have a panel of their own.
    EXPECT_EQ(PermissionSettingsAddress::of(fullDisk),
              u"x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
}
