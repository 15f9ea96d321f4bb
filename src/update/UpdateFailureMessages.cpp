/*
 * Turns a failure value into the sentence shown for it. Each describe() picks a source string by
 * the failure's kind or type, text() looks it up in one translation context, and withValue() fills
 * in a single detail. A guard refusal goes through technicalForm(), which joins kindName() and
 * payloadOf(), and the result becomes the detail of the install sentence. Nothing here keeps
 * state, and a kind outside the known ones gives an empty string.
 */
#include "UpdateFailureMessages.h"

#include <QCoreApplication>

namespace UpdateFailureMessages {

namespace {

QString text(const char *source)
{
    // The Chinese source string is itself the lookup key, and translate() returns it unchanged
    // when it finds no translation. Changing the wording of a sentence therefore also cuts it off
    // from its existing translations.
    return QCoreApplication::translate("UpdateFailureMessages", source);
}

// The key holds "%1" where the value goes; one arg() call, so a "%1" inside the value stays as it is.
QString withValue(const char *source, const QString &value)
{
    return text(source).arg(value);
}

QString decimal(qint64 value)
{
    // Plain digits without group separators, whatever the locale: 65536 stays "65536".
    return QString::number(value);
}

QString quoted(const QString &value)
{
    QString result;
    // Room for the text and its two quotes; each escape makes the string grow beyond this.
    result.reserve(value.size() + 2);
    result.append(u'"');
    for (const QChar character : value) {
        const char16_t code = character.unicode();
        // The backslash is escaped too, so that an escape made here can be told from the same
        // characters in the value: a line break becomes \n, while a backslash followed by an n
        // becomes \\n.
        if (code == u'"' || code == u'\\') {
            result.append(u'\\');
            result.append(character);
        } else if (code == u'\n') {
            result.append(u"\\n");
        } else if (code == u'\r') {
            result.append(u"\\r");
        } else if (code == u'\t') {
            result.append(u"\\t");
        } else if (code < 0x20 || code == 0x7F) {
            result.append(u"\\u" + QString::number(code, 16).rightJustified(4, u'0'));
        } else {
            result.append(character);
        }
    }
    result.append(u'"');
    return result;
}

QString kindName(UpdatePackageGuardError::Kind kind)
{
    using K = UpdatePackageGuardError::Kind;
    // The names are written out by hand, so renaming an enumerator leaves the text as it was.
    // There is no default label, which lets the compiler warn about a kind added without a name.
    switch (kind) {
    case K::zipCorruptCentralDirectory:
        return QStringLiteral("zipCorruptCentralDirectory");
    case K::zipTooManyEntries:
        return QStringLiteral("zipTooManyEntries");
    case K::zipTotalTooLarge:
        return QStringLiteral("zipTotalTooLarge");
    case K::zipEncryptedEntry:
        return QStringLiteral("zipEncryptedEntry");
    case K::zipUnsupportedMethod:
        return QStringLiteral("zipUnsupportedMethod");
    case K::zipSymlinkEntry:
        return QStringLiteral("zipSymlinkEntry");
    case K::zipPathEscape:
        return QStringLiteral("zipPathEscape");
    case K::zipLayoutUnexpected:
        return QStringLiteral("zipLayoutUnexpected");
    case K::walkFailed:
        return QStringLiteral("walkFailed");
    case K::walkSymlinkFound:
        return QStringLiteral("walkSymlinkFound");
    case K::walkTooManyFiles:
        return QStringLiteral("walkTooManyFiles");
    case K::walkTotalTooLarge:
        return QStringLiteral("walkTotalTooLarge");
    case K::signatureInvalid:
        return QStringLiteral("signatureInvalid");
    case K::teamMismatch:
        return QStringLiteral("teamMismatch");
    case K::buildMismatch:
        return QStringLiteral("buildMismatch");
    case K::zipUnreadable:
        return QStringLiteral("zipUnreadable");
    case K::zipNoEndRecord:
        return QStringLiteral("zipNoEndRecord");
    case K::ticketMissing:
        return QStringLiteral("ticketMissing");
    }
    return {};
}

QString payloadOf(const UpdatePackageGuardError &error)
{
    using K = UpdatePackageGuardError::Kind;
    // Which fields of the error are read depends on its kind, and a new kind has to be placed here
    // as well as in kindName().
    switch (error.kind) {
    case K::zipCorruptCentralDirectory:
    case K::zipEncryptedEntry:
    case K::zipSymlinkEntry:
    case K::zipPathEscape:
    case K::zipLayoutUnexpected:
    case K::walkFailed:
    case K::walkSymlinkFound:
    case K::signatureInvalid:
        // An empty text still gives two quotes, so the payload is not empty and technicalForm()
        // keeps the parentheses: walkFailed("").
        return quoted(error.text);
    case K::zipTooManyEntries:
    case K::zipTotalTooLarge:
    case K::walkTooManyFiles:
    case K::walkTotalTooLarge:
        return decimal(error.number);
    case K::zipUnsupportedMethod:
        // Both fields, the number first: 99 with the text "a" reads zipUnsupportedMethod(99, "a").
        return decimal(error.number) + u", " + quoted(error.text);
    case K::teamMismatch:
        return u"expected: " + quoted(error.text) + u", actual: " + quoted(error.secondText);
    case K::buildMismatch:
        // The expected side is a number and the actual one a text, so only the second is quoted:
        // expected: 42, actual: "41".
        return u"expected: " + decimal(error.number) + u", actual: " + quoted(error.text);
    case K::zipUnreadable:
    case K::zipNoEndRecord:
    case K::ticketMissing:
        // With no payload technicalForm() gives the bare name, without parentheses.
        return {};
    }
    return {};
}

// One overload for each reason std::visit can pass in. A reason added to the variant without an
// overload here stops the build, so no refusal can go without a sentence unnoticed.
struct RejectionSentence
{
    QString operator()(const UpdateRejection::MalformedManifest &) const
    {
        return text("更新清单格式不合法，已拒绝。");
    }
    QString operator()(const UpdateRejection::ChannelMismatch &) const
    {
        return text("更新清单的发布频道与本构建不一致，已拒绝。");
    }
    QString operator()(const UpdateRejection::NotNewer &) const { return text("已是最新版本。"); }
    QString operator()(const UpdateRejection::SystemTooOld &rejection) const
    {
        return withValue("此更新要求系统版本 %1 或更高。", rejection.required);
    }
    QString operator()(const UpdateRejection::PackageSizeMismatch &) const
    {
        return text("更新包字节数与清单不符，已拒绝。");
    }
    QString operator()(const UpdateRejection::InsufficientDiskSpace &) const
    {
        return text("磁盘可用空间不足，已取消更新。");
    }
    QString operator()(const UpdateRejection::InvalidSignerKey &) const { return signatureSentence(); }
    QString operator()(const UpdateRejection::SignatureMismatch &) const { return signatureSentence(); }
    QString operator()(const UpdateRejection::PackageMissing &) const { return packageMissingSentence(); }
    QString operator()(const UpdateRejection::PackageUnreadable &) const { return text("更新包无法读取。"); }
    QString operator()(const UpdateRejection::PackageHashMismatch &) const
    {
        return text("更新包校验值与清单不符，已拒绝。");
    }

