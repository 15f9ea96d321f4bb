/*
 * Builds the errors for a plan that cannot be frozen and words them for the user. A factory fills
 * in the details that belong to its kind, and description() picks the sentence by kind and reads
 * those same details. A detail that was not set keeps its default, so a new kind needs its factory
 * and its case to agree on the fields used.
 */
#include "OperationPlanBuildError.h"

#include <QCoreApplication>

namespace {

// Common start for errors about one item; callers add further details to the returned value.
OperationPlanBuildError forItem(OperationPlanBuildError::Kind kind, const QString &itemID)
{
    OperationPlanBuildError error;
    error.kind = kind;
    error.itemID = itemID;
    return error;
}

} // namespace

OperationPlanBuildError OperationPlanBuildError::emptyPlan(OperationPlanDomain domain)
{
    OperationPlanBuildError error;
    error.kind = Kind::emptyPlan;
    error.domain = domain;
    return error;
}

OperationPlanBuildError OperationPlanBuildError::duplicateItemID(const QString &itemID)
{
    return forItem(Kind::duplicateItemID, itemID);
}

OperationPlanBuildError OperationPlanBuildError::duplicatePath(const QString &path)
{
    OperationPlanBuildError error;
    error.kind = Kind::duplicatePath;
    // The text for this kind shows the path, so no item ID is recorded.
    error.path = path;
    return error;
}

OperationPlanBuildError OperationPlanBuildError::incompleteIdentity(const QString &itemID,
                                                                    OperationPlanIdentityField field)
{
    // The field is kept next to the item ID so that the text can name which part of the identity
    // is incomplete.
    OperationPlanBuildError error = forItem(Kind::incompleteIdentity, itemID);
    error.field = field;
    return error;
}

OperationPlanBuildError OperationPlanBuildError::invalidCapacity(const QString &itemID, qint64 allocatedBytes,
                                                                 qint64 logicalBytes)
{
    OperationPlanBuildError error = forItem(Kind::invalidCapacity, itemID);
    // Both sizes are kept, since the text shows the two together whichever one was refused.
    error.allocatedBytes = allocatedBytes;
    error.logicalBytes = logicalBytes;
    return error;
}

OperationPlanBuildError OperationPlanBuildError::invalidBundleIdentifier(const QString &itemID)
{
    return forItem(Kind::invalidBundleIdentifier, itemID);
}

OperationPlanBuildError OperationPlanBuildError::bundleIdentifierMismatch(const QString &itemID)
{
    return forItem(Kind::bundleIdentifierMismatch, itemID);
}

OperationPlanBuildError OperationPlanBuildError::evidenceMismatch(const QString &itemID)
{
    return forItem(Kind::evidenceMismatch, itemID);
}

OperationPlanBuildError OperationPlanBuildError::missingApplication()
{
    // Sets no kind, so the result rests on the default of the error type: changing that default
    // changes what this factory reports.
    return OperationPlanBuildError();
}

OperationPlanBuildError OperationPlanBuildError::capacityOverflow()
{
    OperationPlanBuildError error;
    error.kind = Kind::capacityOverflow;
    return error;
}

QString OperationPlanBuildError::description() const
{
    switch (kind) {
    case Kind::emptyPlan: {
        // Any domain other than cleanup is worded as an uninstall.
        const QString domainWord = domain == OperationPlanDomain::cleanup
                                       ? QCoreApplication::translate("OperationPlanBuildError", "清理")
                                       : QCoreApplication::translate("OperationPlanBuildError", "卸载");
        return QCoreApplication::translate("OperationPlanBuildError", "无法冻结空的%1计划。").arg(domainWord);
    }
    case Kind::duplicateItemID:
        return QCoreApplication::translate("OperationPlanBuildError", "计划项目 ID 重复：%1").arg(itemID);
    case Kind::duplicatePath:
        return QCoreApplication::translate("OperationPlanBuildError", "计划路径重复：%1").arg(path);
    case Kind::incompleteIdentity:
        // Both values go into one arg() call, which replaces the markers in a single pass. With
        // chained calls, an item ID that contains "%2" would have the field name put inside it.
        return QCoreApplication::translate("OperationPlanBuildError", "计划项目 %1 的身份字段不完整：%2")
            .arg(itemID, storedForm(field));
    case Kind::invalidCapacity:
        // The sizes are turned into strings first because the arg() overload that fills several
        // markers at once takes strings.
        return QCoreApplication::translate("OperationPlanBuildError",
                                           "计划项目 %1 的容量非法（allocated=%2，logical=%3）。")
            .arg(itemID, QString::number(allocatedBytes), QString::number(logicalBytes));
    case Kind::invalidBundleIdentifier:
        return QCoreApplication::translate("OperationPlanBuildError",
                                           "卸载计划项目 %1 的 Bundle Identifier 无效。")
            .arg(itemID);
    case Kind::bundleIdentifierMismatch:
        return QCoreApplication::translate("OperationPlanBuildError",
                                           "卸载计划项目 %1 与父应用 Bundle Identifier 不一致。")
            .arg(itemID);
    case Kind::evidenceMismatch:
        return QCoreApplication::translate("OperationPlanBuildError", "计划项目 %1 的证据与身份快照不一致。")
            .arg(itemID);
    case Kind::missingApplication:
        return QCoreApplication::translate("OperationPlanBuildError", "卸载计划缺少应用本体。");
    case Kind::capacityOverflow:
        return QCoreApplication::translate("OperationPlanBuildError", "计划预计容量合计溢出。");
    }
    // Reached only when the kind matches none of the cases; the text is empty then.
    return {};
}
