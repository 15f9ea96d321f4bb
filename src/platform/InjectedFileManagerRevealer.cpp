#include "InjectedFileManagerRevealer.h"

void InjectedFileManagerRevealer::reveal(const QString &filePath)
{
    m_revealedPaths.append(filePath);
}
