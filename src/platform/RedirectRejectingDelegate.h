#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// The redirect decision of the updater's HTTP client: every redirect is reported to `onRedirect`
// and refused, so the transfer ends with the redirect response itself. Holds only its callback.
class RedirectRejectingDelegate
{
public:
    using Callback = std::function<void(const QString &original, const QString &target)>;

    explicit RedirectRejectingDelegate(Callback onRedirect) : m_onRedirect(std::move(onRedirect)) {}

    // A response at `responseUrl` (empty when unknown) to the request for `requestUrl` asks to go
    // to `location` (the header as sent; empty without one). Reports it and refuses: always false.
    bool willPerformRedirection(const QUrl &responseUrl, const QUrl &requestUrl, const QString &location) const;

private:
    Callback m_onRedirect;
};
