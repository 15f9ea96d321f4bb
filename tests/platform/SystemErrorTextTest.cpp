/*
 * Pins the Chinese clauses shown to the user for failures from several sources: errno values,
 * D-Bus errors, network errors, file devices, archives and C++ exceptions. Most tests walk a table
 * of inputs and exact clauses, so a change of wording has to be made here too. Sources that carry
 * or hide an errno are expected to end in the same clause as that errno. Unknown values get a
 * generic clause with their number or name, while an exception without a known cause gets no
 * clause.
 */
#include "SystemErrorText.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <new>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

namespace {

// No clause may carry the system's English: what the screen shows is Chinese only.
void expectNoSystemText(const QString &clause, int errnoCode)
{
    // Ignores case, so the system's text is also found when it was embedded with different
    // capitals. The clause is printed on failure.
    EXPECT_FALSE(clause.contains(QString::fromLocal8Bit(std::strerror(errnoCode)), Qt::CaseInsensitive))
        << clause.toStdString();
}

} // namespace

TEST(SystemErrorText, EveryErrnoAUserCanMeetHasItsOwnChineseClause)
{
    const struct
    {
        int code;
        const char16_t *clause;
    } table[]{
        {EACCES, u"没有访问权限"},
        {EPERM, u"系统不允许此操作（权限不足或项目受保护）"},
        {ENOENT, u"文件或文件夹不存在"},
        {ENOSPC, u"磁盘空间不足"},
        {EROFS, u"所在磁盘为只读，无法写入"},
        {EXDEV, u"源位置与目标位置不在同一磁盘卷，不能直接移动"},
        {EBUSY, u"文件或设备正被占用"},
        {ENOTEMPTY, u"文件夹不是空的"},
        {ENAMETOOLONG, u"文件名或路径过长"},
        {ELOOP, u"路径中有不允许跟随的符号链接，或符号链接过多"},
        {EIO, u"读写磁盘时发生输入/输出错误"},
        {EDQUOT, u"已超出磁盘配额"},
        {ETIMEDOUT, u"操作超时"},
        {EMFILE, u"打开的文件过多"},
        {ENOTDIR, u"路径中的某一部分不是文件夹"},
        {EEXIST, u"同名项目已存在"},
    };
    for (const auto &row : table) {
        const QString clause = SystemErrorText::forErrno(row.code);
        EXPECT_EQ(clause, QString::fromUtf16(row.clause)) << row.code;
        // Adds to the exact comparison above: it would still catch English text if someone had
        // copied it into the table as well.
        expectNoSystemText(clause, row.code);
    }
}

TEST(SystemErrorText, ValuesNoTableKnowsGiveAGenericChineseClauseWithTheirNumberOrName)
{
    EXPECT_EQ(SystemErrorText::forErrno(9999), u"系统错误（错误码 9999）");
    EXPECT_EQ(SystemErrorText::forErrno(0), u"系统错误（错误码 0）");
    // The cast makes a value that has no clause of its own, to reach the generic fallback; 98 then
    // appears in the text.
    EXPECT_EQ(SystemErrorText::forNetworkError(QNetworkReply::NetworkError(98)), u"网络错误（错误码 98）");
    EXPECT_EQ(SystemErrorText::forDBusErrorName(u"org.example.Error.Strange"_qs),
              u"桌面服务请求失败（org.example.Error.Strange）");
}

TEST(SystemErrorText, DBusErrorsSayWhatTheDesktopLacks)
{
    // Several error names share one clause, so each shared text is written once: NoReply, Timeout
    // and TimedOut, for instance, must all read the same.
    const QString noService = u"桌面上没有程序提供所需的服务"_qs;
    const QString noReply = u"桌面服务没有及时应答"_qs;
    const QString denied = u"桌面服务拒绝了此请求（没有权限）"_qs;
    const QString noBus = u"无法连接到桌面会话总线"_qs;
    const struct
    {
        const char *name;
        QString clause;
    } table[]{
        {"org.freedesktop.DBus.Error.ServiceUnknown", noService},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", noService},
        {"org.freedesktop.DBus.Error.NoReply", noReply},
        {"org.freedesktop.DBus.Error.Timeout", noReply},
        {"org.freedesktop.DBus.Error.TimedOut", noReply},
        {"org.freedesktop.DBus.Error.AccessDenied", denied},
        {"org.freedesktop.DBus.Error.NoServer", noBus},
        {"org.freedesktop.DBus.Error.Disconnected", noBus},
        {"org.freedesktop.DBus.Error.UnknownMethod", u"桌面服务不支持此请求"_qs},
    };
    for (const auto &row : table) {
        const QString name = QString::fromLatin1(row.name);
        // Each name is looked up twice, first as a bare string and then inside a QDBusError. The
        // message text is the same in every row, even where it does not fit the name, so the
        // clause has to follow from the name alone.
        EXPECT_EQ(SystemErrorText::forDBusErrorName(name), row.clause) << row.name;
        // The error as Qt reports it, with the bus's own English message, reads the same.
        EXPECT_EQ(SystemErrorText::forDBusError(QDBusError(QDBusMessage::createError(
                      name, u"The name was not provided by any .service files"_qs))),
                  row.clause)
            << row.name;
    }
    // A default-constructed error has no name to look up; it is described as a bus that cannot be
    // reached, not with the generic clause.
    EXPECT_EQ(SystemErrorText::forDBusError(QDBusError()), noBus);
}

