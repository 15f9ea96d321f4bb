#include "AccessibilityCrawlRules.h"

#include "AccessibilityBusRules.h"

namespace {

bool crawlRuleIsText(const BusElement &element)
{
    return element.role == u"label" || element.role == u"static" || element.role == u"heading";
}

// A row of a list or of a tree (Qt's bridge hands a tree's item to the bus as a table cell).
bool crawlRuleIsRow(const BusElement &element)
{
    return element.role == u"list item" || element.role == u"tree item" || element.role == u"table cell";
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
        // A row with no name of its own is read by its texts, each in turn.
        if (crawlRuleIsRow(element) && !element.name.simplified().isEmpty())
            saysItsTexts(element, around, u"a row that does not say a text shown in it:"_qs);
        else if (AccessibilityBusRules::isControl(element) && !crawlRuleIsRow(element))
            saysItsTexts(element, around, u"does not say its visible label"_qs);
        around.append(&element);
        for (const BusElement &child : element.children) {
            if (shown.contains(&child))
                visit(child, around);
        }
    }

    // The texts shown inside an element, outside the controls in it.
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
        if (inView.contains(&child))
            walk.visit(child, {&window});
    }
    for (const QString &line : std::as_const(walk.found)) {
        if (!found.contains(line))
            found.append(line);
    }
    return found;
}
