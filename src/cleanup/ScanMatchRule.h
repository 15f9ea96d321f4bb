#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Which regular files of a cleanup location become candidates: every regular file, or only those
// whose file-name extension, lower-cased, is in a set (members lower-case, without the dot). Plain
// value, any thread.
class ScanMatchRule
{
public:
    static ScanMatchRule allRegularFiles() { return ScanMatchRule(std::nullopt); }
    static ScanMatchRule fileExtensions(QSet<QString> extensions)
    {
        return ScanMatchRule(std::move(extensions));
    }

    bool isAllRegularFiles() const { return !m_extensions.has_value(); }
    // The set of an extension rule; empty for allRegularFiles.
    QSet<QString> extensions() const { return m_extensions.value_or(QSet<QString>()); }
    // The set in ascending order, as the scan policy records it.
    QStringList sortedExtensions() const;

    // Whether a regular file with this lower-cased extension (empty when it has none) matches.
    bool matches(const QString &lowerCasedExtension) const
    {
        return !m_extensions || m_extensions->contains(lowerCasedExtension);
    }

    bool operator==(const ScanMatchRule &) const = default;

private:
    explicit ScanMatchRule(std::optional<QSet<QString>> extensions) : m_extensions(std::move(extensions)) {}

    std::optional<QSet<QString>> m_extensions;
};