TEST(SystemErrorText, NetworkErrorsSayWhatWentWrongWithTheConnection)
{
    const struct
    {
        QNetworkReply::NetworkError error;
        const char16_t *clause;
    } table[]{
        {QNetworkReply::TimeoutError, u"网络请求超时"},
        {QNetworkReply::HostNotFoundError, u"找不到服务器（域名无法解析）"},
        {QNetworkReply::ConnectionRefusedError, u"服务器拒绝了连接"},
        {QNetworkReply::RemoteHostClosedError, u"服务器提前关闭了连接"},
        {QNetworkReply::SslHandshakeFailedError, u"无法与服务器建立安全连接（TLS 握手失败或证书不受信任）"},
        {QNetworkReply::TemporaryNetworkFailureError, u"网络暂时不可用"},
        {QNetworkReply::ProxyConnectionRefusedError, u"无法通过代理服务器连接"},
        {QNetworkReply::ProxyAuthenticationRequiredError, u"代理服务器要求身份验证"},
        {QNetworkReply::ContentNotFoundError, u"服务器上找不到所请求的内容"},
        {QNetworkReply::ContentAccessDenied, u"服务器拒绝提供所请求的内容"},
        {QNetworkReply::ProtocolFailure, u"服务器的应答不符合协议"},
        {QNetworkReply::ServiceUnavailableError, u"服务器出错或暂时不可用"},
        {QNetworkReply::OperationCanceledError, u"网络请求已中止"},
    };
    for (const auto &row : table)
        EXPECT_EQ(SystemErrorText::forNetworkError(row.error), QString::fromUtf16(row.clause)) << int(row.error);
}

TEST(SystemErrorText, AFailedFileDeviceIsDescribedByTheErrnoBehindItsText)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    // QSaveFile creates its temporary file beside the target, so opening already fails when the
    // parent folder is missing.
    QSaveFile inMissingFolder(folder.filePath(u"missing/plan.txt"_qs));
    ASSERT_FALSE(inMissingFolder.open(QIODevice::WriteOnly));
    EXPECT_EQ(SystemErrorText::forFileDevice(inMissingFolder), SystemErrorText::forErrno(ENOENT))
        << inMissingFolder.errorString().toStdString();

    // A device that is always full: the write fails as a full disk does.
    QFile full(u"/dev/full"_qs);
    // Unbuffered matters: with a buffer, QFile would accept the byte and the failure would only
    // show at a later flush, so write() would not return -1. Where the device cannot be opened,
    // this part is skipped.
    if (full.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        EXPECT_EQ(full.write("x", 1), -1);
        EXPECT_EQ(SystemErrorText::forFileDevice(full), u"磁盘空间不足") << full.errorString().toStdString();
    }

    // Goes back from text to number: the system's message for EXDEV yields EXDEV again. Text that
    // matches no errno, and an empty string, yield 0, which here means none found.
    EXPECT_EQ(SystemErrorText::errnoForSystemText(qt_error_string(EXDEV)), EXDEV);
    EXPECT_EQ(SystemErrorText::errnoForSystemText(u"Unable to commit"_qs), 0);
    EXPECT_EQ(SystemErrorText::errnoForSystemText(QString()), 0);
}

TEST(SystemErrorText, ArchiveFailuresAreDescribedWithoutTheLibraryText)
{
    // Codes with a meaning for the disk keep their usual clause, while EILSEQ is read as a damaged
    // archive format.
    EXPECT_EQ(SystemErrorText::forArchiveErrno(EDQUOT), u"已超出磁盘配额");
    EXPECT_EQ(SystemErrorText::forArchiveErrno(ENOSPC), u"磁盘空间不足");
    EXPECT_EQ(SystemErrorText::forArchiveErrno(EILSEQ), u"压缩包格式有误或已损坏");
    // The library's own refusals ("Path contains '..'", a bad CRC) carry no errno of the system.
    EXPECT_EQ(SystemErrorText::forArchiveErrno(-1), u"压缩包中的条目已损坏或不能安全解出");
    // EINVAL is a real errno, but from an archive it shares the clause of -1 and is not described
    // as a system failure.
    EXPECT_EQ(SystemErrorText::forArchiveErrno(EINVAL), u"压缩包中的条目已损坏或不能安全解出");
}

TEST(SystemErrorText, OnlyExceptionsThatCarryASystemErrorHaveAClause)
{
    // The generic and system categories are both accepted as sources of an errno.
    EXPECT_EQ(SystemErrorText::forException(std::system_error(EXDEV, std::generic_category())),
              SystemErrorText::forErrno(EXDEV));
    EXPECT_EQ(SystemErrorText::forException(std::system_error(ENOSPC, std::system_category())),
              SystemErrorText::forErrno(ENOSPC));
    // A filesystem_error derives from system_error, so it takes the same route; permission_denied
    // has the value EACCES.
    EXPECT_EQ(SystemErrorText::forException(std::filesystem::filesystem_error(
                  "cannot create", std::make_error_code(std::errc::permission_denied))),
              SystemErrorText::forErrno(EACCES));
    // The one exception here that has a clause without carrying an error code.
    EXPECT_EQ(SystemErrorText::forException(std::bad_alloc()), u"内存不足");
    EXPECT_FALSE(SystemErrorText::forException(std::out_of_range("number overflow parsing '1e400'")));
    // A future_error does have a code, but it derives from logic_error and its category is not one
    // of errno values. The result must be empty, so the caller has to be ready for no clause.
    EXPECT_FALSE(SystemErrorText::forException(std::future_error(std::future_errc::broken_promise)));
}
