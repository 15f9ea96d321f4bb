/*
 * Answers a view's questions about the rows: roleNames() tells QML what each role is called, and
 * data() finds the row and picks the value for the role asked. Nothing here changes the rows; that
 * happens through update().
 */
#include "SpaceAnalysisEntryListModel.h"

#include "SpaceAnalysisByteCount.h"

QVariant SpaceAnalysisEntryListModel::data(const QModelIndex &index, int role) const
{
    // Must come before the row lookup, since at() requires a row in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SpaceAnalysisEntry &entry = m_rows.at(index.row());
    // Standard Qt roles match no case, because the model's own start at Qt::UserRole + 1, and
    // carry on below the switch.
    switch (Role(role)) {
    case Role::path:
        return entry.path;
    case Role::displayName:
        return entry.displayName;
    case Role::kindTitle:
        return SpaceAnalysisEntryKinds::localizedTitle(entry.kind);
    case Role::allocatedBytes:
        return qlonglong(entry.allocatedBytes);
    case Role::sizeText:
        return SpaceAnalysisByteCount::text(entry.allocatedBytes);
    case Role::logicalBytes:
        return qlonglong(entry.logicalBytes);
    case Role::modifiedAt:
        // An unknown time becomes an invalid QVariant rather than a made-up date.
        return entry.modifiedAt ? QVariant(*entry.modifiedAt) : QVariant();
    case Role::rootPath:
        return entry.rootPath;
    case Role::isHardLinked:
        return entry.linkGroupID.has_value();
    case Role::isDatalessPlaceholder:
        return entry.isDatalessPlaceholder;
    case Role::pathIsExact:
        return entry.pathIsExact;
    }
    if (role == Qt::DisplayRole)
        return entry.displayName;
    return {};
}

QHash<int, QByteArray> SpaceAnalysisEntryListModel::roleNames() const
{
    // A new role needs an entry here as well as a case in data().
    return {
        {int(Role::path), "path"},
        {int(Role::displayName), "displayName"},
        {int(Role::kindTitle), "kindTitle"},
        {int(Role::allocatedBytes), "allocatedBytes"},
        {int(Role::sizeText), "sizeText"},
        {int(Role::logicalBytes), "logicalBytes"},
        {int(Role::modifiedAt), "modifiedAt"},
        {int(Role::rootPath), "rootPath"},
        {int(Role::isHardLinked), "isHardLinked"},
        {int(Role::isDatalessPlaceholder), "isDatalessPlaceholder"},
        {int(Role::pathIsExact), "pathIsExact"},
    };
}
