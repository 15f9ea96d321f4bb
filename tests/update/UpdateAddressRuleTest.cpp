#include "ApplicationBundle.h"
#include "InfoPlistFixture.h"
#include "UpdateDownloadTestSupport.h"
#include "UpdateDownloader.h"
#include "UpdateHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using AddressRuleErrorKind = UpdateNetworkError::Kind;

UpdateNetworkError addressRuleError(AddressRuleErrorKind kind, QString text = {}, qint64 number = 0)
{
    return {kind, number, std::move(text), {}};
}

const QString addressRuleHost = UpdateHost::allowedHostName();

} // namespace

TEST(UpdateAddressRule, ChecksSchemeUserPortHostAndPathInThatOrderOnTheRawText)
{
    const QString host = addressRuleHost;
    const struct
    {
        QString address;
        std::optional<UpdateNetworkError> refusal;
    } cases[] = {
        {QStringLiteral("https://updates.mirelune.app/release/manifest.json"), std::nullopt},
        {QStringLiteral("HTTPS://updates.mirelune.app/m.json"), std::nullopt},
        {QStringLiteral("https://updates.mirelune.app/m.json?x=1#top"), std::nullopt},
        {QStringLiteral("http://updates.mirelune.app/m.json"), addressRuleError(AddressRuleErrorKind::schemeNotHTTPS, QStringLiteral("http"))},
        {QStringLiteral("Http://updates.mirelune.app/m.json"), addressRuleError(AddressRuleErrorKind::schemeNotHTTPS, QStringLiteral("Http"))},
        {QStringLiteral("updates.mirelune.app/m.json"), addressRuleError(AddressRuleErrorKind::schemeNotHTTPS, QStringLiteral("(nil)"))},
        {QStringLiteral("//updates.mirelune.app/m.json"), addressRuleError(AddressRuleErrorKind::schemeNotHTTPS, QStringLiteral("(nil)"))},
        {QStringLiteral("http://user@updates.mirelune.app/m.json"), addressRuleError(AddressRuleErrorKind::schemeNotHTTPS, QStringLiteral("http"))},
        {QStringLiteral("https://user@updates.mirelune.app/m.json"), addressRuleError(AddressRuleErrorKind::userInfoPresent)},
        {QStringLiteral("https://user:secret@updates.mirelune.app/m.json"), addressRuleError(AddressRuleErrorKind::userInfoPresent)},
        {QStringLiteral("https://:secret@updates.mirelune.app/m.json"), addressRuleError(AddressRuleErrorKind::userInfoPresent)},
        {QStringLiteral("https://user@updates.mirelune.app:443/m.json"), addressRuleError(AddressRuleErrorKind::userInfoPresent)},
        {QStringLiteral("https://updates.mirelune.app:443/m.json"), addressRuleError(AddressRuleErrorKind::explicitPort, {}, 443)},
        {QStringLiteral("https://updates.mirelune.app:8443/m.json"), addressRuleError(AddressRuleErrorKind::explicitPort, {}, 8443)},
        {QStringLiteral("https://updates.mirelune.app:x/m.json"), addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, QStringLiteral("updates.mirelune.app:x"))},
        {QStringLiteral("https://Updates.Mirelune.app/m.json"), addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, QStringLiteral("Updates.Mirelune.app"))},
        {QStringLiteral("https://evil.example/m.json"), addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, QStringLiteral("evil.example"))},
        {QStringLiteral("https://updates.mirelune.app.evil.example/m.json"),
         addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, QStringLiteral("updates.mirelune.app.evil.example"))},
        {QStringLiteral("https://evil.example#@updates.mirelune.app/m.json"), addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, QStringLiteral("evil.example"))},
        {QStringLiteral("https:///m.json"), addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, QStringLiteral("(nil)"))},
        {QStringLiteral("https:m.json"), addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, QStringLiteral("(nil)"))},
        {QStringLiteral("https://updates.mirelune.app"), addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, host)},
        {QStringLiteral("https://updates.mirelune.app/"), addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, host)},
        {QStringLiteral("https://updates.mirelune.app?m.json"), addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, host)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const auto result = UpdateDownloader::validateRequestURL(c.address);
        if (c.refusal) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), *c.refusal);
        } else {
            ASSERT_TRUE(result.has_value()) << ::testing::PrintToString(result);
            EXPECT_EQ(*result, c.address);
        }
    }
}

