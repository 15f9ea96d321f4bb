#include "AccessibilityCrawlRules.h"

#include "AccessibilityBusRules.h"

#include <QRegularExpression>

namespace {

bool crawlRuleIsText(const BusElement &element)
{
    return element.role == u"label" || element.role == u"static" || element.role == u"heading";
}

bool crawlRuleIsRow(const BusElement &element)
{
    return element.role == u"list item" || element.role == u"tree item";
}

QString crawlRuleLabel(const BusElement &element)
{
    return element.role + u" \"" + element.name.simplified().left(80) + u'"';
}

// The element with the named elements around it, outermost first.
QString crawlRuleWhere(const QList<const BusElement *> &around, const BusElement &element)
{
    QStringList parts;
    for (const BusElement *outer : around) {
        if (!outer->name.isEmpty())
            parts.append(crawlRuleLabel(*outer));
    }
    parts.append(crawlRuleLabel(element));
    return parts.join(u" > ");
}

// The parts of a text a reader pauses between that hold words: two letters at least, not a number
// or a time alone.
QStringList crawlRuleClauses(const QString &text)
{
    static const QRegularExpression stops(QStringLiteral("[，,。；;：、\\n]"));
    static const QRegularExpression noWord(QStringLiteral("[\\d\\s\\p{P}\\p{S}]"));
    QStringList clauses;
    for (const QString &part : text.split(stops)) {
        const QString clause = part.simplified();
        if (QString(clause).remove(noWord).size() >= 2)
            clauses.append(clause);
    }
    return clauses;
}

// Whether `longer` is `shorter` with more words before or after it, set off by a space or a mark.
bool crawlRuleSaysAgain(const QString &longer, const QString &shorter)
{
    if (shorter.size() < 2 || longer.size() <= shorter.size())
        return false;
    const auto setOff = [](QChar c) { return c.isSpace() || c.isPunct() || c.isSymbol(); };
    return (longer.startsWith(shorter) && setOff(longer.at(shorter.size()))) ||
           (longer.endsWith(shorter) && setOff(longer.at(longer.size() - shorter.size() - 1)));
}

// Whether the element shows levels it can open and close: its rows open and close, or hold a control
// that does.
bool crawlRuleOpensRows(const BusElement &list, const QSet<const BusElement *> &shown)
{
    for (const BusElement &row : list.children) {
        if (!shown.contains(&row))
            continue;
        if (row.has("expandable"))
            return true;
        for (const BusElement &inside : row.children) {
            if (shown.contains(&inside) && inside.has("expandable") && AccessibilityBusRules::isControl(inside))
                return true;
        }
    }
    return false;
}

struct CrawlRuleWalk
{
    const QSet<const BusElement *> &shown;
    QStringList found;

    void add(const QList<const BusElement *> &around, const BusElement &element, const QString &what)
    {
        const QString line = crawlRuleWhere(around, element) + u": "_qs + what;
        if (!found.contains(line))
            found.append(line);
    }

    void visit(const BusElement &element, QList<const BusElement *> around)
    {
        sameWordsTwice(element, around);
        saysWhatIsAround(element, around);
        if (crawlRuleIsRow(element) && !element.name.simplified().isEmpty())
            saysItsTexts(element, around, u"a row that does not say a text shown in it:"_qs);
        else if (AccessibilityBusRules::isControl(element) && !crawlRuleIsRow(element))
            saysItsTexts(element, around, u"does not say its visible label"_qs);
        if (element.role == u"tree" || element.role == u"tree table" || element.role == u"list")
            levels(element, around);
        around.append(&element);
        besideEachOther(element, around);
        for (const BusElement &child : element.children) {
            if (shown.contains(&child))
                visit(child, around);
        }
    }

    // An element says again the name of an element around it, or says in words the state a screen
    // reader already reads out (a tab's "已选择").
    void saysWhatIsAround(const BusElement &element, const QList<const BusElement *> &around)
    {
        const QStringList clauses = crawlRuleClauses(element.name + u'\n' + element.description);
        // The window, first around every element, is where the reader is.
        for (const BusElement *outer : around.mid(1)) {
            const QString outerName = outer->name.simplified();
            if (outerName.isEmpty() || element.name.simplified() == outerName)
                continue;
            if (clauses.contains(outerName)) {
                add(around, element, u"repeats the name of "_qs + crawlRuleLabel(*outer) + u" around it");
                return;
            }
        }
        static const QStringList selectionWords = {u"已选择"_qs, u"未选择"_qs, u"已选中"_qs, u"未选中"_qs};
        if (element.has("selectable") || element.has("selected") || element.role == u"page tab") {
            for (const QString &word : selectionWords) {
                if (clauses.contains(word))
                    add(around, element, u"says \""_qs + word + u"\" in words, which its selected state already says");
            }
        }
    }

