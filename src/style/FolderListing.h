#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// What the own folder chooser shows of one folder: its sub-folders (a link to a folder listed as it
// stands) in the file manager's order, the names of the other entries (so that a name about to be
// written is known to be taken), or why the folder cannot be listed. Names starting with a dot are
// left out. Plain value; read() runs on any thread and may wait on a slow mount.
struct FolderListing
{
    QString path;
    QStringList folders;
    QSet<QString> otherNames;
    QString problem;

    static FolderListing read(const QString &path);
};