TEST(UpdateAddressRule, PackageMustPassTheRuleAndShareTheManifestOrigin)
{
    const QString manifest = QStringLiteral("https://updates.mirelune.app/release/manifest.json");
    const QString package = QStringLiteral("https://updates.mirelune.app/release/Mirelune-42.zip");
    const struct
    {
        QString package;
        QString manifest;
        std::optional<UpdateNetworkError> refusal;
    } cases[] = {
        {package, manifest, std::nullopt},
        {QStringLiteral("https://mirror.example/p.zip"), manifest,
         addressRuleError(AddressRuleErrorKind::hostNotWhitelisted, QStringLiteral("mirror.example"))},
        {QStringLiteral("https://updates.mirelune.app:443/p.zip"), manifest, addressRuleError(AddressRuleErrorKind::explicitPort, {}, 443)},
        {package, QStringLiteral("manifest.json"), addressRuleError(AddressRuleErrorKind::manifestOriginUnknown)},
        {package, QString(), addressRuleError(AddressRuleErrorKind::manifestOriginUnknown)},
        {package, QStringLiteral("https://mirror.example/m.json"),
         UpdateNetworkError::withTexts(AddressRuleErrorKind::packageOriginMismatch, QStringLiteral("mirror.example"), addressRuleHost)},
        {package, QStringLiteral("https://updates.mirelune.app:8443/m.json"),
         UpdateNetworkError::withTexts(AddressRuleErrorKind::packageOriginMismatch, addressRuleHost, addressRuleHost)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.package.toStdString() + " from " + c.manifest.toStdString());
        const auto result = UpdateDownloader::validateSameOrigin(c.package, c.manifest);
        if (c.refusal) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), *c.refusal);
        } else {
            ASSERT_TRUE(result.has_value()) << ::testing::PrintToString(result);
            EXPECT_EQ(*result, c.package);
        }
    }
}

TEST(UpdateAddressRule, ManifestAddressComesFromTheBundleAsText)
{
    const auto plist = [](const QByteArray &value) -> QByteArray {
        return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                 "<key>CFBundleIdentifier</key><string>app.mirelune.Mirelune</string>")
               + value + QByteArrayLiteral("</dict></plist>\n");
    };
    const QByteArray key = QByteArrayLiteral("<key>MireluneUpdateManifestURL</key>");
    const struct
    {
        const char *name;
        QByteArray info;
        UpdateDownloader::Result<QString> expected;
    } cases[] = {
        {"valid", plist(key + "<string>https://updates.mirelune.app/release/manifest.json</string>"),
         QStringLiteral("https://updates.mirelune.app/release/manifest.json")},
        {"no key", plist({}), std::unexpected(addressRuleError(AddressRuleErrorKind::manifestURLMissing))},
        {"a number", plist(key + "<integer>42</integer>"), std::unexpected(addressRuleError(AddressRuleErrorKind::manifestURLMissing))},
        {"empty text", plist(key + "<string></string>"), std::unexpected(addressRuleError(AddressRuleErrorKind::manifestURLMissing))},
        {"no address", plist(key + "<string>https://exa mple/%zz</string>"), std::unexpected(addressRuleError(AddressRuleErrorKind::manifestURLMissing))},
        {"plain http", plist(key + "<string>http://updates.mirelune.app/m.json</string>"),
         std::unexpected(addressRuleError(AddressRuleErrorKind::schemeNotHTTPS, QStringLiteral("http")))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("Mirelune.app/Contents")));
        QFile info(root.filePath(QStringLiteral("Mirelune.app/Contents/Info.plist")));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(c.info);
        info.close();
        const ApplicationBundle bundle = ApplicationBundle::atPath(root.filePath(QStringLiteral("Mirelune.app")));
        ASSERT_TRUE(bundle.isValid());
        EXPECT_EQ(UpdateDownloader::manifestURL(bundle), c.expected);
    }
    EXPECT_EQ(UpdateDownloader::manifestURL(ApplicationBundle()),
              UpdateDownloader::Result<QString>(std::unexpected(addressRuleError(AddressRuleErrorKind::manifestURLMissing))));
}

TEST(UpdateAddressRule, TheBuiltBundleCarriesAnAddressOnTheAllowedHost)
{
    const ApplicationBundle bundle = ApplicationBundle::forExecutable(QStringLiteral(MIRELUNE_EXECUTABLE));
    ASSERT_TRUE(bundle.isValid());
    const auto address = UpdateDownloader::manifestURL(bundle);
    ASSERT_TRUE(address.has_value()) << ::testing::PrintToString(address);
    EXPECT_TRUE(address->startsWith(QStringLiteral("https://") + addressRuleHost + u'/'));
}
