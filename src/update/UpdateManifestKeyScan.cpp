// The byte-level scan for a repeated top-level key. The JSON reader keeps one of two equal keys
// without a word, so the repetition has to be seen on the bytes before they are read.
#include "UpdateManifest.h"

#include "CanonicalText.h"

#include <QSet>

#include <optional>
#include <string>

namespace {

// Walks the document's bytes once from left to right and reports the first key of the outermost
// object that repeats an earlier one. The loop in firstDuplicate alternates between readString,
// which decodes a key, and skipValue, which passes over its value, so keys of nested objects are
// never compared. All steps share one position that only moves forward, so a scanner serves a
// single scan. Finding no repetition and meeting malformed bytes give the same empty result, which
// therefore does not show that the document is valid.
class UpdateManifestKeyScanner
{
public:
    explicit UpdateManifestKeyScanner(QByteArrayView data) : m_data(data) {}

    std::optional<QString> firstDuplicate()
    {
        skipWhitespace();
        if (atEnd() || m_data[m_at] != '{')
            return std::nullopt;
        ++m_at;
        QSet<QString> seen;
        for (;;) {
            skipWhitespace();
            // Tested at the start of each turn, so both an empty object and a comma directly
            // before the closing brace end here.
            if (atEnd() || m_data[m_at] == '}')
                return std::nullopt;
            const std::optional<QString> key = readString();
            if (!key)
                return std::nullopt;
            const QString canonicalKey = CanonicalText::canonical(*key);
            if (seen.contains(canonicalKey))
                return key;
            seen.insert(canonicalKey);
            skipWhitespace();
            if (atEnd() || m_data[m_at] != ':')
                return std::nullopt;
            ++m_at;
            if (!skipValue())
                return std::nullopt;
            skipWhitespace();
            // A closing brace and a stray byte both end the scan here; what follows the object is
            // not looked at.
            if (atEnd() || m_data[m_at] != ',')
                return std::nullopt;
            ++m_at;
        }
    }

private:
    bool atEnd() const { return m_at >= m_data.size(); }

    static bool isWhitespace(char byte)
    {
        return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
    }

    void skipWhitespace()
    {
        while (!atEnd() && isWhitespace(m_data[m_at]))
            ++m_at;
    }

    static int hexValue(char byte)
    {
        if (byte >= '0' && byte <= '9')
            return byte - '0';
        if (byte >= 'a' && byte <= 'f')
            return byte - 'a' + 10;
        if (byte >= 'A' && byte <= 'F')
            return byte - 'A' + 10;
        return -1;
    }

    // Pending \u escapes join the collected bytes as UTF-8, a surrogate pair as one character and a
    // lone surrogate as U+FFFD, so that decoded characters keep their document order.
    static void flushUnits(QByteArray &collected, std::u16string &units)
    {
        if (units.empty())
            return;
        QString decoded;
        for (std::size_t i = 0; i < units.size(); ++i) {
            const char16_t unit = units[i];
            // The bound is tested before the next unit is read, and the increment below consumes
            // the low half, so that it is not met again as a lone surrogate.
            if (QChar::isHighSurrogate(unit) && i + 1 < units.size() && QChar::isLowSurrogate(units[i + 1])) {
                decoded += QChar(unit);
                decoded += QChar(units[++i]);
            } else if (QChar::isSurrogate(unit)) {
                decoded += QChar::ReplacementCharacter;
            } else {
                decoded += QChar(unit);
            }
        }
        collected += decoded.toUtf8();
        units.clear();
    }

    // Expects the position on the opening quote and leaves it just past the closing one. An
    // unknown or cut-off escape, or a missing closing quote, gives nothing.
    std::optional<QString> readString()
    {
        if (atEnd() || m_data[m_at] != '"')
            return std::nullopt;
        ++m_at;
        QByteArray collected;
        std::u16string units;
        while (!atEnd()) {
            const char byte = m_data[m_at++];
            if (byte == '"') {
                flushUnits(collected, units);
                // Decoded only once complete, because a multi-byte character arrives one byte at a
                // time.
                return QString::fromUtf8(collected);
            }
            if (byte != '\\') {
                flushUnits(collected, units);
                collected += byte;
                continue;
            }
            if (atEnd())
                return std::nullopt;
            const char escaped = m_data[m_at++];
            char plain = 0;
            switch (escaped) {
            case '"':
            case '/':
            case '\\':
                plain = escaped;
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                // Guarantees that the four reads below stay inside the data.
                if (m_data.size() - m_at < 4)
                    return std::nullopt;
                char16_t unit = 0;
                for (int digit = 0; digit < 4; ++digit) {
                    const int value = hexValue(m_data[m_at++]);
                    if (value < 0)
                        return std::nullopt;
                    // For the digits 00e9 the unit goes 0, 0, 14, then 14 * 16 + 9 = 233.
                    unit = char16_t(unit * 16 + value);
                }
                units.push_back(unit);
                continue;
            }
            default:
                return std::nullopt;
            }
            flushUnits(collected, units);
            collected += plain;
        }
        return std::nullopt;
    }

    // Containers are skipped by counting brackets of either kind, strings by their quotes; no
    // recursion, so no depth of nesting can exhaust the stack.
    bool skipValue()
    {
        skipWhitespace();
        if (atEnd())
            return false;
        const char first = m_data[m_at];
        if (first == '"')
            return readString().has_value();
        if (first == '[' || first == '{') {
            ++m_at;
            qsizetype depth = 1;
            bool inString = false;
            while (!atEnd()) {
                const char byte = m_data[m_at++];
                if (inString) {
                    if (byte == '"') {
                        inString = false;
                    } else if (byte == '\\') {
                        if (atEnd())
                            return false;
                        // Passes the escaped byte unseen, so that \" does not end the string.
                        ++m_at;
                    }
                } else if (byte == '"') {
                    inString = true;
                } else if (byte == '[' || byte == '{') {
                    // In [{"a":"]"}] the depth goes 1, 2, 1, 0; the bracket inside the string is
                    // not counted.
                    ++depth;
                } else if ((byte == ']' || byte == '}') && --depth == 0) {
                    return true;
                }
            }
            return false;
        }
        // A number or literal ends before its delimiter, which is left for the caller; its
        // spelling is not checked.
        while (!atEnd()) {
            const char byte = m_data[m_at];
            if (isWhitespace(byte) || byte == ',' || byte == ']' || byte == '}')
                break;
            ++m_at;
        }
        return true;
    }

    // A view that owns nothing: the bytes must outlive the scanner.
    QByteArrayView m_data;
    qsizetype m_at = 0;
};

} // namespace

std::optional<QString> UpdateManifest::firstDuplicateTopLevelKey(QByteArrayView data)
{
    return UpdateManifestKeyScanner(data).firstDuplicate();
}
