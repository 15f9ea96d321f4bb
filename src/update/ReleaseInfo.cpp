/*
 * Turns an Info.plist dictionary into a plain value and derives the display lines and the numeric
 * build from it. Both ways in end at fromInfo(), which does not fail: a missing or non-string
 * entry leaves an empty text or an empty optional, so callers must expect either.
 */
#include "ReleaseInfo.h"

#include "ApplicationBundle.h"
#include "UpdateRelaunchProtocol.h"

#include <QCoreApplication>

namespace {

// Checks the stored type first, because QVariant::toString() would also convert a number: an
// integer 212 gives nothing, the string "212" gives "212".
std::optional<QString> releaseInfoString(const QVariantMap &info, const QString &key)
{
    const auto found = info.constFind(key);
    if (found == info.cend() || found->typeId() != QMetaType::QString)
        return std::nullopt;
    return found->toString();
}

} // namespace

ReleaseInfo ReleaseInfo::current(const ApplicationBundle &bundle)
{
    return fromInfo(bundle.info());
}

ReleaseInfo ReleaseInfo::fromInfo(const QVariantMap &info)
{
    ReleaseInfo release;
    release.marketingVersion =
        releaseInfoString(info, QStringLiteral("CFBundleShortVersionString")).value_or(QString());
    release.buildNumber = releaseInfoString(info, QStringLiteral("CFBundleVersion")).value_or(QString());
    release.prereleaseChannel = releaseInfoString(info, QStringLiteral("MirelunePrereleaseChannel"));
    if (const auto channel = releaseInfoString(info, QStringLiteral("MireluneUpdateChannel")))
        release.updateChannel = fromStoredForm<UpdateChannel>(*channel);
    release.copyright =
        releaseInfoString(info, QStringLiteral("NSHumanReadableCopyright")).value_or(QString());
    return release;
}

QString ReleaseInfo::versionLine() const
{
    // Both values go into one arg() call, so a "%2" inside the version text is not replaced by the
    // build number.
    return QCoreApplication::translate("ReleaseInfo", "版本 %1（构建 %2）")
        .arg(marketingVersion, buildNumber);
}

std::optional<QString> ReleaseInfo::channelLine() const
{
    // Tests for presence, not for content: an empty label still yields a line.
    if (!prereleaseChannel)
        return std::nullopt;
    return QCoreApplication::translate("ReleaseInfo", "通道 %1").arg(*prereleaseChannel);
}

std::optional<qint64> ReleaseInfo::buildNumberInt() const
{
    return UpdateRelaunchProtocol::parseDecimal(buildNumber);
}
