/*
 * Scans C++ or QML source text once, front to back, and collects its string literals. One reader
 * object holds the cursor, the line number and two flags that decide whether the next literal
 * continues the last one. The main loop looks at the character under the cursor and hands over to
 * a helper, which moves the cursor past what it consumed. Literal texts then pass through one
 * function that appends or joins them. Comments and whitespace leave the flags alone, so a chain
 * survives them, while unrelated words and punctuation end it.
 */
#include "SourceTextLiterals.h"

namespace SourceTextLiterals {

namespace {

bool sourceIsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

class SourceLiteralReader
{
public:
    SourceLiteralReader(const QString &source, Language language) : m_source(source), m_language(language) {}

    // The order of the branches counts: R" is tested before the word branch, because R is a word
    // character too and skipWord() would keep stepping back to it.
    QList<Literal> read()
    {
        while (m_at < m_source.size()) {
            const QChar c = m_source[m_at];
            if (startsWith(u"//")) {
                skipToLineEnd();
            } else if (startsWith(u"/*")) {
                skipBlockComment();
            } else if (c == u'"' || (m_language == Language::qml && (c == u'\'' || c == u'`'))) {
                // Saved first, because reading a text with line breaks moves m_line on.
                const int line = m_line;
                takeLiteral(quoted(c), line);
            } else if (c == u'\'' && m_language == Language::cpp) {
                skipCharacterLiteralOrSeparator();
            } else if (m_language == Language::cpp && c == u'R' && startsWith(u"R\"")) {
                const int line = m_line;
                takeLiteral(raw(), line);
            } else if (c == u'+') {
                ++m_at;
                // Only a plus that follows a literal asks for a join: in x + "b" the flag stays
                // false and "b" starts a new entry.
                m_joinNext = m_lastWasLiteral;
                m_lastWasLiteral = false;
                continue;
            } else if (c.isSpace()) {
                if (c == u'\n')
                    ++m_line;
                ++m_at;
                continue;
            } else if (sourceIsWordCharacter(c)) {
                skipWord();
            } else {
                // Other punctuation ends the chain, so f("a", "b") gives two literals.
                ++m_at;
                m_lastWasLiteral = false;
                m_joinNext = false;
            }
        }
        return m_literals;
    }

private:
    bool startsWith(QStringView text) const { return QStringView(m_source).mid(m_at).startsWith(text); }

    void skipToLineEnd()
    {
        // The line break itself is left for read(), which counts it.
        while (m_at < m_source.size() && m_source[m_at] != u'\n')
            ++m_at;
    }

    void skipBlockComment()
    {
        m_at += 2;
        while (m_at < m_source.size() && !startsWith(u"*/")) {
            if (m_source[m_at] == u'\n')
                ++m_line;
            ++m_at;
        }
        // An unterminated comment leaves the cursor past the end, which read() accepts because it
        // compares with <.
        m_at += 2;
    }

    // A word: an identifier, a number, or a literal's prefix (u8, u, U, L, R and their mixes) when a
    // quote follows it at once; a prefix is left for the literal to read.
    void skipWord()
    {
        const qsizetype start = m_at;
        while (m_at < m_source.size() && sourceIsWordCharacter(m_source[m_at]))
            ++m_at;
        const QStringView word = QStringView(m_source).mid(start, m_at - start);
        const bool prefix = word == u"u8" || word == u"u" || word == u"U" || word == u"L";
        const bool rawPrefix =
            word == u"u8R" || word == u"uR" || word == u"UR" || word == u"LR" || word == u"R";
        if (m_language == Language::cpp && m_at < m_source.size() && m_source[m_at] == u'"' &&
            (prefix || rawPrefix)) {
            // In u8R"(x)" the cursor stands on the quote after the word; one step back lets read()
            // see R" and take the raw branch.
            if (rawPrefix)
                m_at -= 1; // back to the R
            // The flags stay as they are, so "a" u"b" still becomes ab.
            return;
        }
        if (m_language == Language::cpp && prefix && m_at < m_source.size() && m_source[m_at] == u'\'')
            return;
        // A user-defined suffix ("…"_qs) belongs to the literal before it.
        if (!(m_lastWasLiteral && start > 0 && m_source[start - 1] == u'"' && word.startsWith(u'_'))) {
            m_lastWasLiteral = false;
            m_joinNext = false;
        }
    }

