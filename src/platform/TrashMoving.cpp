/*
 * Builds the errors of a refused move and recognises them again by domain and code, never by their
 * translated text. The factories share one domain and differ in code, so isEntryChanged() accepts
 * whichever of them made the error, while putBackNote() hands back the description only for the
 * two codes whose text names where the entry is now.
 */
#include "TrashMoving.h"

#include <QCoreApplication>

namespace {

QString entryChangedDomain()
{
    return QStringLiteral("TrashMoving");
}

constexpr qint64 entryChangedCode = 1;
constexpr qint64 entryPutBesideCode = 2;
constexpr qint64 entryLeftInTrashCode = 3;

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

SystemError TrashMoving::entryLeftInTrash(const QString &trashName)
{
    return {entryChangedDomain(), entryLeftInTrashCode,
            QCoreApplication::translate("TrashMoving",
                                        "移动时出现在该位置的另一项目已移入废纸篓，在废纸篓中名为“%1”；"
                                        "它无法放回原文件夹，可从废纸篓中恢复。")
                .arg(trashName)};
}

// The domain is compared as well as the code, since a small number such as 1 could equally be an
// errno (EPERM) from elsewhere.
bool TrashMoving::isEntryChanged(const SystemError &error)
{
    return error.domain == entryChangedDomain() &&
           (error.code == entryChangedCode || error.code == entryPutBesideCode ||
            error.code == entryLeftInTrashCode);
}

QString TrashMoving::putBackNote(const SystemError &error)
{
    const bool noted = error.code == entryPutBesideCode || error.code == entryLeftInTrashCode;
    return error.domain == entryChangedDomain() && noted ? error.description : QString();
}
