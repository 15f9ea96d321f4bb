#pragma once

#include "FileManagerRevealing.h"

#include <QStringList>

// A FileManagerRevealing for tests: records every path it was asked to show. Confined to the thread
// that uses it.
class InjectedFileManagerRevealer final : public FileManagerRevealing
{
public:
    void reveal(const QString &filePath) override;

    const QStringList &revealedPaths() const { return m_revealedPaths; }

private:
    QStringList m_revealedPaths;
};
