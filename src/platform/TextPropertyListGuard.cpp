#include "TextPropertyListGuard.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace PropertyListGuard {

namespace {

bool isSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

// The elements that become values. Keys count too: the parser makes a node of each before it
// takes its text as the name of the next value.
bool isLeafName(QByteArrayView name)
{
    return name == "key" || name == "string" || name == "integer" || name == "real" || name == "true" ||
           name == "false" || name == "data" || name == "date";
}

// Reads a text list with the parser's tokenising: a tag's name runs to the first blank, '<' or '>';
// its attributes to the first '>' outside double quotes (single quotes quote nothing); processing
// instructions and the document type also skip what is inside double quotes; comments and character
// data end at their first terminator. Every position that the parser would reach with an error,
// or reach differently, is refused as unreadable.
class TextPropertyListReading
{
public:
    TextPropertyListReading(QByteArrayView bytes, Limits limits) : m_bytes(bytes), m_limits(limits) {}

    Verdict verdict()
    {
        while (true) {
            skipSpace();
            // The parser stops once the top value is complete and reads nothing after it; an
            // element left open at the end is its to refuse.
            if (m_finished || m_position >= m_bytes.size())
                return Verdict::acceptable;
            if (m_bytes[m_position] != '<' || ++m_position >= m_bytes.size())
                return Verdict::unreadable;
            const QByteArrayView rest = m_bytes.sliced(m_position);
            bool skipped = true;
            if (rest.startsWith("?"))
                skipped = skipPast(m_position + 1, "?>", true);
            else if (rest.startsWith("!--"))
                skipped = skipPast(m_position + 3, "-->", false);
            else if (rest.startsWith("!DOCTYPE"))
                skipped = skipDocumentType();
            else if (rest.startsWith("!"))
                return Verdict::unreadable;
            else if (const std::optional<Verdict> refused = element())
                return *refused;
            if (!skipped)
                return Verdict::unreadable;
        }
    }

private:
    enum class Open : char
    {
        plist,
        dict,
        array,
    };

    struct Tag
    {
        QByteArrayView name;
        bool empty = false;
    };

    void skipSpace()
    {
        while (m_position < m_bytes.size() && isSpace(m_bytes[m_position]))
            ++m_position;
    }

    // The position of the double quote that closes the one just before `from`; -1 when none does.
    qsizetype closingQuote(qsizetype from) const { return m_bytes.indexOf('"', from); }

    // Moves past the first `terminator` at or after `from`, skipping double-quoted text when
    // `quoted`; false when the list ends first.
    bool skipPast(qsizetype from, QByteArrayView terminator, bool quoted)
    {
        for (qsizetype at = from; at + terminator.size() <= m_bytes.size(); ++at) {
            if (m_bytes.sliced(at).startsWith(terminator)) {
                m_position = at + terminator.size();
                return true;
            }
            if (quoted && m_bytes[at] == '"') {
                at = closingQuote(at + 1);
                if (at < 0)
                    return false;
            }
        }
        return false;
    }

    // "<!DOCTYPE" up to its '>', or through an internal subset up to "]>".
    bool skipDocumentType()
    {
        for (qsizetype at = m_position + 8; at < m_bytes.size(); ++at) {
            const char character = m_bytes[at];
            if (character == '"') {
                at = closingQuote(at + 1);
                if (at < 0)
                    return false;
            } else if (character == '>') {
                m_position = at + 1;
                return true;
            } else if (character == '[') {
                return skipPast(at + 1, "]>", true);
            }
        }
        return false;
    }

    // The tag that begins at the current position (just past its '<'); nothing when it does not
    // close, or when a '<' comes before its '>' (inside double quotes or not).
    std::optional<Tag> tag()
    {
        const qsizetype start = m_position;
        qsizetype at = start;
        while (at < m_bytes.size() && !isSpace(m_bytes[at]) && m_bytes[at] != '<' && m_bytes[at] != '>')
            ++at;
        const qsizetype nameEnd = at;
        for (; at < m_bytes.size() && m_bytes[at] != '>'; ++at) {
            if (m_bytes[at] == '<')
                return std::nullopt;
            if (m_bytes[at] == '"') {
                const qsizetype closing = closingQuote(at + 1);
                if (closing < 0 || m_bytes.sliced(at, closing - at).contains('<'))
                    return std::nullopt;
                at = closing;
            }
        }
        if (at >= m_bytes.size())
            return std::nullopt;
        Tag read{m_bytes.sliced(start, nameEnd - start), at > start && m_bytes[at - 1] == '/'};
        // "<array/>": the slash ends the name.
        if (read.empty && nameEnd == at)
            read.name.chop(1);
        m_position = at + 1;
        return read;
    }