    void sameWordsTwice(const BusElement &element, const QList<const BusElement *> &around)
    {
        const QStringList clauses = crawlRuleClauses(element.name + u'\n' + element.description);
        for (qsizetype i = 0; i < clauses.size(); ++i) {
            if (clauses.indexOf(clauses.at(i), i + 1) > i) {
                add(around, element, u"reads the same words twice: \""_qs + clauses.at(i) + u'"');
                return;
            }
        }
    }

    // Elements side by side: a text says what a text beside it says, or two read one name or one
    // description with nothing else to tell them apart.
    void besideEachOther(const BusElement &parent, const QList<const BusElement *> &around)
    {
        QList<const BusElement *> beside;
        for (const BusElement &child : parent.children) {
            if (shown.contains(&child))
                beside.append(&child);
        }
        for (qsizetype i = 0; i < beside.size(); ++i) {
            const BusElement &one = *beside.at(i);
            const QString oneName = one.name.simplified();
            const QString oneDescription = one.description.simplified();
            for (qsizetype j = i + 1; j < beside.size(); ++j) {
                const BusElement &other = *beside.at(j);
                const QString otherName = other.name.simplified();
                const QString otherDescription = other.description.simplified();
                if (!oneName.isEmpty() && oneName == otherName && oneDescription == otherDescription) {
                    add(around, other, u"reads the same name as "_qs + crawlRuleLabel(one) +
                                           u" beside it, and no description tells them apart");
                } else if (!oneDescription.isEmpty() && oneDescription == otherDescription &&
                           crawlRuleIsText(one) != crawlRuleIsText(other)) {
                    // A text and a control beside it that say one thing: a reader hears it twice.
                    add(around, other, u"reads the same description as "_qs + crawlRuleLabel(one) +
                                           u" beside it: \""_qs + oneDescription.left(80) + u'"');
                } else if (crawlRuleIsText(one) && crawlRuleIsText(other) &&
                           (crawlRuleSaysAgain(oneName, otherName) || crawlRuleSaysAgain(otherName, oneName))) {
                    add(around, other, u"a text that repeats the words of "_qs + crawlRuleLabel(one) + u" beside it");
                }
            }
        }
    }

    // The texts a row shows, outside the controls in it.
    void textsIn(const BusElement &element, QStringList &texts) const
    {
        for (const BusElement &child : element.children) {
            if (!shown.contains(&child) || AccessibilityBusRules::isControl(child))
                continue;
            if (crawlRuleIsText(child) && !child.name.simplified().isEmpty())
                texts.append(child.name.simplified());
            textsIn(child, texts);
        }
    }

    // A row says every text shown in it, a control its visible label: in its name or description.
    void saysItsTexts(const BusElement &element, const QList<const BusElement *> &around, const QString &what)
    {
        const QString said = element.name.simplified() + u' ' + element.description.simplified();
        QStringList texts;
        textsIn(element, texts);
        for (const QString &text : std::as_const(texts)) {
            if (!said.contains(text))
                add(around, element, what + u" \""_qs + text.left(80) + u'"');
        }
    }

    void levels(const BusElement &list, const QList<const BusElement *> &around)
    {
        const bool tree = list.role != u"list";
        if (!tree && crawlRuleOpensRows(list, shown)) {
            add(around, list, u"a list whose rows open and close, read as a flat list: no levels, no open or "
                              u"closed rows"_qs);
            return;
        }
        if (!tree)
            return;
        for (const BusElement &row : list.children) {
            if (!shown.contains(&row) || !crawlRuleIsRow(row))
                continue;
            if (!row.attributes.contains(u"level"_qs))
                add(around, row, u"a row of a tree that does not say its level"_qs);
            if (row.has("expandable") && !row.has("expanded") && !row.has("collapsed"))
                add(around, row, u"a row of a tree that does not say whether it is open"_qs);
        }
    }
};

void crawlRuleShown(const BusElement &element, QSet<const BusElement *> &shown)
{
    for (const BusElement &child : element.children) {
        if (child.extents.isEmpty())
            continue;
        shown.insert(&child);
        crawlRuleShown(child, shown);
    }
}

} // namespace

QSet<const BusElement *> AccessibilityCrawlRules::shown(const BusElement &window)
{
    QSet<const BusElement *> found{&window};
    crawlRuleShown(window, found);
    return found;
}

QStringList AccessibilityCrawlRules::problems(const BusElement &window)
{
    const QSet<const BusElement *> inView = shown(window);
    QStringList found = AccessibilityBusRules::problems(window, inView);
    CrawlRuleWalk walk{inView, {}};
    for (const BusElement &child : window.children) {
        if (!inView.contains(&child))
            continue;
        if ((child.role == u"dialog" || child.role == u"alert") && !child.name.isEmpty() &&
            child.name.simplified() == window.name.simplified())
            walk.add({&window}, child, u"reads the same name as the window it is in"_qs);
        walk.visit(child, {&window});
    }
    walk.besideEachOther(window, {&window});
    for (const QString &line : std::as_const(walk.found)) {
        if (!found.contains(line))
            found.append(line);
    }
    return found;
}
