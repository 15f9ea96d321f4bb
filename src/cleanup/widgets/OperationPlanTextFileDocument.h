#pragma once

#include <QByteArray>
#include <QString>

// An exported plan as a plain-text file: the review text written unchanged as UTF-8. The plan
// export panel writes it; the cleanup and uninstaller screens make it from their plan export.
// Plain value; any thread.
struct OperationPlanTextFileDocument
{
    QString text;

    // The file name extension of the document's type.
    static QString fileExtension() { return QStringLiteral("txt"); }
    // The name of the save panel's only file type.
    static QString fileTypeName();
    // The last path component of `suggestedFilename` without its extension, or
    // "Mirelune-operation-plan" when that is empty.
    static QString defaultFilename(const QString &suggestedFilename);

    // The UTF-8 bytes of `text`: no byte-order mark, no line end added.
    QByteArray fileContents() const { return text.toUtf8(); }
};
