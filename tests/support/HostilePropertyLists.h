#pragma once

#include <QByteArray>
#include <QList>

// Property lists made to hurt their reader: a NUL character inside a string or a key (in text and in
// binary form), binary lists whose arrays all share one child (the list doubles at every level once
// the shared objects are copied), objects referenced thousands of times, nesting deeper than any
// real list (also behind a single quote or a processing instruction), tags that never close, tags of
// many attributes, document types that declare entities or attributes, binary layouts wider than the
// format allows (references, offsets and counts of 16 bytes) or pointing past their tables, and
// reference cycles. None is larger than the smallest limit of a reader of lists (2,000,000 bytes).
// Every one of them must be refused, quickly, without ending the process.
namespace HostilePropertyLists {

struct Row
{
    const char *name;
    QByteArray bytes;
};

QList<Row> table();

// Lists that are costly to a reader whose steps are not linear, or that take many times their own
// size in memory (arrays of a byte a value), but are within every bound: each must be read whole,
// quickly.
QList<Row> boundedTable();

// `levels` arrays, each holding the next (the last is empty), in binary form and as an XML list.
QByteArray binaryNesting(int levels);
QByteArray textNesting(int levels);

// `<?><plist version="1.0">` and `levels` arrays, then "?>": the arrays are inside a processing
// instruction to a reader that looks for its end from the '?' of "<?", and nested to any other.
QByteArray nestingAfterEmptyInstruction(int levels);

// A string of `count` escaped ampersands.
QByteArray escapedAmpersands(int count);

// A dictionary of `count` keys (at most 65,536) whose hashes h = h * 33 + byte (from 5381) are all
// equal, each with the value true.
QByteArray collidingKeys(int count);

// A binary array of `references` references to one data object of `objectBytes` bytes.
QByteArray sharedObjectReferences(int references, int objectBytes);

// A binary array of `references` one-byte references to one object, encoded as given (its marker
// and contents).
QByteArray referencesToOneObject(int references, const QByteArray &object);

// An XML list of exactly `size` bytes whose plist element holds one comment, one string of one
// character data section, or one processing instruction (a list the reader refuses) filling it.
QByteArray oneComment(qsizetype size);
QByteArray oneCharacterDataSection(qsizetype size);
QByteArray oneProcessingInstruction(qsizetype size);

// A plist element with `count` attributes.
QByteArray manyAttributes(int count);

// A document type whose internal subset declares `count` attributes of the dict element.
QByteArray manyAttributeDeclarations(int count);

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