    // A value at the current level: one more node, one level below its container.
    std::optional<Verdict> countValue()
    {
        if (++m_nodes > m_limits.nodes)
            return Verdict::tooManyNodes;
        if (containers() + m_emptyTopLevels + 1 > m_limits.depth)
            return Verdict::tooDeep;
        return std::nullopt;
    }

    // Whether the value just counted is the top value, which it then becomes.
    bool takeTop()
    {
        const bool top = !m_haveTop;
        m_haveTop = true;
        return top;
    }

    std::optional<Verdict> element()
    {
        const std::optional<Tag> read = tag();
        if (!read)
            return Verdict::unreadable;
        const QByteArrayView name = read->name;
        if (name == "plist") {
            // One plist element, holding the values; nested ones are not read.
            if (read->empty || !m_open.empty())
                return Verdict::unreadable;
            m_open.push_back(Open::plist);
            return std::nullopt;
        }
        if (name == "dict" || name == "array") {
            if (const std::optional<Verdict> refused = countValue())
                return refused;
            const bool top = takeTop();
            if (!read->empty) {
                m_open.push_back(name == "dict" ? Open::dict : Open::array);
            } else if (top) {
                // An empty top container stays the parent of whatever values follow it.
                m_emptyTopLevels = 1;
            }
            return std::nullopt;
        }
        if (isLeafName(name)) {
            if (const std::optional<Verdict> refused = countValue())
                return refused;
            m_finished = takeTop();
            if (!read->empty && !skipLeafContent(name))
                return Verdict::unreadable;
            return std::nullopt;
        }
        if (name.startsWith('/') && !m_open.empty()) {
            const Open closed = m_open.back();
            const QByteArrayView expected = closed == Open::plist  ? "/plist"
                                            : closed == Open::dict ? "/dict"
                                                                   : "/array";
            if (name != expected)
                return Verdict::unreadable;
            m_open.pop_back();
            if (closed != Open::plist)
                m_finished = containers() == 0 && m_emptyTopLevels == 0;
            return std::nullopt;
        }
        return Verdict::unreadable;
    }

    // The text of a leaf element up to its own closing tag; comments and character data may come
    // between, any other markup may not.
    bool skipLeafContent(QByteArrayView name)
    {
        while (true) {
            const qsizetype opening = m_bytes.indexOf('<', m_position);
            if (opening < 0 || opening + 1 >= m_bytes.size())
                return false;
            const QByteArrayView rest = m_bytes.sliced(opening + 1);
            if (rest.startsWith("!--")) {
                if (!skipPast(opening + 4, "-->", false))
                    return false;
            } else if (rest.startsWith("![CDATA[")) {
                if (!skipPast(opening + 9, "]]>", false))
                    return false;
            } else if (rest.startsWith('/') && rest.sliced(1).startsWith(name)) {
                qsizetype at = opening + 2 + name.size();
                while (at < m_bytes.size() && isSpace(m_bytes[at]))
                    ++at;
                if (at >= m_bytes.size() || m_bytes[at] != '>')
                    return false;
                m_position = at + 1;
                return true;
            } else {
                return false;
            }
        }
    }

    // The containers open on the current path: the depth of the tree. A plist element can only be the
    // first of the open elements, since nested ones are refused.
    int containers() const
    {
        return int(m_open.size()) - (!m_open.empty() && m_open.front() == Open::plist ? 1 : 0);
    }

    QByteArrayView m_bytes;
    Limits m_limits;
    qsizetype m_position = 0;
    // The elements open on the current path.
    std::vector<Open> m_open;
    // One level under an empty top container, which holds what follows it.
    int m_emptyTopLevels = 0;
    bool m_haveTop = false;
    bool m_finished = false;
    std::int64_t m_nodes = 0;
};

} // namespace

Verdict textVerdict(QByteArrayView bytes, Limits limits)
{
    // Text never holds a NUL character, and the parser would keep one inside a string or key.
    if (bytes.contains('\0'))
        return Verdict::nulInText;
    return TextPropertyListReading(bytes, limits).verdict();
}

} // namespace PropertyListGuard
