/*
 * Checks how release information is read from a bundle's Info.plist, how it compares, and what
 * lines and number it yields. The first two tests write a real plist into a temporary bundle.
 * Their cases start from one full dictionary and change a few keys, while the expected value
 * starts from one full object, so a case states just its difference. The last test sets the build
 * number text directly and needs no bundle.
 */
#include "ReleaseInfo.h"

#include "ApplicationBundle.h"
#include "FileTreeBuilder.h"
#include "InfoPlistFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The release information of a bundle on disk whose Info.plist holds `entries`; no entries at all
// stands for a process without a bundle.
ReleaseInfo releaseInfoOfBundle(const std::optional<QVariantMap> &entries)
{
    // Only a missing optional takes this path; an empty map would still go on to write a plist,
    // one without keys.
    if (!entries)
        return ReleaseInfo::current(ApplicationBundle());
    // The folder and its plist are deleted on return, so whatever the result needs must have been
    // read by then.
    QTemporaryDir folder;
    FileTreeBuilder(folder.path())
        .file(QStringLiteral("Mirelune.app/Contents/Info.plist"), InfoPlistFixture::values(*entries));
    return ReleaseInfo::current(ApplicationBundle::atPath(folder.filePath(QStringLiteral("Mirelune.app"))));
}

// The values all differ, so two keys mixed up in reading show as a failure. releaseInfoFull()
// spells out the same values and must change together with this map.
const QVariantMap releaseInfoFullDictionary{
    {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4.0")},
    {QStringLiteral("CFBundleVersion"), QStringLiteral("212")},
    {QStringLiteral("MirelunePrereleaseChannel"), QStringLiteral("测试版 β")},
    {QStringLiteral("MireluneUpdateChannel"), QStringLiteral("rc")},
    {QStringLiteral("NSHumanReadableCopyright"), QStringLiteral("© 2026 Mirelune")},
};

// What the full dictionary gives, after `change`.
ReleaseInfo releaseInfoFull(const std::function<void(ReleaseInfo &)> &change = {})
{
    // The values are given by position, and the first two are both strings: swapping them would
    // still compile.
    ReleaseInfo info{QStringLiteral("1.4.0"), QStringLiteral("212"), QStringLiteral("测试版 β"),
                     UpdateChannel::rc, QStringLiteral("© 2026 Mirelune")};
    // The default argument is an empty std::function, which would throw if it were called.
    if (change)
        change(info);
    return info;
}

// The full dictionary with some keys changed; an invalid value removes the key.
QVariantMap releaseInfoWith(const QList<std::pair<QString, QVariant>> &changes)
{
    QVariantMap entries = releaseInfoFullDictionary;
    for (const auto &[key, value] : changes) {
        // A QVariant holding an empty QString is still valid, so it stores an empty value, while
        // QVariant() removes the key. The two prerelease label cases depend on this difference.
        if (value.isValid())
            entries.insert(key, value);
        else
            entries.remove(key);
    }
    return entries;
}

} // namespace

