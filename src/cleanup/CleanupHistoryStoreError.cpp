/*
 * Turns a store failure into the translated text for the user, chosen by kind and filled with path
 * and detail.
 */
#include "CleanupHistoryStoreError.h"

#include <QCoreApplication>

QString CleanupHistoryStoreError::description() const
{
    switch (kind) {
    case Kind::unreadableFile:
        // Both values go into one arg call, so a "%2" inside the path is not replaced by the
        // detail.
        return QCoreApplication::translate("CleanupHistoryStore",
                                           "清理记录文件无法读取，原文件已保留且未写入：%1（%2）")
            .arg(path, detail);
    case Kind::undecodableFile:
        return QCoreApplication::translate("CleanupHistoryStore",
                                           "清理记录文件已损坏或无法解码，原文件已保留且未写入：%1（%2）")
            .arg(path, detail);
    case Kind::folderNotCreated:
        return QCoreApplication::translate("CleanupHistoryStore", "无法创建清理记录所在的文件夹：%1（%2）")
            .arg(path, detail);
    // Leaves the switch for the shared return below.
    case Kind::notWritten:
        break;
    }
    return QCoreApplication::translate("CleanupHistoryStore", "清理记录未能写入：%1（%2）").arg(path, detail);
}
