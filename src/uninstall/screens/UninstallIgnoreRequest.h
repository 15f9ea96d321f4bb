#pragma once

#include "AppResidueCandidate.h"
#include "Clock.h"
#include "IgnoreRule.h"
#include "InstalledApplication.h"

#include <QString>

#include <variant>

// One exact ignore rule the user asked for from the application detail pane, awaiting confirmation:
// the application itself, one leftover candidate, or one leftover's exact path. Says in words what
// the rule will and will not match, and makes the rule once confirmed. Plain value, any thread; the
// texts are translated for the current locale.
class UninstallIgnoreRequest
{
public:
    enum class Kind
    {
        application,
        residueCandidate,
        fixedPath
    };

    static UninstallIgnoreRequest application(InstalledApplication application);
    static UninstallIgnoreRequest residueCandidate(AppResidueCandidate residue);
    static UninstallIgnoreRequest fixedPath(AppResidueCandidate residue);

    // Present and accepted by the bundle-identifier rule: an application rule then matches the
    // identifier, otherwise only the exact application path.
    static bool hasUsableBundleIdentifier(const InstalledApplication &application);

    Kind kind() const { return m_kind; }
    QString title() const;
    QString actionTitle() const;
    QString message() const;
    IgnoreRule rule(const Clock &clock = systemClock()) const;

    bool operator==(const UninstallIgnoreRequest &) const = default;

private:
    UninstallIgnoreRequest(Kind kind, std::variant<InstalledApplication, AppResidueCandidate> item)
        : m_kind(kind), m_item(std::move(item))
    {
    }
    const InstalledApplication &applicationItem() const { return std::get<InstalledApplication>(m_item); }
    const AppResidueCandidate &residueItem() const { return std::get<AppResidueCandidate>(m_item); }

    Kind m_kind;
    std::variant<InstalledApplication, AppResidueCandidate> m_item;
};
