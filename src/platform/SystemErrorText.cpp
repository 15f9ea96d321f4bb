/*
 * Maps failure codes from several sources to one user-facing clause each, by linear search through
 * constant tables. The tables hold untranslated source strings, and translation happens in
 * errorText() at the moment a clause is asked for. File devices take a detour: their error text is
 * first matched back to an errno, and only if that fails does the coarser file error kind choose
 * the clause. Exceptions and archive failures reuse the errno table too, so a change to one of its
 * entries shows up in those paths as well. Nothing here keeps state between calls.
 */
#include "SystemErrorText.h"

#include <QCoreApplication>
#include <QDBusError>

#include <cerrno>
#include <new>
#include <system_error>

namespace {

// Looks the source string up in the translation context "SystemErrorText", the same context the
// QT_TRANSLATE_NOOP marks name; with a different one the lookup would miss. Without a translation
// Qt returns the source string itself, so the Chinese clause is also the fallback.
QString errorText(const char *source)
{
    return QCoreApplication::translate("SystemErrorText", source);
}

// Holds the source string, not the translated clause, so a table built before a translator is
// installed still gives translated text later.
struct ErrnoClause
{
    int code;
    const char *text;
};

// Every errno value a user of this application can meet, with what it means in plain words.
const ErrnoClause errnoClauses[] = {
    {EACCES, QT_TRANSLATE_NOOP("SystemErrorText", "没有访问权限")},
    {EPERM, QT_TRANSLATE_NOOP("SystemErrorText", "系统不允许此操作（权限不足或项目受保护）")},
    {ENOENT, QT_TRANSLATE_NOOP("SystemErrorText", "文件或文件夹不存在")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemErrorText", "磁盘空间不足")},
    {EROFS, QT_TRANSLATE_NOOP("SystemErrorText", "所在磁盘为只读，无法写入")},
    {EXDEV, QT_TRANSLATE_NOOP("SystemErrorText", "源位置与目标位置不在同一磁盘卷，不能直接移动")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemErrorText", "文件或设备正被占用")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("SystemErrorText", "文件夹不是空的")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemErrorText", "文件名或路径过长")},
    {ELOOP, QT_TRANSLATE_NOOP("SystemErrorText", "路径中有不允许跟随的符号链接，或符号链接过多")},
    {EIO, QT_TRANSLATE_NOOP("SystemErrorText", "读写磁盘时发生输入/输出错误")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemErrorText", "已超出磁盘配额")},
    {ETIMEDOUT, QT_TRANSLATE_NOOP("SystemErrorText", "操作超时")},
    {EMFILE, QT_TRANSLATE_NOOP("SystemErrorText", "打开的文件过多")},
    {ENFILE, QT_TRANSLATE_NOOP("SystemErrorText", "系统打开的文件过多")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemErrorText", "路径中的某一部分不是文件夹")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemErrorText", "目标是文件夹，不是文件")},
    {EEXIST, QT_TRANSLATE_NOOP("SystemErrorText", "同名项目已存在")},
    {EFBIG, QT_TRANSLATE_NOOP("SystemErrorText", "文件过大")},
    {ENOMEM, QT_TRANSLATE_NOOP("SystemErrorText", "内存不足")},
};

// `name` is the complete error name and is compared exactly, including case.
struct DBusClause
{
    const char *name;
    const char *text;
};

// Clauses shared by several error names stand here once, so the rows that use them cannot drift
// apart in wording.
const char dbusNoService[] = QT_TRANSLATE_NOOP("SystemErrorText", "桌面上没有程序提供所需的服务");
const char dbusNoReply[] = QT_TRANSLATE_NOOP("SystemErrorText", "桌面服务没有及时应答");
const char dbusDenied[] = QT_TRANSLATE_NOOP("SystemErrorText", "桌面服务拒绝了此请求（没有权限）");
const char dbusNoBus[] = QT_TRANSLATE_NOOP("SystemErrorText", "无法连接到桌面会话总线");
const char dbusUnsupported[] = QT_TRANSLATE_NOOP("SystemErrorText", "桌面服务不支持此请求");

const DBusClause dbusClauses[] = {
    {"org.freedesktop.DBus.Error.ServiceUnknown", dbusNoService},
    {"org.freedesktop.DBus.Error.NameHasNoOwner", dbusNoService},
    {"org.freedesktop.DBus.Error.Spawn.ServiceNotFound", dbusNoService},
    {"org.freedesktop.DBus.Error.Spawn.ExecFailed", dbusNoService},
    {"org.freedesktop.DBus.Error.Spawn.ChildExited", dbusNoService},
    {"org.freedesktop.DBus.Error.NoReply", dbusNoReply},
    {"org.freedesktop.DBus.Error.Timeout", dbusNoReply},
    {"org.freedesktop.DBus.Error.TimedOut", dbusNoReply},
    {"org.freedesktop.DBus.Error.AccessDenied", dbusDenied},
    {"org.freedesktop.DBus.Error.AuthFailed", dbusDenied},
    {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", dbusDenied},
    {"org.freedesktop.DBus.Error.NoServer", dbusNoBus},
    {"org.freedesktop.DBus.Error.Disconnected", dbusNoBus},
    {"org.freedesktop.DBus.Error.UnknownMethod", dbusUnsupported},
    {"org.freedesktop.DBus.Error.UnknownObject", dbusUnsupported},
    {"org.freedesktop.DBus.Error.UnknownInterface", dbusUnsupported},
    {"org.freedesktop.DBus.Error.UnknownProperty", dbusUnsupported},
    {"org.freedesktop.DBus.Error.NotSupported", dbusUnsupported},
};

struct NetworkClause
{
    QNetworkReply::NetworkError error;
    const char *text;
};

const char networkProxy[] = QT_TRANSLATE_NOOP("SystemErrorText", "无法通过代理服务器连接");
const char networkDenied[] = QT_TRANSLATE_NOOP("SystemErrorText", "服务器拒绝提供所请求的内容");
const char networkProtocol[] = QT_TRANSLATE_NOOP("SystemErrorText", "服务器的应答不符合协议");
const char networkServer[] = QT_TRANSLATE_NOOP("SystemErrorText", "服务器出错或暂时不可用");

// The first matching row wins, so each error value should appear once. Proxy failures are kept
// apart from the same failures of the server itself: a refused connection has one clause for the
// server and another for the proxy. A value without a row, such as UnknownNetworkError, ends in
// the numbered clause of forNetworkError().
const NetworkClause networkClauses[] = {
    {QNetworkReply::ConnectionRefusedError, QT_TRANSLATE_NOOP("SystemErrorText", "服务器拒绝了连接")},
    {QNetworkReply::RemoteHostClosedError, QT_TRANSLATE_NOOP("SystemErrorText", "服务器提前关闭了连接")},
    {QNetworkReply::HostNotFoundError, QT_TRANSLATE_NOOP("SystemErrorText", "找不到服务器（域名无法解析）")},
    {QNetworkReply::TimeoutError, QT_TRANSLATE_NOOP("SystemErrorText", "网络请求超时")},
    {QNetworkReply::OperationCanceledError, QT_TRANSLATE_NOOP("SystemErrorText", "网络请求已中止")},
    {QNetworkReply::SslHandshakeFailedError,
     QT_TRANSLATE_NOOP("SystemErrorText", "无法与服务器建立安全连接（TLS 握手失败或证书不受信任）")},
    {QNetworkReply::TemporaryNetworkFailureError, QT_TRANSLATE_NOOP("SystemErrorText", "网络暂时不可用")},
    {QNetworkReply::NetworkSessionFailedError, QT_TRANSLATE_NOOP("SystemErrorText", "网络暂时不可用")},
    {QNetworkReply::BackgroundRequestNotAllowedError,
     QT_TRANSLATE_NOOP("SystemErrorText", "系统不允许在后台访问网络")},
    {QNetworkReply::TooManyRedirectsError, QT_TRANSLATE_NOOP("SystemErrorText", "服务器重定向次数过多")},
    {QNetworkReply::InsecureRedirectError, QT_TRANSLATE_NOOP("SystemErrorText", "服务器要求转到不安全的地址")},
    {QNetworkReply::ProxyConnectionRefusedError, networkProxy},
    {QNetworkReply::ProxyConnectionClosedError, networkProxy},
    {QNetworkReply::ProxyNotFoundError, networkProxy},
    {QNetworkReply::ProxyTimeoutError, networkProxy},
    {QNetworkReply::UnknownProxyError, networkProxy},
    {QNetworkReply::ProxyAuthenticationRequiredError,
     QT_TRANSLATE_NOOP("SystemErrorText", "代理服务器要求身份验证")},
    {QNetworkReply::ContentAccessDenied, networkDenied},
    {QNetworkReply::ContentOperationNotPermittedError, networkDenied},
    {QNetworkReply::AuthenticationRequiredError, networkDenied},
    {QNetworkReply::ContentNotFoundError, QT_TRANSLATE_NOOP("SystemErrorText", "服务器上找不到所请求的内容")},
    {QNetworkReply::ContentGoneError, QT_TRANSLATE_NOOP("SystemErrorText", "服务器上找不到所请求的内容")},
    {QNetworkReply::ContentReSendError, networkProtocol},
    {QNetworkReply::ContentConflictError, networkProtocol},
    {QNetworkReply::UnknownContentError, networkProtocol},
    {QNetworkReply::ProtocolUnknownError, networkProtocol},
    {QNetworkReply::ProtocolInvalidOperationError, networkProtocol},
    {QNetworkReply::ProtocolFailure, networkProtocol},
    {QNetworkReply::InternalServerError, networkServer},
    {QNetworkReply::OperationNotImplementedError, networkServer},
    {QNetworkReply::ServiceUnavailableError, networkServer},
    {QNetworkReply::UnknownServerError, networkServer},
};

// The coarse answer for a file device whose text named no known errno. Kinds without a case,
// PositionError for example, get the clause with their number; so does NoError, with 0, so ask
// only after a failure.
QString fileDeviceKindText(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::ReadError:
        return errorText("读取文件失败");
    case QFileDevice::WriteError:
        return errorText("写入文件失败");
    case QFileDevice::OpenError:
        return errorText("无法打开文件");
    case QFileDevice::ResourceError:
        return errorText("系统资源不足（磁盘空间、内存或可打开的文件数）");
    case QFileDevice::RenameError:
        return errorText("无法以新文件替换原文件");
    case QFileDevice::RemoveError:
        return errorText("无法删除文件");
    case QFileDevice::PermissionsError:
        return errorText("无法更改文件权限");
    case QFileDevice::TimeOutError:
        return errorText("操作超时");
    case QFileDevice::AbortError:
        return errorText("操作已中止");
    default:
        return errorText("文件操作失败（错误码 %1）").arg(int(error));
    }
}

} // namespace

