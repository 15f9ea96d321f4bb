/*
 * Turns ignore rules into display rows and composes the card's messages. groups() takes the rules
 * already sorted into groups and passes each through row(), using the same locale for dates and
 * counts. Nothing is stored between calls, so the result depends on the arguments, the current
 * translations and the helpers used.
 */
#include "IgnoreListSectionText.h"

#include "DisplayDate.h"
#include "IgnoreRuleGroup.h"
#include "UuidText.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("IgnoreListSettingsSection", text);
}

QString symbolOf(IgnoreRuleGroup group)
{
    switch (group) {
    case IgnoreRuleGroup::candidate:
        return QStringLiteral("doc.badge.ellipsis");
    case IgnoreRuleGroup::fixedPath:
        return QStringLiteral("folder.badge.minus");
    case IgnoreRuleGroup::application:
        return QStringLiteral("app.badge");
    }
    // Only a value that is no enumerator gets here; it shares the application symbol.
    return QStringLiteral("app.badge");
}

} // namespace

namespace IgnoreListSectionText {

Row row(const IgnoreRule &rule, const QLocale &locale)
{
    const QString typeTitle = rule.kind.typeTitle();
    // The designated initialisers have to keep the order in which Row declares its fields. Both
    // two-part texts fill their markers in one arg() call, so a rule named "a%2" keeps its name in
    // the withdraw label instead of having the type title put into it.
    return {
        .id = UuidText::of(rule.id),
        .displayName = rule.displayName,
        .typeTitle = typeTitle,
        .exactMatchDescription = rule.kind.exactMatchDescription(),
        .symbol = symbolOf(rule.kind.group()),
        .createdLine =
            tr("创建于 %1 · schema %2")
                .arg(DisplayDate::abbreviated(rule.createdAt, DisplayDate::TimeStyle::shortened, locale),
                     QString::number(rule.schemaVersion)),
        .withdrawLabel = tr("撤销忽略规则：%1，%2").arg(rule.displayName, typeTitle),
    };
}

QList<Group> groups(const QList<IgnoreRule> &rules, const QLocale &locale)
{
    QList<Group> result;
    for (const auto &[group, members] : IgnoreRuleGroups::grouped(rules)) {
        QList<Row> rows;
        for (const IgnoreRule &rule : members)
            rows.append(row(rule, locale));
        // A braced list is evaluated from left to right, so the count is taken while the rows are
        // still there; moving them out ahead of it could make the count read 0.
        result.append({storedForm(group), IgnoreRuleGroups::title(group), locale.toString(rows.size()),
                       std::move(rows)});
    }
    return result;
}

QString clearConfirmationMessage(qsizetype ruleCount, const QLocale &locale)
{
    return tr("将撤销 %1 "
              "条规则。项目可在当前或下次扫描结果中重新显示，但保持默认未勾选。此操作不会触发扫描、清理、卸载"
              "或废纸篓移动。")
        .arg(locale.toString(qint64(ruleCount)));
}

QString loadingMessage(const QString &shownFolder)
{
    return tr("正在从数据目录（%1）加载忽略规则…").arg(shownFolder);
}

QString saveAlertMessage(const std::optional<QString> &persistenceError)
{
    // An empty text is treated like a missing one, so the alert never appears without a sentence.
    if (!persistenceError || persistenceError->isEmpty())
        return tr("当前规则未改变，请稍后重试。");
    return *persistenceError;
}

} // namespace IgnoreListSectionText
