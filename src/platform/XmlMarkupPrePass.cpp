#include "XmlMarkupPrePass.h"

#include <algorithm>
#include <optional>

namespace {

// Each function below reads one piece of markup from its '<' at `open` and returns where the markup
// after it begins (the document's end when the piece never closes), or nothing when the piece makes
// the document unbounded or is malformed.
using XmlMarkupNext = std::optional<qsizetype>;

// A piece whose contents run from `from` to the first `closing`.
XmlMarkupNext xmlMarkupClosedBy(QByteArrayView bytes, qsizetype from, QByteArrayView closing)
{
    const qsizetype end = bytes.indexOf(closing, from);
    return end < 0 ? bytes.size() : end + closing.size();
}

// A name may begin with a letter, '_', ':' or any character beyond ASCII.
bool xmlMarkupBeginsName(char character)
{
    const auto unit = static_cast<unsigned char>(character);
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || unit == '_' || unit == ':' ||
           unit >= 0x80;
}

XmlMarkupNext xmlMarkupComment(QByteArrayView bytes, qsizetype open)
{
    const qsizetype dashes = bytes.indexOf("--", open + 4);
    if (dashes < 0 || dashes + 2 == bytes.size())
        return bytes.size();
    if (bytes[dashes + 2] != '>')
        return std::nullopt;
    return dashes + 3;
}

XmlMarkupNext xmlMarkupInstruction(QByteArrayView bytes, qsizetype open)
{
    if (open + 2 >= bytes.size() || !xmlMarkupBeginsName(bytes[open + 2]))
        return std::nullopt;
    return xmlMarkupClosedBy(bytes, open + 3, "?>");
}

// A tag, or a declaration such as the document type: up to the first '>' outside quotes, or the next
// '<'. Counts its '=' outside quotes; a document type's internal subset begins with a '[' outside its
// quoted identifiers.
XmlMarkupNext xmlMarkupTag(QByteArrayView bytes, qsizetype open)
{
    const QByteArrayView start = bytes.sliced(open, std::min<qsizetype>(9, bytes.size() - open));
    const bool documentType = start.size() == 9 && start.compare("<!DOCTYPE", Qt::CaseInsensitive) == 0;
    int equals = 0;
    char quote = 0;
    for (qsizetype at = open + 1; at < bytes.size(); ++at) {
        const char character = bytes[at];
        if (character == '<')
            return at;
        if (quote) {
            if (character == quote)
                quote = 0;
            continue;
        }
        switch (character) {
        case '"':
        case '\'':
            quote = character;
            break;
        case '=':
            if (++equals > XmlMarkupPrePass::attributesPerTag)
                return std::nullopt;
            break;
        case '[':
            if (documentType)
                return std::nullopt;
            break;
        case '>':
            return at + 1;
        default:
            break;
        }
    }
    return bytes.size();
}

} // namespace

namespace XmlMarkupPrePass {

bool isBounded(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (true) {
        const qsizetype open = bytes.indexOf('<', at);
        if (open < 0)
            return true;
        const QByteArrayView piece = bytes.sliced(open);
        const XmlMarkupNext next = piece.startsWith("<!--")        ? xmlMarkupComment(bytes, open)
                                   : piece.startsWith("<![CDATA[") ? xmlMarkupClosedBy(bytes, open + 9, "]]>")
                                   : piece.startsWith("<?")        ? xmlMarkupInstruction(bytes, open)
                                                                   : xmlMarkupTag(bytes, open);
        if (!next)
            return false;
        at = *next;
    }
}

} // namespace XmlMarkupPrePass
