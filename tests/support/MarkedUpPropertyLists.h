#pragma once

#include <QByteArray>
#include <QList>

// XML property lists written with comments and character data sections whose contents look like
// markup (a '<' followed by many '=', a document type with an internal subset), each beside the same
// list written without them: XML reads both to the same values.
namespace MarkedUpPropertyLists {

struct Pair
{
    const char *name;
    QByteArray markedUp;
    QByteArray plain;
};

QList<Pair> table();

// A user launch agent labelled `label` that runs a shell script with /bin/sh -c every hour. With
// `inCharacterData` the script sits in a character data section; without, its '<' and '&' are
// written as entities.
QByteArray launchAgentWithScript(const QByteArray &label, bool inCharacterData);

} // namespace MarkedUpPropertyLists
