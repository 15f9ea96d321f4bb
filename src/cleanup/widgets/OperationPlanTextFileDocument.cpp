/*
 * Supplies the translated name of the export's file type and reduces a suggested path to a bare
 * default file name.
 */
#include "OperationPlanTextFileDocument.h"

#include <QCoreApplication>

QString OperationPlanTextFileDocument::fileTypeName()
{
    return QCoreApplication::translate("OperationPlanExportUI", "纯文本");
}

QString OperationPlanTextFileDocument::defaultFilename(const QString &suggestedFilename)
{
    QString name = suggestedFilename;
    while (name.endsWith(u'/'))
        name.chop(1);
    // Without a slash, lastIndexOf gives -1 and mid(0) keeps the whole name; "a/plan.v2.md/" ends
    // as "plan.v2".
    name = name.mid(name.lastIndexOf(u'/') + 1);
    // A leading dot names a hidden file, not an extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return name.isEmpty() ? QStringLiteral("Mirelune-operation-plan") : name;
}
