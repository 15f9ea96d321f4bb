#pragma once

#include <QByteArray>
#include <QList>

// Property lists made to hurt their reader, each small: a NUL character inside a string or a key (in
// text and in binary form), binary lists whose arrays all share one child (the list doubles at every
// level once the shared objects are copied), and nesting deeper than any real list. Every one of
// them must be refused as unreadable, quickly, without ending the process.
namespace HostilePropertyLists {

struct Row
{
    const char *name;
    QByteArray bytes;
};

QList<Row> table();

// A binary list of `levels` arrays, each holding the next twice; the last is empty. Expanded it holds
// 2^levels - 1 arrays in a few hundred bytes.
QByteArray sharedReferenceBomb(int levels);

// A binary list made of the encoded objects given, the first one the top object; references inside
// them are one byte wide.
QByteArray binaryList(const QList<QByteArray> &objects);

} // namespace HostilePropertyLists
