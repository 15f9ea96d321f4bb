#include "TrashMoving.h"

#include <QCoreApplication>

namespace {

QString entryChangedDomain()
{
    return QStringLiteral("TrashMoving");
}

constexpr qint64 entryChangedCode = 1;

} // namespace

SystemError TrashMoving::entryChanged()
{
    return {
        entryChangedDomain(), entryChangedCode,
        QCoreApplication::translate("TrashMoving", "项目或其所在文件夹已不是复验时的那一个，未移入废纸篓")};
}

bool TrashMoving::isEntryChanged(const SystemError &error)
{
    return error.domain == entryChangedDomain() && error.code == entryChangedCode;
}
