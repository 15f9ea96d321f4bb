#pragma once

#include "StoredWords.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// One reason an application's footprint (or a recheck) may be incomplete: a scope that was not
// fully covered, or the policy skips and completeness problems one scope recorded. `issueCount`
// counts the issues behind the gap; `samplePaths` are the paths of the sampled issues that have
// one, in issue order. Plain value, any thread.
struct AppFootprintCoverageGap
{
    enum class Kind
    {
        inaccessibleScope,
        partialScope,
        skippedScope,
        cancelledScope,
        completenessIssue,
        policySkip,
    };

    QString scopeID;
    QString rootPath;
    Kind kind = Kind::partialScope;
    qint64 issueCount = 0;
    QStringList samplePaths;

    bool operator==(const AppFootprintCoverageGap &) const = default;
};

template <> struct StoredWords<AppFootprintCoverageGap::Kind>
{
    using Kind = AppFootprintCoverageGap::Kind;
    static constexpr StoredWord<Kind> table[]{
        {Kind::inaccessibleScope, u"inaccessibleScope"}, {Kind::partialScope, u"partialScope"},
        {Kind::skippedScope, u"skippedScope"},           {Kind::cancelledScope, u"cancelledScope"},
        {Kind::completenessIssue, u"completenessIssue"}, {Kind::policySkip, u"policySkip"},
    };
};
