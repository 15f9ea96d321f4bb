#include "TrashMoving.h"

#include <QCoreApplication>

namespace {

QString entryChangedDomain()
{
    return QStringLiteral("TrashMoving");
}

constexpr qint64 entryChangedCode = 1;
constexpr qint64 entryPutBesideCode = 2;

} // namespace

SystemError TrashMoving::entryChanged()
{
    return {
        entryChangedDomain(), entryChangedCode,
        QCoreApplication::translate("TrashMoving", "项目或其所在文件夹已不是复验时的那一个，未移入废纸篓")};
}

SystemError TrashMoving::entryChanged(const QString &putBackPath)
{
    return {entryChangedDomain(), entryPutBesideCode,
            QCoreApplication::translate("TrashMoving",
                                        "移动时占用该名称的另一项目已放回原文件夹，现名为“%1”。")
                .arg(putBackPath)};
}

bool TrashMoving::isEntryChanged(const SystemError &error)
{
    return error.domain == entryChangedDomain() &&
           (error.code == entryChangedCode || error.code == entryPutBesideCode);
}

QString TrashMoving::putBackNote(const SystemError &error)
{
    return error.domain == entryChangedDomain() && error.code == entryPutBesideCode ? error.description
                                                                                     : QString();
}
