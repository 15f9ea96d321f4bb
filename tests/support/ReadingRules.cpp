#include "ReadingRules.h"

#include <QRegularExpression>

#include <cstdlib>

namespace {

QString readingRuleLabel(const ReadElement &element)
{
    return element.label.isEmpty() ? u"\""_qs + element.name.left(80) + u'"' : element.label;
}

// The parts of a reading between the marks that end a clause or a sentence.
QStringList readingRuleParts(const QString &reading, const QString &separators)
{
    QStringList parts;
    QString part;
    const auto close = [&] {
        const QString trimmed = part.simplified();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
        part.clear();
    };
    for (const QChar c : reading) {
        if (separators.contains(c))
            close();
        else
            part.append(c);
    }
    close();
    return parts;
}

// The marks that end a clause or a sentence of a reading; ASCII marks stay inside names and paths.
const QString &clauseMarks()
{
    static const QString marks = QStringLiteral("，；。！？");
    return marks;
}

// Whether `name` repeats `around`: the same name, or `around` followed by more words.
enum class NameRepeat
{
    none,
    same,
    partly
};
NameRepeat readingRuleNameRepeat(const QString &name, const QString &around)
{
    if (name.isEmpty() || around.isEmpty())
        return NameRepeat::none;
    if (name == around)
        return NameRepeat::same;
    if (name.startsWith(around) && (name.at(around.size()).isSpace() || name.at(around.size()).isPunct()))
        return NameRepeat::partly;
    return NameRepeat::none;
}

// Whether `reading` says `words` as words of their own: at its start or end or between spaces or the
// marks that set off parts of a sentence, not inside a longer word or a path ("Viewer" in
// "/Applications/Viewer.app").
bool readingRuleSaysAsWords(const QString &reading, const QString &words)
{
    static const QString marks = QStringLiteral("，,：:；;。、（）()“”\"");
    const QString simplified = reading.simplified();
    const auto isBoundary = [&](qsizetype at) {
        return at < 0 || at >= simplified.size() || simplified.at(at).isSpace() ||
               marks.contains(simplified.at(at));
    };
    for (qsizetype at = simplified.indexOf(words); at >= 0; at = simplified.indexOf(words, at + 1)) {
        if (isBoundary(at - 1) && isBoundary(at + words.size()))
            return true;
    }
    return false;
}

// Words that can be said again by chance: a number, a mark, a single character.
bool readingRuleIsIncidental(const QString &words)
{
    qsizetype letters = 0;
    for (const QChar c : words)
        letters += c.isLetter();
    return letters < 2;
}

struct ReadingRuleWalk
{
    QStringList found;

    void visit(const ReadElement &element, const QList<const ReadElement *> &around)
    {
        // The window is where the reader is, named by its title; what it holds is checked.
        if (!around.isEmpty()) {
            checkOwnReading(element);
            checkNesting(element, around);
        }
        checkTree(element);
        checkSiblings(element);
        QList<const ReadElement *> inner = around;
        inner.append(&element);
        for (const ReadElement &child : element.children)
            visit(child, inner);
    }

    // What one element says on its own: each part once, no words joined after a full stop, no state
    // said again in words.
    void checkOwnReading(const ReadElement &element)
    {
        const QString where = readingRuleLabel(element);
        QStringList reading{element.name.simplified(), element.description.simplified()};
        // A text area named by the words it shows reads them as its name; its text is that name.
        if (!element.isText && element.value.simplified() != element.name.simplified())
            reading.append(element.value.simplified());
        reading.removeAll(QString());
        const QStringList parts = readingRuleParts(reading.join(u'，'), clauseMarks());
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (parts[i].size() >= 2 && parts.indexOf(parts[i], i + 1) > 0) {
                found.append(u"a reading that says the same words twice: \""_qs + parts[i].left(80) +
                             u"\" in "_qs + where);
                break;
            }
        }
        static const QRegularExpression afterFullStop(QStringLiteral("[。！？][，,；;]"));
        for (const QString &text : {element.name, element.description}) {
            if (afterFullStop.match(text).hasMatch()) {
                found.append(u"a reading that joins words after a full stop: "_qs + where);
                break;
            }
        }
        struct StateWord
        {
            const char16_t *words;
            bool holds;
        };
        const StateWord stateWords[] = {
            {u"已选择", element.checked || element.selected},
            {u"已勾选", element.checked},
            {u"未选择", (element.checkable && !element.checked) || (element.selectable && !element.selected)},
            {u"未勾选", element.checkable && !element.checked},
            {u"已展开", element.expanded},
            {u"已折叠", element.collapsed},
        };
        for (const QString &part : readingRuleParts(element.description, clauseMarks())) {
            for (const StateWord &state : stateWords) {
                if (state.holds && part == QString::fromUtf16(state.words)) {
                    found.append(u"a state read again in words: \""_qs + part + u"\" in "_qs + where);
                    return;
                }
            }
        }
    }