    // 'x' and u'x' are character literals; the quote in 1'000'000 separates digits.
    void skipCharacterLiteralOrSeparator()
    {
        // Looks backwards, because skipWord() has already consumed what precedes the quote. In
        // 1'000 that is "1", so only the quote is skipped; in u'x' it is "u", so the body is read.
        qsizetype start = m_at;
        while (start > 0 && sourceIsWordCharacter(m_source[start - 1]))
            --start;
        const QStringView before = QStringView(m_source).mid(start, m_at - start);
        ++m_at;
        if (!before.isEmpty() && before != u"u" && before != u"U" && before != u"L" && before != u"u8")
            return;
        // The body is read and dropped, so that '"' does not open a string.
        quotedBody(u'\'');
        m_lastWasLiteral = false;
        m_joinNext = false;
    }

    QString quoted(QChar quote)
    {
        ++m_at;
        return quotedBody(quote);
    }

    QString quotedBody(QChar quote)
    {
        QString text;
        while (m_at < m_source.size() && m_source[m_at] != quote) {
            QChar c = m_source[m_at++];
            if (c == u'\n')
                ++m_line;
            if (c != u'\\' || m_at >= m_source.size()) {
                text.append(c);
                continue;
            }
            c = m_source[m_at++];
            if (c == u'n')
                text.append(u'\n');
            else if (c == u't')
                text.append(u'\t');
            else if (c == u'\n')
                ++m_line; // a line continuation
            else if (c == u'u' && m_at + 4 <= m_source.size()) {
                bool ok = false;
                const ushort code = QStringView(m_source).mid(m_at, 4).toUShort(&ok, 16);
                if (ok) {
                    text.append(QChar(code));
                    m_at += 4;
                } else {
                    text.append(c);
                }
            } else {
                // Any other escaped character is taken as it stands, so \" does not end the
                // literal.
                text.append(c);
            }
        }
        ++m_at;
        return text;
    }

    // R"delimiter( … )delimiter"
    QString raw()
    {
        m_at += 2;
        const qsizetype open = m_source.indexOf(u'(', m_at);
        if (open < 0) {
            m_at = m_source.size();
            return {};
        }
        // For R"x(a)")x" the closing mark is )x", so the text is a)" and the inner quote does not
        // end it.
        const QString closing = u')' + m_source.mid(m_at, open - m_at) + u'"';
        const qsizetype close = m_source.indexOf(closing, open + 1);
        // Without a closing mark the text runs to the end of the source.
        const qsizetype end = close < 0 ? m_source.size() : close;
        const QString text = m_source.mid(open + 1, end - open - 1);
        m_line += int(text.count(u'\n'));
        m_at = close < 0 ? m_source.size() : close + closing.size();
        return text;
    }

    void takeLiteral(const QString &text, int line)
    {
        // A plus joins in both languages, mere adjacency only in C++. The joined entry keeps the
        // line of its first literal.
        if ((m_lastWasLiteral || m_joinNext) && !m_literals.isEmpty() &&
            (m_joinNext || m_language == Language::cpp)) {
            m_literals.last().text += text;
        } else {
            m_literals.append({text, line});
        }
        m_lastWasLiteral = true;
        m_joinNext = false;
    }

    // Not owned: the source must outlive the reader, as it does within the one call in of().
    const QString &m_source;
    Language m_language;
    qsizetype m_at = 0;
    int m_line = 1;
    bool m_lastWasLiteral = false;
    bool m_joinNext = false;
    QList<Literal> m_literals;
};

} // namespace

QList<Literal> of(const QString &source, Language language)
{
    return SourceLiteralReader(source, language).read();
}

} // namespace SourceTextLiterals
