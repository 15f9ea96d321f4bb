#pragma once

#include "AppResidueKind.h"
#include "CandidateRuleCode.h"
#include "StandardLocations.h"

#include <QList>
#include <QString>

// One of the nine exact places where an application's leftovers may lie: the Library folder of its
// kind (from StandardLocations) and the entry name made from the bundle identifier, inserted as it is
// (the identifier itself, "<identifier>.plist" in Preferences, "<identifier>.savedState" in Saved
// Application State). The residue scan, the last re-check before a leftover is moved and its allowed
// roots all read this one table. Plain value; pure functions, any thread.
struct ResidueSpecification
{
    AppResidueKind kind = AppResidueKind::cache;
    QString rootPath;
    QString relativePath;

    // The rule code that belongs to the kind; its stored form is also the place's scope id.
    CandidateRuleCode ruleCode() const;
    // The root path joined with the entry name.
    QString path() const;

    bool operator==(const ResidueSpecification &) const = default;

    // The Library folder that holds leftovers of `kind`.
    static QString rootFolder(AppResidueKind kind, const StandardLocations &locations);
    // The entry name of `kind` for the identifier.
    static QString entryName(AppResidueKind kind, const QString &bundleIdentifier);
    // The nine places in their fixed order (the order of AppResidueKind).
    static QList<ResidueSpecification> specifications(const StandardLocations &locations,
                                                      const QString &bundleIdentifier);
};
