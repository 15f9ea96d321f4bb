/*
 * Answers from the per-path table first, then from the fallback.
 */
#include "InjectedCodeSignatureReader.h"

InjectedCodeSignatureReader::InjectedCodeSignatureReader(
    std::optional<StaticCodeAnswers> fallback, QHash<QString, std::optional<StaticCodeAnswers>> byPath)
    : m_fallback(std::move(fallback)), m_byPath(std::move(byPath))
{
}

std::optional<StaticCodeAnswers> InjectedCodeSignatureReader::read(const QString &bundlePath) const
{
    const auto found = m_byPath.constFind(bundlePath);
    // An entry holding nullopt counts as found, so it overrides the fallback.
    return found != m_byPath.cend() ? *found : m_fallback;
}
