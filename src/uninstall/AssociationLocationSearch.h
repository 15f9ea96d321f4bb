#pragma once

#include "AppAssociatedItem.h"
#include "AssociationLocation.h"
#include "ScanObservation.h"

#include <QList>
#include <QString>

// The search of one background-item location, one folder level deep: the folder is looked at without
// following a link (a missing, refused, linked or non-folder root settles the record), listed through
// a handle opened without following one, hidden names left out by their first byte, and each entry
// examined relative to that handle. A name that is not valid UTF-8 never becomes an item; it is
// recorded as a skipped entry. What the kind of the location asks for:
// - embedded login items: folders named "*.app"; the identifier is the folder's own bundle identifier;
// - launch agents and daemons: regular "*.plist" files read through LaunchPropertyListReader; a
//   "Label" in the identifier's namespace matches, else the first absolute "Program" or
//   "ProgramArguments" path inside the application;
// - helper tools (any name) and receipts ("*.plist", "*.bom", name without extension): a name in the
//   identifier's namespace matches.
// A name lies in the namespace of an identifier when it equals it or continues it with ".". Items
// and issues are appended; the observation's status is left to the caller unless the root settled
// it. Runs on the calling thread.
namespace AssociationLocationSearch {

struct Application
{
    QString id;
    QString path;
    QString bundleIdentifier;
};

void search(const AssociationLocation &location, const Application &application, ScanObservation &observation,
            QList<AppAssociatedItem> &items);

// The namespace test.
bool isInNamespace(const QString &name, const QString &bundleIdentifier);

} // namespace AssociationLocationSearch
