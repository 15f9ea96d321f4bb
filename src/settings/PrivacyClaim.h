#pragma once

#include <QString>

// One statement of the privacy page: the claim, the fact that makes it checkable and how the user
// checks that fact. `id` is stable and not translated; it identifies the claim in lists. A value.
struct PrivacyClaim
{
    QString id;
    QString claim;
    QString verifiableFact;
    QString howToVerify;

    friend bool operator==(const PrivacyClaim &, const PrivacyClaim &) = default;
};