    // An element inside another says nothing the other already said: not its name (the window's
    // title included) and not its description.
    void checkNesting(const ReadElement &element, const QList<const ReadElement *> &around)
    {
        const QString where = readingRuleLabel(element);
        const QString name = element.name.simplified();
        if (!element.isText) {
            for (const ReadElement *outer : around) {
                // A control, a text area or a menu in a window may bear the name the window bears.
                if (outer == around.first() && !element.isContainer)
                    continue;
                const NameRepeat repeat = readingRuleNameRepeat(name, outer->name.simplified());
                if (repeat == NameRepeat::same) {
                    found.append(u"two nested elements with one name: "_qs + where + u" inside "_qs +
                                 readingRuleLabel(*outer));
                    break;
                }
                if (repeat == NameRepeat::partly) {
                    found.append(u"an element that repeats the name of the element around it: "_qs + where +
                                 u" inside "_qs + readingRuleLabel(*outer));
                    break;
                }
            }
        }
        // An element inside another says again neither its description nor, inside an element read as
        // one text (a sample row with its path), a part of that description in its name.
        const QString description = element.description.simplified();
        for (qsizetype i = 1; i < around.size(); ++i) {
            const QString outer = around[i]->description.simplified();
            if (outer.isEmpty())
                continue;
            bool repeats = outer == description;
            for (const QString &part : readingRuleParts(outer, clauseMarks())) {
                if (around[i]->isText && !readingRuleIsIncidental(part) &&
                    readingRuleSaysAsWords(element.name, part))
                    repeats = true;
            }
            if (repeats) {
                found.append(u"a description that repeats the element around it: "_qs + where +
                             u" inside "_qs + readingRuleLabel(*around[i]));
                return;
            }
        }
    }

    // The elements one element holds, side by side.
    void checkSiblings(const ReadElement &parent)
    {
        const QList<ReadElement> &siblings = parent.children;
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            const ReadElement &one = siblings[i];
            const QString words =
                one.isHeading || readingRuleIsIncidental(one.shownWords()) ? QString() : one.shownWords();
            for (qsizetype j = 0; j < siblings.size(); ++j) {
                if (i == j)
                    continue;
                const ReadElement &other = siblings[j];
                const bool beside = std::abs(i - j) <= 3 &&
                                    (other.isControl || other.isText || !other.value.simplified().isEmpty());
                if (beside && !words.isEmpty() && !(other.isText && other.name.simplified() == words) &&
                    (readingRuleSaysAsWords(other.name, words) ||
                     readingRuleSaysAsWords(other.description, words))) {
                    found.append(u"a text that repeats an element beside it: \""_qs + words.left(80) +
                                 u"\" ("_qs + readingRuleLabel(one) + u") beside "_qs +
                                 readingRuleLabel(other));
                    break;
                }
                const QString told = one.description.simplified();
                if (one.isText && other.isControl && !told.isEmpty() &&
                    readingRuleParts(other.description, clauseMarks()).contains(told)) {
                    found.append(u"a description that repeats a text beside it: "_qs +
                                 readingRuleLabel(other) + u" beside "_qs + readingRuleLabel(one));
                    break;
                }
                // A heading may name what it heads (a list, a text area).
                if (j > i && !(one.isControl && other.isControl) && !one.isHeading && !other.isHeading &&
                    !one.name.simplified().isEmpty() && one.name.simplified() == other.name.simplified() &&
                    one.description.simplified() == other.description.simplified()) {
                    found.append(u"siblings with one name that no description tells apart: "_qs +
                                 readingRuleLabel(one));
                    break;
                }
            }
        }
    }

    static bool expandsWithin(const ReadElement &element)
    {
        if (element.expandable)
            return true;
        for (const ReadElement &child : element.children) {
            if (expandsWithin(child))
                return true;
        }
        return false;
    }

    static void rowsOf(const ReadElement &element, QList<const ReadElement *> &rows)
    {
        for (const ReadElement &child : element.children) {
            if (child.isRow)
                rows.append(&child);
            else if (!child.isList && !child.isTree)
                rowsOf(child, rows);
        }
    }

    void checkTree(const ReadElement &element)
    {
        const QString where = readingRuleLabel(element);
        if (element.isList && !element.isTree) {
            QList<const ReadElement *> rows;
            rowsOf(element, rows);
            for (const ReadElement *row : std::as_const(rows)) {
                if (expandsWithin(*row)) {
                    found.append(u"a list whose rows expand and collapse that does not read as a tree: "_qs +
                                 where);
                    break;
                }
            }
        }
        if (!element.isTreeItem)
            return;
        if (!ReadingRules::saysLevel(element.name) && !ReadingRules::saysLevel(element.description))
            found.append(u"a tree item that does not read its level: "_qs + where);
        if (expandsWithin(element) && (!element.expandable || element.expanded == element.collapsed))
            found.append(u"a tree item that does not read as expanded or collapsed: "_qs + where);
    }
};

} // namespace

QString ReadElement::shownWords() const
{
    if (isText)
        return name.simplified();
    return isControl ? QString() : value.simplified();
}

QStringList ReadingRules::problems(const ReadElement &window)
{
    ReadingRuleWalk walk;
    walk.visit(window, {});
    return walk.found;
}

bool ReadingRules::readsAgain(const QString &reading, const QString &words)
{
    const QString heard = reading.simplified();
    const QString sought = words.simplified();
    if (sought.isEmpty())
        return false;
    // Two characters belong to one word when both are letters or digits and neither is a Chinese or
    // Japanese character, which a reader takes one by one.
    const auto inWord = [](QChar c) {
        return c.isLetterOrNumber() && c.script() != QChar::Script_Han && c.script() != QChar::Script_Hiragana &&
               c.script() != QChar::Script_Katakana;
    };
    const auto oneWord = [&](QChar a, QChar b) { return inWord(a) && inWord(b); };
    for (qsizetype at = heard.indexOf(sought); at >= 0; at = heard.indexOf(sought, at + 1)) {
        const qsizetype end = at + sought.size();
        if ((at == 0 || !oneWord(heard.at(at - 1), sought.front())) &&
            (end == heard.size() || !oneWord(sought.back(), heard.at(end))))
            return true;
    }
    return false;
}

bool ReadingRules::saysLevel(const QString &text)
{
    return levelIn(text) >= 0;
}

int ReadingRules::levelIn(const QString &text)
{
    static const QRegularExpression level(QStringLiteral("第 ?(\\d+) ?层"));
    const QRegularExpressionMatch match = level.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
