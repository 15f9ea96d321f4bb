#pragma once

#include "Clock.h"
#include "IgnoreRuleKind.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QtGlobal>

#include <optional>

struct AppResidueCandidate;
struct CleanupFileCandidate;
struct InstalledApplication;

// One wish of the user never to be offered an item again. The factories make a rule from a finding:
// a fresh id, the current layout version, the finding's path standardised in the kind and kept as
// the user saw it in `originalPath`. Removal works by `id`; the store lists rules newest first by
// `createdAt`. Equal when all six fields are equal (texts compared as Unicode text). Plain value,
// any thread.
struct IgnoreRule
{
    static constexpr qint64 currentSchemaVersion = 1;

    QUuid id;
    qint64 schemaVersion = currentSchemaVersion;
    IgnoreRuleKind kind;
    // Short name shown in lists; never empty in a valid rule.
    QString displayName;
    // The path as the user saw it, not standardised; absolute in a valid rule.
    QString originalPath;
    QDateTime createdAt;

    // The candidate's location and standardised path; named after the file.
    static IgnoreRule cleanupCandidate(const CleanupFileCandidate &candidate,
                                       const Clock &clock = systemClock());
    // The standardised path; named `displayName`, or after the path's last component when none is given.
    static IgnoreRule fixedPath(const QString &path, const std::optional<QString> &displayName = std::nullopt,
                                const Clock &clock = systemClock());
    // The bundle identifier when the application has one that passes the bundle-identifier rule,
    // otherwise the standardised application path; named after the application.
    static IgnoreRule application(const InstalledApplication &application,
                                  const Clock &clock = systemClock());
    // The leftover's bundle identifier, residue kind and standardised path; named
    // "<residue kind> · <last path component>".
    static IgnoreRule residueCandidate(const AppResidueCandidate &residue,
                                       const Clock &clock = systemClock());

    // Layout version 1, a name, an absolute original path and a valid kind.
    bool isStructurallyValid() const;

    friend bool operator==(const IgnoreRule &a, const IgnoreRule &b);
};
