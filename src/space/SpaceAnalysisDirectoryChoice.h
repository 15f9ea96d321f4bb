#pragma once

#include <QList>
#include <QUrl>

#include <optional>

// The answer to one request for directories: the folder URLs the user confirmed, in the chooser's
// order (possibly none), or that the user closed the chooser without confirming. Plain value.
class SpaceAnalysisDirectoryChoice
{
public:
    static SpaceAnalysisDirectoryChoice chosen(QList<QUrl> urls)
    {
        SpaceAnalysisDirectoryChoice choice;
        choice.m_urls = std::move(urls);
        return choice;
    }
    static SpaceAnalysisDirectoryChoice cancelled() { return {}; }

    bool isCancelled() const { return !m_urls.has_value(); }
    // Empty when cancelled.
    QList<QUrl> urls() const { return m_urls.value_or(QList<QUrl>{}); }

    bool operator==(const SpaceAnalysisDirectoryChoice &) const = default;

private:
    std::optional<QList<QUrl>> m_urls;
};
