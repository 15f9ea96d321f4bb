/*
 * Fills in the card for a cancelled or a failed scan; its own texts are translated at the moment
 * of the call under one shared context, while the failure message passes through untranslated.
 */
#include "UninstallerStatusCardText.h"

#include <QCoreApplication>

namespace {

QString trStatusCard(const char *text)
{
    return QCoreApplication::translate("UninstallerStatusCard", text);
}

} // namespace

UninstallerStatusCardText UninstallerStatusCardText::cancelled()
{
    return {trStatusCard("应用扫描已取消"), trStatusCard("没有移动或修改任何应用与文件。"),
            QStringLiteral("xmark.circle.fill"), ThemeTone::warning, trStatusCard("重新扫描")};
}

UninstallerStatusCardText UninstallerStatusCardText::failed(const QString &failureMessage)
{
    return {trStatusCard("应用扫描未完成"), failureMessage, QStringLiteral("exclamationmark.triangle.fill"),
            ThemeTone::danger, trStatusCard("重试")};
}
