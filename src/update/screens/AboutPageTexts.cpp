/*
 * Turns an update phase into the Chinese sentences shown for it, and reads bundled text files for
 * display. The phase functions are pure: they switch on the kind and read just the fields that
 * kind needs, with empty text standing for nothing to show. Sheet text goes through a locate, read
 * and decode chain in which a failed step ends in the same notice.
 */
#include "AboutPageTexts.h"

#include "StoredFileReader.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace {

QString text(const char *source)
{
    // Qt returns the source text itself when no translation is installed, so the Chinese literals
    // double as the fallback.
    return QCoreApplication::translate("AboutPage", source);
}

// Far above any licence or change log the bundle carries.
constexpr qint64 bundledTextByteLimit = 16 * 1024 * 1024;

} // namespace

namespace AboutPageTexts {

bool isCheckEnabled(UpdatePhase::Kind kind)
{
    using Kind = UpdatePhase::Kind;
    // Without a default label the compiler can warn when a new kind is not placed in either group.
    switch (kind) {
    case Kind::idle:
    case Kind::upToDate:
    case Kind::failed:
    case Kind::residueNotice:
        return true;
    case Kind::checking:
    case Kind::found:
    case Kind::downloading:
    case Kind::readyToInstall:
    case Kind::installing:
    case Kind::installed:
        return false;
    }
    return false;
}

QString statusLine(const UpdatePhase &phase)
{
    using Kind = UpdatePhase::Kind;
    switch (phase.kind) {
    case Kind::idle:
    case Kind::readyToInstall:
        return {};
    case Kind::checking:
        return text("正在检查更新…");
    case Kind::upToDate:
        return text("已是最新版本。");
    case Kind::found:
        return text("发现新版本 %1（构建 %2）").arg(phase.version, QString::number(phase.build));
    case Kind::downloading:
        return text("正在下载更新…");
    case Kind::installing:
        return text("正在安装…");
    case Kind::installed:
        return text("更新已安装（%1）。").arg(phase.version);
    case Kind::failed:
        // Both values go in with one arg call, which substitutes in a single pass. With chained
        // calls, a stage containing "%2" would be filled with the message.
        return text("%1失败：%2").arg(phase.stage, phase.message);
    case Kind::residueNotice:
        return text("检测到 %1 个未完成更新的备份，已保留未删除。").arg(QString::number(phase.count));
    }
    return {};
}

QString detailLine(const UpdatePhase &phase)
{
    using Kind = UpdatePhase::Kind;
    switch (phase.kind) {
    case Kind::found:
        return phase.notes;
    case Kind::downloading:
        return text("%1 / %2 字节").arg(QString::number(phase.received), QString::number(phase.expected));
    case Kind::residueNotice:
        return text("如需恢复旧版本，请将备份目录改名为 Mirelune.app（详见恢复说明）：%1")
            .arg(phase.backupNames.join(QStringLiteral("、")));
    default:
        return {};
    }
}

qint64 progressTotal(qint64 expected)
{
    // Keeps the total positive: 0 or a negative count gives 1, while 2 gives 2.
    return expected < 2 ? 1 : expected;
}

QString confirmationMessage(const UpdatePhase &phase)
{
    if (phase.kind != UpdatePhase::Kind::readyToInstall)
        return {};
    return text("即将把当前 Mire Lune 替换为新版本 %1（构建 %2）。替换在本机完成；如失败会自动恢复当前版本。")
        .arg(phase.version, QString::number(phase.build));
}

QString pendingLine(const QString &version)
{
    return text("新版本 %1 已安装，“重新打开”后生效。").arg(version);
}

QString relaunchFailure()
{
    return text("无法重新打开新版本，当前应用已保留。请稍后重试。");
}

std::optional<QString> bundledText(const ApplicationBundle &bundle, const QString &resourceName)
{
    const QString path = bundle.resourcePath(resourceName, QStringLiteral("txt"));
    if (path.isEmpty())
        return std::nullopt;
    const std::expected<QByteArray, SystemError> bytes = StoredFileReader::read(path, bundledTextByteLimit);
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(QStringConverter::Utf8);
    // The decoder works lazily: the conversion to QString runs it. Storing the result with auto
    // would let hasError() be asked before any byte was decoded.
    QString decoded = decoder(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

QString sheetText(const ApplicationBundle &bundle, const QString &resourceName)
{
    return bundledText(bundle, resourceName).value_or(text("随包文件缺失：%1.txt").arg(resourceName));
}

} // namespace AboutPageTexts
