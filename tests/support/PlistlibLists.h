#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Property lists of ordinary shapes as Python's plistlib writes them, each in binary and in XML:
// a launch agent keeping the state of 5,000 files (mode, uid, gid and size each), 20,000 keys each
// true, 2,000 document types, 40,000 booleans, 40,000 small integers, and an Info.plist, a launch
// agent and a package receipt of ordinary size. Made by running python3 on PlistlibLists.py once per
// test program; a failure to make them fails the current test.
namespace PlistlibLists {

struct List
{
    QString name;
    QByteArray binary;
    QByteArray xml;
};

QList<List> all();

// The list of that name; fails the current test when there is none.
List named(const QString &name);

} // namespace PlistlibLists
