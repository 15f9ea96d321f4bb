#pragma once

#include <QByteArrayView>

// Measures the markup of an XML document before Qt's stream reader is given it, in one pass linear in
// its bytes. Qt's reader compares every attribute of a tag with every other one before it hands the
// tag over, and does the same with the attribute declarations of a document type's internal subset:
// a tag of 100,000 attributes costs it seconds. So a document passes only when no tag has more than
// `attributesPerTag` attributes and no document type has an internal subset.
//
// Comments, character data sections and processing instructions are read as the XML rules read them:
// what they hold is not markup, whatever it looks like. A comment ends at its first "--", which must
// be followed by '>'; a character data section at its first "]]>"; an instruction at the first "?>"
// after its target, which must be there. A document where they are malformed does not pass: XML does
// not read it either. In a tag, each attribute has one '=' outside its quoted value, and the tag ends
// at the first '>' outside quotes; a '<' never belongs to a tag and always begins the next piece of
// markup, so a tag is never counted as having fewer '=' than it has attributes. Pure; any thread.
namespace XmlMarkupPrePass {

// No plist element has more than one attribute; the XML declaration has three.
inline constexpr int attributesPerTag = 16;

bool isBounded(QByteArrayView bytes);

} // namespace XmlMarkupPrePass
