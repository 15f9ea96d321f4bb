/*
 * Turns evidence cards into the maps a QML view reads. The basis takes two paths from the same
 * split at "**": escaped markup for the screen, and plain text for the spoken value. toVariantMap
 * gathers both with the labelled lines, and toVariantList keeps the order of the cards.
 */
#include "SystemHealthEvidenceCardTexts.h"

#include "DisplayDate.h"

#include <QCoreApplication>

namespace SystemHealthEvidenceCardTexts {

namespace {

QString evidenceCardText(const char *text)
{
    return QCoreApplication::translate("SystemHealthEvidenceCardTexts", text);
}

const QString evidenceCardStrongMark = QStringLiteral("**");

} // namespace

QString basisMarkup(const QString &basis)
{
    // Pieces between marks alternate plain and strong; an unpaired last mark is shown as written.
    const QStringList pieces = basis.split(evidenceCardStrongMark);
    QString markup;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Each piece is escaped before the tags are added, so "<" in a basis shows as a character
        // while the added <b> still works.
        const QString escaped = pieces[i].toHtmlEscaped();
        const bool strong = i % 2 == 1;
        // An odd index in last place means that no closing mark followed. "a **b** c" splits into
        // three pieces and b turns bold; "a **b" splits into two and keeps its asterisks.
        if (strong && i == pieces.size() - 1)
            markup += evidenceCardStrongMark + escaped;
        else if (strong)
            markup += QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
        else
            markup += escaped;
    }
    return markup;
}

QString plainBasis(const QString &basis)
{
    const QStringList pieces = basis.split(evidenceCardStrongMark);
    QString plain;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Uses the same rule for an unpaired mark as basisMarkup; change both together, or the
        // spoken text will differ from the one shown.
        if (i % 2 == 1 && i == pieces.size() - 1)
            plain += evidenceCardStrongMark;
        plain += pieces[i];
    }
    return plain;
}

// A sentence set into the spoken value, where the value's own marks end it.
QString accessibilityClause(QString sentence)
{
    // Removes every full stop at the end, not just one, since the sentence pattern adds its own
    // punctuation after the clause.
    while (sentence.endsWith(u'。'))
        sentence.chop(1);
    return sentence;
}

QString accessibilityValue(const HealthEvidenceCard &card)
{
    const HealthEvidence &evidence = card.evidence;
    const HealthRecommendation &recommendation = evidence.recommendation;
    // All eight values go into a single arg call, which replaces the markers in one pass. With
    // chained calls, a "%1" inside a measured value or a basis would be taken for a marker.
    return evidenceCardText("测量值 %1。判断依据 %2。持续时间 %3。更新时间 %4。推荐操作 %5；能解决 "
                            "%6；不能解决 %7；落点 %8")
        .arg(accessibilityClause(evidence.value), accessibilityClause(plainBasis(evidence.basis)),
             accessibilityClause(evidence.duration),
             DisplayDate::abbreviated(evidence.updatedAt, DisplayDate::TimeStyle::standard),
             accessibilityClause(recommendation.action), accessibilityClause(recommendation.canSolve),
             accessibilityClause(recommendation.cannotSolve),
             HealthToolTargets::title(recommendation.target));
}

QVariantMap toVariantMap(const HealthEvidenceCard &card)
{
    const HealthEvidence &evidence = card.evidence;
    const HealthRecommendation &recommendation = evidence.recommendation;
    // The keys are the contract with the view, so renaming one here needs the same change there.
    // The value and the duration are passed unescaped; only the basis is markup.
    return {
        {QStringLiteral("id"), card.id},
        {QStringLiteral("category"), card.category},
        {QStringLiteral("symbol"), card.symbol},
        {QStringLiteral("value"), evidence.value},
        {QStringLiteral("basisMarkup"), basisMarkup(evidence.basis)},
        {QStringLiteral("duration"), evidence.duration},
        {QStringLiteral("updatedTime"),
         DisplayDate::timeOfDay(evidence.updatedAt, DisplayDate::TimeStyle::standard)},
        {QStringLiteral("actionLine"), evidenceCardText("推荐操作：%1").arg(recommendation.action)},
        {QStringLiteral("canSolveLine"), evidenceCardText("能解决：%1").arg(recommendation.canSolve)},
        {QStringLiteral("cannotSolveLine"), evidenceCardText("不能解决：%1").arg(recommendation.cannotSolve)},
        {QStringLiteral("targetLine"),
         evidenceCardText("落点：%1").arg(HealthToolTargets::title(recommendation.target))},
        {QStringLiteral("accessibleName"), evidenceCardText("%1证据卡").arg(card.category)},
        {QStringLiteral("accessibleValue"), accessibilityValue(card)},
    };
}

QVariantList toVariantList(const QList<HealthEvidenceCard> &cards)
{
    QVariantList list;
    list.reserve(cards.size());
    for (const HealthEvidenceCard &card : cards)
        list.append(toVariantMap(card));
    return list;
}

} // namespace SystemHealthEvidenceCardTexts
