/*
 * Stores and reads the completion record; both keys must agree before the guide counts as
 * finished.
 */
#include "UserDefaultsOnboardingCompletionStore.h"

UserDefaultsOnboardingCompletionStore::UserDefaultsOnboardingCompletionStore(
    std::shared_ptr<KeyValueStore> defaults)
    : m_defaults(std::move(defaults))
{
}

bool UserDefaultsOnboardingCompletionStore::isCompleted() const
{
    // A value that is not a whole number reads as version 0.
    if (m_defaults->integerValue(QString::fromLatin1(markerVersionKey)).value_or(0) < 1)
        return false;
    return m_defaults->boolValue(QString::fromLatin1(completedKey));
}

void UserDefaultsOnboardingCompletionStore::markCompleted()
{
    // The flag is written before the version, so a first record interrupted between the two writes
    // still lacks its version and reads as not completed.
    m_defaults->set(QString::fromLatin1(completedKey), true);
    m_defaults->set(QString::fromLatin1(markerVersionKey), 1);
}