    // One sentence for two reasons: an invalid signer key and a signature that does not match read
    // the same to the user.
    static QString signatureSentence() { return text("更新清单签名校验未通过，已拒绝。"); }
    // Also used by describe() for an install error, so that a missing package reads the same
    // whether the verifier or the installer finds it.
    static QString packageMissingSentence() { return text("更新包不存在。"); }
};

} // namespace

QString describe(const UpdateNetworkError &error)
{
    using K = UpdateNetworkError::Kind;
    switch (error.kind) {
    case K::manifestTooLarge:
        return text("更新清单超出大小上限，已拒绝。");
    case K::schemeNotHTTPS:
        return withValue("更新地址不是 HTTPS（%1），已拒绝。", error.text);
    case K::hostNotWhitelisted:
        return withValue("更新地址的目标服务器（%1）不在允许列表内，已拒绝。", error.text);
    case K::explicitPort:
        return withValue("更新地址包含显式端口（%1），已拒绝。", decimal(error.number));
    // Two kinds share this sentence; in both, the package address has not been shown to match the
    // manifest's origin.
    case K::packageOriginMismatch:
    case K::manifestOriginUnknown:
        return text("更新包地址与更新清单不同源，已拒绝。");
    case K::redirectRejected:
        return text("服务器要求重定向，已按规则拒绝。");
    case K::serverStatus:
        return withValue("服务器返回状态 %1，未获取到内容。", decimal(error.number));
    case K::transport:
        return withValue("网络传输失败：%1", error.text);
    case K::writeFailed:
        return withValue("写入暂存文件失败：%1", error.text);
    case K::manifestURLMissing:
        return text("本构建未配置更新清单地址，无法检查更新。");
    case K::userInfoPresent:
        return text("更新地址包含用户信息，已拒绝。");
    case K::emptyBody:
        return text("服务器返回了空内容。");
    }
    return {};
}

QString describe(const UpdateRejection &rejection)
{
    return std::visit(RejectionSentence{}, rejection.reason);
}

QString describe(const UpdateInstallError &error)
{
    using K = UpdateInstallError::Kind;
    switch (error.kind) {
    case K::stagingCreateFailed:
        return withValue("创建暂存目录失败：%1", error.text);
    case K::guardFailed:
        // The one detail here that is composed first. It stays untranslated inside the translated
        // sentence, as in teamMismatch(expected: "A", actual: "B").
        return withValue("更新包安全校验未通过，已拒绝：%1", technicalForm(error.guardError));
    case K::extractionFailed:
        return withValue("解包失败：%1", error.text);
    case K::boundaryViolation:
        return text("安装路径边界校验未通过，已取消。");
    // This kind tells the user that the current version was not touched, the next one that it had
    // to be put back. Keep the two apart when wording changes.
    case K::journalWriteFailed:
        return withValue("记录更新事务信息失败，已取消（当前版本未受影响）：%1", error.text);
    case K::journalWriteFailedRestored:
        return withValue("记录更新事务信息失败，已自动恢复当前版本：%1", error.text);
    case K::volumeUnidentifiable:
        return text("无法确认更新暂存目录与安装位置是否同卷，已取消（当前版本未受影响）。");
    case K::crossVolumeRefused:
        return text("更新暂存目录与安装位置不在同一磁盘卷，已取消（当前版本未受影响）。");
    case K::peakSpaceInsufficient:
        return text("磁盘可用空间不足以完成替换，已取消。");
    case K::backupFailed:
        return withValue("备份当前版本失败，当前版本未受影响：%1", error.text);
    // A fixed sentence: a text carried by an error of this kind does not reach the user.
    case K::replaceFailed:
        return text("替换失败，已自动恢复当前版本。");
    case K::restoreFailed:
        return withValue("替换且自动恢复失败，备份保留在原目录：%1", error.text);
    case K::stagingRootUnavailable:
        return text("无法定位缓存目录，已取消。");
    case K::packageMissing:
        return RejectionSentence::packageMissingSentence();
    case K::currentBundleMissing:
        return text("无法定位当前安装位置，已取消。");
    }
    return {};
}

QString technicalForm(const UpdatePackageGuardError &error)
{
    const QString payload = payloadOf(error);
    if (payload.isEmpty())
        return kindName(error.kind);
    return kindName(error.kind) + u'(' + payload + u')';
}

} // namespace UpdateFailureMessages
