/*
 * Supplies the fixed introduction entries, once as typed values and once as maps for QML, the
 * second built from the first so that both keep the same order.
 */
#include "ScanIntroductionScope.h"

#include "StoredWords.h"

#include <QCoreApplication>
#include <QVariantMap>

QList<ScanIntroductionScope> ScanIntroductionScope::all()
{
    // Titles are translated on each call, so a new call follows the current translator. Plain
    // paths stay untranslated; the installer entry's location is a phrase and is translated.
    return {
        {QCoreApplication::translate("ScanIntroduction", "用户与应用缓存"), QStringLiteral("~/Library/Caches"),
         CleanupRisk::safe},
        {QCoreApplication::translate("ScanIntroduction", "用户日志"), QStringLiteral("~/Library/Logs"),
         CleanupRisk::safe},
        {QCoreApplication::translate("ScanIntroduction", "崩溃报告"),
         QStringLiteral("~/Library/Application Support/CrashReporter"), CleanupRisk::safe},
        {QCoreApplication::translate("ScanIntroduction", "下载的安装包"),
         QCoreApplication::translate("ScanIntroduction", "~/Downloads 中的 DMG、PKG、ZIP、XIP、ISO"),
         CleanupRisk::review},
    };
}

QVariantList ScanIntroductionScope::values()
{
    QVariantList list;
    for (const ScanIntroductionScope &scope : all()) {
        list.append(QVariantMap{{QStringLiteral("title"), scope.title},
                                {QStringLiteral("locationText"), scope.locationText},
                                {QStringLiteral("risk"), storedForm(scope.risk)}});
    }
    return list;
}