namespace SystemErrorText {

QString forErrno(int errnoCode)
{
    for (const ErrnoClause &clause : errnoClauses) {
        if (clause.code == errnoCode)
            return errorText(clause.text);
    }
    // Reached by any errno without a row: EPIPE, 32 on Linux, gives the clause ending in "（错误码
    // 32）".
    return errorText("系统错误（错误码 %1）").arg(errnoCode);
}

QString forDBusErrorName(const QString &name)
{
    for (const DBusClause &clause : dbusClauses) {
        if (name == QLatin1StringView(clause.name))
            return errorText(clause.text);
    }
    // A D-Bus error name is a dotted identifier, never prose, so it can stand in the clause.
    return errorText("桌面服务请求失败（%1）").arg(name);
}

QString forDBusError(const QDBusError &error)
{
    // Tested before the name is used, because an invalid error has no name for the table to match
    // and would otherwise show empty brackets.
    if (!error.isValid())
        return errorText(dbusNoBus);
    return forDBusErrorName(error.name());
}

QString forNetworkError(QNetworkReply::NetworkError error)
{
    for (const NetworkClause &clause : networkClauses) {
        if (clause.error == error)
            return errorText(clause.text);
    }
    return errorText("网络错误（错误码 %1）").arg(int(error));
}

QString forArchiveErrno(int archiveErrno)
{
    // EILSEQ has no row in the errno table, so it must be answered here or it would fall to the
    // last clause, which speaks of a single entry and not of the whole package's format.
    if (archiveErrno == EILSEQ)
        return errorText("压缩包格式有误或已损坏");
    // The table is searched directly instead of through forErrno(), whose fallback would show a
    // bare number. ENOSPC thus gives the disk-full clause, while a code such as -1 goes on to the
    // clause about a damaged or unsafe entry.
    for (const ErrnoClause &clause : errnoClauses) {
        if (clause.code == archiveErrno)
            return errorText(clause.text);
    }
    return errorText("压缩包中的条目已损坏或不能安全解出");
}

std::optional<QString> forException(const std::exception &error)
{
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing.
    // std::filesystem::filesystem_error derives from std::system_error and is therefore caught
    // here too.
    if (const auto *system = dynamic_cast<const std::system_error *>(&error)) {
        const std::error_category &category = system->code().category();
        // Only in these two categories is the value an errno on this platform. A number from
        // another one, such as the iostream category of std::ios_base::failure, could equal an
        // unrelated errno and give a wrong clause.
        if (category == std::generic_category() || category == std::system_category())
            return forErrno(system->code().value());
        return std::nullopt;
    }
    // std::bad_alloc carries no code, so it borrows the clause of ENOMEM.
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return forErrno(ENOMEM);
    return std::nullopt;
}

int errnoForSystemText(const QString &text)
{
    // 0 serves as "no match" because no errno has that value.
    if (text.isEmpty())
        return 0;
    for (const ErrnoClause &clause : errnoClauses) {
        // The candidate text is produced afresh for each row by the Qt function that words such
        // errors. The match is on the whole string, so it depends on both texts being made under
        // the same language settings, and a text with a file name added to it does not match.
        if (text == qt_error_string(clause.code))
            return clause.code;
    }
    return 0;
}

QString forFileDevice(const QFileDevice &file)
{
    // The errno is tried first because it says more. A write that fails with ENOSPC has the kind
    // WriteError, which would only read "写入文件失败"; the matched text leads to "磁盘空间不足" instead.
    if (const int code = errnoForSystemText(file.errorString()); code != 0)
        return forErrno(code);
    return fileDeviceKindText(file.error());
}

} // namespace SystemErrorText
