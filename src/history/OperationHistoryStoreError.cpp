/*
 * Builds each kind of store error in its own factory, which fills only the field that kind needs,
 * and turns the finished value into the translated sentence shown to the user.
 */
#include "OperationHistoryStoreError.h"

#include <QCoreApplication>

OperationHistoryStoreError OperationHistoryStoreError::unsupportedSchemaVersion(qint64 version)
{
    OperationHistoryStoreError error(Kind::unsupportedSchemaVersion);
    error.m_version = version;
    return error;
}

OperationHistoryStoreError OperationHistoryStoreError::unifiedFileCorrupt(const QString &detail)
{
    OperationHistoryStoreError error(Kind::unifiedFileCorrupt);
    error.m_detail = detail;
    return error;
}

OperationHistoryStoreError OperationHistoryStoreError::persistenceFailed(const QString &detail)
{
    OperationHistoryStoreError error(Kind::persistenceFailed);
    error.m_detail = detail;
    return error;
}

OperationHistoryStoreError OperationHistoryStoreError::snapshotMismatch()
{
    // A mismatch carries neither version nor detail, so two such errors compare equal under the
    // defaulted operator==.
    return OperationHistoryStoreError(Kind::snapshotMismatch);
}

QString OperationHistoryStoreError::description() const
{
    switch (m_kind) {
    case Kind::unsupportedSchemaVersion:
        return QCoreApplication::translate("OperationHistory", "操作记录版本 %1 暂不受支持，未将其当作空记录处理。")
            .arg(m_version);
    case Kind::unifiedFileCorrupt:
        return QCoreApplication::translate("OperationHistory", "操作记录文件损坏或无法解码：%1").arg(m_detail);
    case Kind::persistenceFailed:
        return QCoreApplication::translate("OperationHistory", "操作记录无法保存：%1").arg(m_detail);
    case Kind::snapshotMismatch:
        return QCoreApplication::translate("OperationHistory",
                                           "冻结计划与执行收据不属于同一次操作，记录已拒绝保存。");
    }
    // The switch has no default label, so a compiler can warn when a new kind lacks its sentence;
    // until one is added, that kind would reach this line and give empty text.
    return {};
}