TEST(ReleaseInfoTest, ReadsOnlyStringValuesOfTheBundleDictionary)
{
    const QString updateChannelKey = QStringLiteral("MireluneUpdateChannel");
    const QString labelKey = QStringLiteral("MirelunePrereleaseChannel");
    const QString versionKey = QStringLiteral("CFBundleShortVersionString");
    // A channel that is not matched exactly gives no update channel, while the other fields keep
    // their values. An empty label still produces a channel line, ending after the space; a
    // missing one produces none.
    const struct
    {
        const char *name;
        std::optional<QVariantMap> entries;
        ReleaseInfo expected;
        QString versionLine;
        std::optional<QString> channelLine;
    } cases[] = {
        {"no dictionary", std::nullopt, ReleaseInfo{}, QStringLiteral("版本 （构建 ）"), std::nullopt},
        {"every key", releaseInfoFullDictionary, releaseInfoFull(), QStringLiteral("版本 1.4.0（构建 212）"),
         QStringLiteral("通道 测试版 β")},
        {"channel in capitals", releaseInfoWith({{updateChannelKey, QStringLiteral("RC")}}),
         releaseInfoFull([](ReleaseInfo &r) { r.updateChannel.reset(); }),
         QStringLiteral("版本 1.4.0（构建 212）"), QStringLiteral("通道 测试版 β")},
        {"channel as a number", releaseInfoWith({{updateChannelKey, qlonglong(1)}}),
         releaseInfoFull([](ReleaseInfo &r) { r.updateChannel.reset(); }),
         QStringLiteral("版本 1.4.0（构建 212）"), QStringLiteral("通道 测试版 β")},
        {"channel with a space", releaseInfoWith({{updateChannelKey, QStringLiteral(" release")}}),
         releaseInfoFull([](ReleaseInfo &r) { r.updateChannel.reset(); }),
         QStringLiteral("版本 1.4.0（构建 212）"), QStringLiteral("通道 测试版 β")},
        {"empty prerelease label", releaseInfoWith({{labelKey, QString()}}),
         releaseInfoFull([](ReleaseInfo &r) { r.prereleaseChannel = QString(); }),
         QStringLiteral("版本 1.4.0（构建 212）"), QStringLiteral("通道 ")},
        {"no prerelease label", releaseInfoWith({{labelKey, QVariant()}}),
         releaseInfoFull([](ReleaseInfo &r) { r.prereleaseChannel.reset(); }),
         QStringLiteral("版本 1.4.0（构建 212）"), std::nullopt},
        {"version as a number, placeholders kept",
         releaseInfoWith(
             {{versionKey, qlonglong(2)}, {QStringLiteral("CFBundleVersion"), QStringLiteral("%1")}}),
         releaseInfoFull([](ReleaseInfo &r) {
             // The number 2 is not turned into the text "2": the version stays empty. The build
             // number "%1" must reach the line unchanged, which a further QString::arg() pass over
             // it would prevent.
             r.marketingVersion.clear();
             r.buildNumber = QStringLiteral("%1");
         }),
         QStringLiteral("版本 （构建 %1）"), QStringLiteral("通道 测试版 β")},
    };
    for (const auto &testCase : cases) {
        // The comparison of the whole value below reports only true or false, so this name is what
        // identifies the failing case.
        SCOPED_TRACE(testCase.name);
        const ReleaseInfo info = releaseInfoOfBundle(testCase.entries);
        EXPECT_TRUE(info == testCase.expected);
        EXPECT_EQ(info.versionLine(), testCase.versionLine);
        EXPECT_EQ(info.channelLine(), testCase.channelLine);
    }
}

TEST(ReleaseInfoTest, ValuesDifferingOnlyInCopyrightAreNotEqual)
{
    const ReleaseInfo info = releaseInfoOfBundle(releaseInfoFullDictionary);
    ReleaseInfo other = info;
    other.copyright = QStringLiteral("© 2027 Mirelune");
    EXPECT_TRUE(info == ReleaseInfo(info));
    EXPECT_FALSE(info == other);
}

TEST(ReleaseInfoTest, BuildNumberIsAWholeSignedDecimal)
{
    // A sign is accepted, but spaces on either side are refused instead of trimmed. The last text
    // is 2^63, one more than the largest qint64, and must give nothing instead of wrapping round.
    const struct
    {
        const char *text;
        std::optional<qint64> value;
    } cases[] = {
        {"212", 212},
        {"+7", 7},
        {"-3", -3},
        {"1.0", std::nullopt},
        {" 212", std::nullopt},
        {"212 ", std::nullopt},
        {"", std::nullopt},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto &testCase : cases) {
        ReleaseInfo info;
        info.buildNumber = QString::fromUtf8(testCase.text);
        EXPECT_EQ(info.buildNumberInt(), testCase.value) << testCase.text;
    }
}
