#pragma once

#include "CodeSignatureReading.h"

#include <QHash>

#include <optional>

// Gives the answers it was handed: per bundle path, else the fallback. Immutable after
// construction; any thread.
class InjectedCodeSignatureReader final : public CodeSignatureReading
{
public:
    explicit InjectedCodeSignatureReader(std::optional<StaticCodeAnswers> fallback,
                                         QHash<QString, std::optional<StaticCodeAnswers>> byPath = {});

    std::optional<StaticCodeAnswers> read(const QString &bundlePath) const override;

private:
    std::optional<StaticCodeAnswers> m_fallback;
    QHash<QString, std::optional<StaticCodeAnswers>> m_byPath;
};
