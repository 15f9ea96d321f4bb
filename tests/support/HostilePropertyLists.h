#pragma once

#include <QByteArray>
#include <QList>

// Property lists made to hurt their reader: a NUL character inside a string or a key (in text and in
// binary form), binary lists whose arrays all share one child (the list doubles at every level once
// the shared objects are copied), nesting deeper than any real list, nesting hidden from a reader
// that quotes with single quotes, tags that never close, and binary layouts wider than the format
// allows (references, offsets and counts of 16 bytes). Every one of them must be refused as
// unreadable, quickly, before the parser sees it, without ending the process.
namespace HostilePropertyLists {

struct Row
{
    const char *name;
    QByteArray bytes;
};

QList<Row> table();

// `value` as `width` big-endian bytes (the low eight of them at most non-zero).
QByteArray bigEndian(quint64 value, int width);

// A binary list made of the encoded objects given, the first one the top object. References inside
// the objects are `referenceWidth` bytes wide (write them with bigEndian), offsets `offsetWidth`.
QByteArray binaryList(const QList<QByteArray> &objects, int referenceWidth = 1, int offsetWidth = 4);

// A binary list of `levels` arrays, each holding the next twice; the last is empty. Expanded it holds
// 2^levels - 1 arrays in a few hundred bytes. With `countAsSixteenBytes` each array's count of 2 is
// written as a 16-byte integer.
QByteArray sharedReferenceBomb(int levels, int referenceWidth = 1, bool countAsSixteenBytes = false);

// An XML list: the declaration, a plist element and `body` inside it.
QByteArray textList(const QByteArray &body);

} // namespace HostilePropertyLists
