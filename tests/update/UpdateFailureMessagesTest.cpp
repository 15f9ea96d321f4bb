/*
 * Checks the exact sentence shown to the user for each listed update failure, and the technical
 * form used where the precise cause matters. Most tests are tables: an error is built, turned into
 * text, and compared as a whole string, so a change of wording or punctuation fails here. The
 * tables also fix which details a sentence may reveal and which it keeps back. The two parts meet
 * in the install errors, where a failed package check places its technical form inside the user's
 * sentence.
 */
#include "UpdateFailureMessages.h"

#include <gtest/gtest.h>

namespace {

using NetworkKind = UpdateNetworkError::Kind;
using InstallKind = UpdateInstallError::Kind;
using GuardKind = UpdatePackageGuardError::Kind;

// Reads up to the terminating zero, so the table can hold plain literals.
QString q(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Sets number and texts together, which kinds such as `zipUnsupportedMethod` and `buildMismatch`
// need.
UpdatePackageGuardError guardError(GuardKind kind, qint64 number, QString text, QString second = {})
{
    return {kind, number, std::move(text), std::move(second)};
}

} // namespace

TEST(UpdateFailureMessages, NetworkErrorsGiveTheirSentenceWithPlainValues)
{
    // Schemes, hosts, ports, statuses and transport or write reasons appear in the sentence; the
    // manifest's size and the addresses of a redirect or an origin mismatch do not. Status 1000
    // must come out without a thousands separator, and -1 with its sign. An empty transport reason
    // still gives the sentence, ending at its colon.
    const struct
    {
        UpdateNetworkError error;
        const char16_t *sentence;
    } cases[] = {
        {UpdateNetworkError::withNumber(NetworkKind::manifestTooLarge, 70000),
         u"更新清单超出大小上限，已拒绝。"},
        {UpdateNetworkError::withText(NetworkKind::schemeNotHTTPS, QStringLiteral("http")),
         u"更新地址不是 HTTPS（http），已拒绝。"},
        {UpdateNetworkError::withText(NetworkKind::schemeNotHTTPS, QStringLiteral("(nil)")),
         u"更新地址不是 HTTPS（(nil)），已拒绝。"},
        {UpdateNetworkError::withText(NetworkKind::hostNotWhitelisted, QStringLiteral("evil.example")),
         u"更新地址的目标服务器（evil.example）不在允许列表内，已拒绝。"},
        {UpdateNetworkError::withNumber(NetworkKind::explicitPort, 8443),
         u"更新地址包含显式端口（8443），已拒绝。"},
        {UpdateNetworkError::withTexts(NetworkKind::packageOriginMismatch, QStringLiteral("a.example"),
                                       QStringLiteral("b.example")),
         u"更新包地址与更新清单不同源，已拒绝。"},
        {UpdateNetworkError::withTexts(NetworkKind::redirectRejected, QStringLiteral("https://a/x"),
                                       QStringLiteral("https://b/y")),
         u"服务器要求重定向，已按规则拒绝。"},
        {UpdateNetworkError::withNumber(NetworkKind::serverStatus, 404),
         u"服务器返回状态 404，未获取到内容。"},
        {UpdateNetworkError::withNumber(NetworkKind::serverStatus, 1000),
         u"服务器返回状态 1000，未获取到内容。"},
        {UpdateNetworkError::withNumber(NetworkKind::serverStatus, -1), u"服务器返回状态 -1，未获取到内容。"},
        {UpdateNetworkError::withText(NetworkKind::transport, QStringLiteral("connection reset")),
         u"网络传输失败：connection reset"},
        {UpdateNetworkError::withText(NetworkKind::transport, {}), u"网络传输失败："},
        {UpdateNetworkError::withText(NetworkKind::writeFailed, QStringLiteral("磁盘空间不足")),
         u"写入暂存文件失败：磁盘空间不足"},
        {UpdateNetworkError::plain(NetworkKind::manifestURLMissing),
         u"本构建未配置更新清单地址，无法检查更新。"},
        {UpdateNetworkError::plain(NetworkKind::userInfoPresent), u"更新地址包含用户信息，已拒绝。"},
        {UpdateNetworkError::plain(NetworkKind::manifestOriginUnknown),
         u"更新包地址与更新清单不同源，已拒绝。"},
        {UpdateNetworkError::plain(NetworkKind::emptyBody), u"服务器返回了空内容。"},
    };
    // The kind is printed as a number on failure, because the table rows have no names.
    for (const auto &c : cases)
        EXPECT_EQ(UpdateFailureMessages::describe(c.error), q(c.sentence)) << int(c.error.kind);
}

TEST(UpdateFailureMessages, RejectionsShowOnlyTheRequiredSystemVersion)
{
    // Several rows carry values that must not show up: the channels, the builds 41 and 42, and the
    // sizes 10 and 11. Only the required system version 15.0 is shown, and the installed 14.6
    // beside it is not.
    const struct
    {
        UpdateRejection::Reason reason;
        const char16_t *sentence;
    } cases[] = {
        {UpdateRejection::MalformedManifest{{UpdateManifestError::Kind::notJSON, {}}},
         u"更新清单格式不合法，已拒绝。"},
        {UpdateRejection::ChannelMismatch{QStringLiteral("rc"), QStringLiteral("release")},
         u"更新清单的发布频道与本构建不一致，已拒绝。"},
        {UpdateRejection::NotNewer{41, 42}, u"已是最新版本。"},
        {UpdateRejection::SystemTooOld{QStringLiteral("15.0"), QStringLiteral("14.6")},
         u"此更新要求系统版本 15.0 或更高。"},
        {UpdateRejection::PackageSizeMismatch{10, 11}, u"更新包字节数与清单不符，已拒绝。"},
        {UpdateRejection::InsufficientDiskSpace{100, 99}, u"磁盘可用空间不足，已取消更新。"},
        {UpdateRejection::InvalidSignerKey{}, u"更新清单签名校验未通过，已拒绝。"},
        {UpdateRejection::SignatureMismatch{}, u"更新清单签名校验未通过，已拒绝。"},
        {UpdateRejection::PackageMissing{}, u"更新包不存在。"},
        {UpdateRejection::PackageUnreadable{}, u"更新包无法读取。"},
        {UpdateRejection::PackageHashMismatch{}, u"更新包校验值与清单不符，已拒绝。"},
    };
    // The reason is a variant, and its index tells which row failed.
    for (const auto &c : cases)
        EXPECT_EQ(UpdateFailureMessages::describe(UpdateRejection{c.reason}), q(c.sentence))
            << c.reason.index();
}

TEST(UpdateFailureMessages, InstallErrorsPlaceTheirDetailOrHideIt)
{
    // Contains `%1`, `%2` and quotes. If a sentence were filled in by repeated `QString::arg`
    // calls, these markers could be replaced in turn. The text must stay hidden for
    // `boundaryViolation` and `replaceFailed`, and appear unchanged for `restoreFailed`, where the
    // user needs to know where the backup is.
    const QString hostile = QStringLiteral("/Applications/%1 %2 \"x\"");
    const struct
    {
        UpdateInstallError error;
        const char16_t *sentence;
    } cases[] = {
        {UpdateInstallError::withText(InstallKind::stagingCreateFailed, QStringLiteral("File exists")),
         u"创建暂存目录失败：File exists"},
        {UpdateInstallError::guardFailed(
             UpdatePackageGuardError::withNumber(GuardKind::zipTooManyEntries, 20001)),
         u"更新包安全校验未通过，已拒绝：zipTooManyEntries(20001)"},
        {UpdateInstallError::guardFailed(UpdatePackageGuardError::plain(GuardKind::zipUnreadable)),
         u"更新包安全校验未通过，已拒绝：zipUnreadable"},
        {UpdateInstallError::withText(InstallKind::extractionFailed, QStringLiteral("extract exit 22: bad")),
         u"解包失败：extract exit 22: bad"},
        {UpdateInstallError::withText(InstallKind::boundaryViolation, hostile),
         u"安装路径边界校验未通过，已取消。"},
        {UpdateInstallError::withText(InstallKind::journalWriteFailed, QStringLiteral("encode failed")),
         u"记录更新事务信息失败，已取消（当前版本未受影响）：encode failed"},
        {UpdateInstallError::withText(InstallKind::journalWriteFailedRestored, QStringLiteral("disk full")),
         u"记录更新事务信息失败，已自动恢复当前版本：disk full"},
        {UpdateInstallError::volumeUnidentifiable(QStringLiteral("target")),
         u"无法确认更新暂存目录与安装位置是否同卷，已取消（当前版本未受影响）。"},
        {UpdateInstallError::crossVolumeRefused(QStringLiteral("A"), QStringLiteral("B")),
         u"更新暂存目录与安装位置不在同一磁盘卷，已取消（当前版本未受影响）。"},
        {UpdateInstallError::peakSpaceInsufficient(200, 199), u"磁盘可用空间不足以完成替换，已取消。"},
        {UpdateInstallError::withText(InstallKind::backupFailed, QStringLiteral("Read-only file system")),
         u"备份当前版本失败，当前版本未受影响：Read-only file system"},
        {UpdateInstallError::withText(InstallKind::replaceFailed, hostile),
         u"替换失败，已自动恢复当前版本。"},
        {UpdateInstallError::withText(InstallKind::restoreFailed, hostile),
         u"替换且自动恢复失败，备份保留在原目录：/Applications/%1 %2 \"x\""},
        {UpdateInstallError::plain(InstallKind::stagingRootUnavailable), u"无法定位缓存目录，已取消。"},
        {UpdateInstallError::plain(InstallKind::packageMissing), u"更新包不存在。"},
        {UpdateInstallError::plain(InstallKind::currentBundleMissing), u"无法定位当前安装位置，已取消。"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UpdateFailureMessages::describe(c.error), q(c.sentence)) << int(c.error.kind);
}

// Compares the functions' outputs with each other instead of with a literal, so the pairs must
// still agree after a rewording. The signature pair means a user cannot tell a bad key from a bad
// signature by the sentence.
TEST(UpdateFailureMessages, SentencesSharedAcrossFailureTypesAreIdentical)
{
    EXPECT_EQ(UpdateFailureMessages::describe(UpdateRejection{UpdateRejection::PackageMissing{}}),
              UpdateFailureMessages::describe(UpdateInstallError::plain(InstallKind::packageMissing)));
    EXPECT_EQ(UpdateFailureMessages::describe(UpdateRejection{UpdateRejection::InvalidSignerKey{}}),
              UpdateFailureMessages::describe(UpdateRejection{UpdateRejection::SignatureMismatch{}}));
    EXPECT_EQ(UpdateFailureMessages::describe(UpdateNetworkError::plain(NetworkKind::manifestOriginUnknown)),
              UpdateFailureMessages::describe(UpdateNetworkError::withTexts(
                  NetworkKind::packageOriginMismatch, QStringLiteral("a"), QStringLiteral("b"))));
}

TEST(UpdateFailureMessages, GuardTechnicalFormNamesTheCaseAndQuotesTexts)
{
    // The kind decides the shape, not whether a field is empty: `zipLayoutUnexpected` with no text
    // still gives `("")`, while `zipUnreadable` has no parentheses at all. Numbers stand bare and
    // texts are quoted, with quotes and backslashes inside them escaped. Only the two mismatch
    // kinds label their values, and `buildMismatch` takes the expected build from the number and
    // the actual one from the text. The value 2147483649 is above the signed 32-bit range, so it
    // would come out wrong if narrowed.
    const struct
    {
        UpdatePackageGuardError error;
        const char *form;
    } cases[] = {
        {guardError(GuardKind::zipCorruptCentralDirectory, 0, QStringLiteral("offset 12")),
         R"(zipCorruptCentralDirectory("offset 12"))"},
        {guardError(GuardKind::zipTooManyEntries, 20001, {}), "zipTooManyEntries(20001)"},
        {guardError(GuardKind::zipTotalTooLarge, 2147483649, {}), "zipTotalTooLarge(2147483649)"},
        {guardError(GuardKind::zipEncryptedEntry, 0, QStringLiteral("a\"b")), R"(zipEncryptedEntry("a\"b"))"},
        {guardError(GuardKind::zipUnsupportedMethod, 14, QStringLiteral("Mirelune.app/x")),
         R"(zipUnsupportedMethod(14, "Mirelune.app/x"))"},
        {guardError(GuardKind::zipSymlinkEntry, 0, QStringLiteral("a\\b")), R"(zipSymlinkEntry("a\\b"))"},
        {guardError(GuardKind::zipPathEscape, 0, QStringLiteral("../evil")), R"(zipPathEscape("../evil"))"},
        {guardError(GuardKind::zipLayoutUnexpected, 0, {}), R"(zipLayoutUnexpected(""))"},
        {guardError(GuardKind::walkFailed, 0, QStringLiteral("open failed")), R"(walkFailed("open failed"))"},
        {guardError(GuardKind::walkSymlinkFound, 0, QStringLiteral("x/\"\\\"")),
         R"(walkSymlinkFound("x/\"\\\""))"},
        {guardError(GuardKind::walkTooManyFiles, 1000000, {}), "walkTooManyFiles(1000000)"},
        {guardError(GuardKind::walkTotalTooLarge, -5, {}), "walkTotalTooLarge(-5)"},
        {guardError(GuardKind::signatureInvalid, 0, QStringLiteral("not applicable")),
         R"(signatureInvalid("not applicable"))"},
        {guardError(GuardKind::teamMismatch, 0, QStringLiteral("ABCDE12345"), QStringLiteral("Z\"9")),
         R"(teamMismatch(expected: "ABCDE12345", actual: "Z\"9"))"},
        {guardError(GuardKind::buildMismatch, 42, QStringLiteral("41")),
         R"(buildMismatch(expected: 42, actual: "41"))"},
        {guardError(GuardKind::zipUnreadable, 0, {}), "zipUnreadable"},
        {guardError(GuardKind::zipNoEndRecord, 0, {}), "zipNoEndRecord"},
        {guardError(GuardKind::ticketMissing, 0, {}), "ticketMissing"},
    };
    // `form` is a byte string and is decoded as UTF-8; it also names the row on failure.
    for (const auto &c : cases)
        EXPECT_EQ(UpdateFailureMessages::technicalForm(c.error), QString::fromUtf8(c.form)) << c.form;
}

TEST(UpdateFailureMessages, TechnicalFormKeepsAnEntryNameOnOneLine)
{
    // The form goes into one rollback-log line; an entry name may hold any character.
    const auto error =
        guardError(GuardKind::zipPathEscape, 0, QString::fromUtf16(u"a\nb\rc\td\u0001e\u007f雪"));
    // In the raw literal the backslashes stay as written, so the expected text holds a backslash
    // and an `n` where the input holds a real line break. Newline, return and tab get their short
    // escapes, the control characters U+0001 and U+007F get four hex digits, and the printable 雪
    // passes through unescaped.
    EXPECT_EQ(UpdateFailureMessages::technicalForm(error),
              QString::fromUtf16(uR"(zipPathEscape("a\nb\rc\td\u0001e\u007f雪"))"));
}
