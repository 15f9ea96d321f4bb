/*
 * Records each path, then reports any configured failure before reveal() returns.
 */
#include "InjectedFileManagerRevealer.h"

void InjectedFileManagerRevealer::reveal(const QString &filePath, FailureHandler onFailure)
{
    m_revealedPaths.append(filePath);
    if (m_failure && onFailure)
        onFailure(*m_failure);
}
