#pragma once

#include "FileManagerRevealing.h"

#include <QStringList>

#include <optional>

// A FileManagerRevealing for tests: records every path it was asked to show and, when given a
// failure description, reports every request as failed with it at once. Confined to the thread that
// uses it.
class InjectedFileManagerRevealer final : public FileManagerRevealing
{
public:
    void reveal(const QString &filePath, FailureHandler onFailure) override;

    void setFailure(std::optional<QString> description) { m_failure = std::move(description); }
    const QStringList &revealedPaths() const { return m_revealedPaths; }

private:
    QStringList m_revealedPaths;
    std::optional<QString> m_failure;
};
