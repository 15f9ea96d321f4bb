/*
 * Words the question and the summary shown before an uninstall, from values the caller passes in.
 */
#include "UninstallerConfirmationText.h"

#include "ByteCountFormatter.h"
#include "DisplayNumber.h"
#include "SaturatingSum.h"

#include <QCoreApplication>

namespace UninstallerConfirmationText {

QString title(const std::optional<QString> &applicationName)
{
    // Only an absent name gets the general wording; an empty one is inserted as it is.
    const QString name = applicationName ? *applicationName
                                         : QCoreApplication::translate("UninstallerConfirmation", "所选应用");
    return QCoreApplication::translate("UninstallerConfirmation", "确认卸载 %1？").arg(name);
}

QString message(qint64 residueCount, qint64 applicationBytes, qint64 residueBytes, const QString &pathSummary)
{
    const qint64 bytes = SaturatingSum::add(applicationBytes, residueBytes);
    // All three values are filled in one pass, so a "%1" within the path summary is not taken for
    // a placeholder.
    return QCoreApplication::translate(
               "UninstallerConfirmation",
               "应用本体 + %1 项已勾选残留，共约 %2。路径摘要：%3。应用本体失败时，关联文件会全部保留。")
        .arg(DisplayNumber::groupedInteger(residueCount),
             ByteCountFormatter::gigabytesAndTerabytes().string(bytes), pathSummary);
}

} // namespace UninstallerConfirmationText
