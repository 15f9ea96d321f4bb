/*
 * Words a store error by its kind; the damaged-file text also says that the old file was kept and
 * nothing added.
 */
#include "UninstallHistoryStoreError.h"

#include <QCoreApplication>

QString UninstallHistoryStoreError::description() const
{
    if (kind == Kind::damagedFile)
        return QCoreApplication::translate("UninstallHistoryStore",
                                           "旧版卸载记录损坏或无法读取，原文件已保留，未写入新记录：%1")
            .arg(detail);
    return QCoreApplication::translate("UninstallHistoryStore", "旧版卸载记录未能写入：%1").arg(detail);
}
