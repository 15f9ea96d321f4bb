#pragma once

#include "CleanupFileCandidate.h"
#include "Clock.h"
#include "IgnoreRule.h"

#include <QString>

#include <optional>

// What the user asked to ignore from the review sheet, before confirming: the highlighted candidate
// and the exact scope of the rule. The confirmation dialog shows its three texts; confirming turns
// it into the rule given to the ignore list. Plain value; the texts are translated for the current
// locale.
struct CleanupIgnoreRequest
{
    enum class Scope
    {
        // Only this cleanup candidate: its location and its full path together.
        candidate,
        // This exact path, wherever it is found.
        path,
    };

    CleanupFileCandidate candidate;
    Scope scope = Scope::candidate;

    // "candidate" or "path", as the screens name the scopes; anything else gives nothing.
    static std::optional<Scope> scopeFromName(const QString &name);

    QString title() const;
    QString actionTitle() const;
    QString message() const;
    IgnoreRule rule(const Clock &clock = systemClock()) const;

    bool operator==(const CleanupIgnoreRequest &) const = default;
};
