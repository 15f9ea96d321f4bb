#pragma once

#include "IgnoreRule.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// What the settings page's ignore-list card shows of the rules: one group per kind of rule that
// has any (candidates, fixed paths, applications, in that order), each with its title, its count in
// the locale's integer format with digit grouping and its rows in the list's own order (newest
// first); each row with the symbol of its kind, its creation line and the spoken label of its
// withdraw button. Pure; any thread.
namespace IgnoreListSectionText {

struct Row
{
    QString id;
    QString displayName;
    QString typeTitle;
    QString exactMatchDescription;
    QString symbol;
    // "创建于 <abbreviated date and shortened time> · schema <version>", the version without grouping.
    QString createdLine;
    // "撤销忽略规则：<name>，<type title>".
    QString withdrawLabel;

    bool operator==(const Row &) const = default;
};

struct Group
{
    // The group's stored word: "candidate", "fixedPath" or "application".
    QString group;
    QString title;
    QString countText;
    QList<Row> rows;

    bool operator==(const Group &) const = default;
};

// Groups without rules are left out.
QList<Group> groups(const QList<IgnoreRule> &rules, const QLocale &locale = QLocale());
Row row(const IgnoreRule &rule, const QLocale &locale = QLocale());
// The clear-all confirmation's message for the number of rules in the list.
QString clearConfirmationMessage(qsizetype ruleCount, const QLocale &locale = QLocale());
// The loading line, naming the folder the rules are read from as the interface shows paths.
QString loadingMessage(const QString &shownFolder);
// The save alert's message: the list's error text, or a neutral sentence when it has none (or an
// empty one).
QString saveAlertMessage(const std::optional<QString> &persistenceError);

} // namespace IgnoreListSectionText
