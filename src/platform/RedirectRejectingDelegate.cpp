/*
 * Turns the redirect's location into an absolute address for the callback, then refuses; without a
 * callback it refuses silently.
 */
#include "RedirectRejectingDelegate.h"

bool RedirectRejectingDelegate::willPerformRedirection(const QUrl &responseUrl, const QUrl &requestUrl,
                                                       const QString &location) const
{
    if (!m_onRedirect)
        return false;
    const QUrl base = responseUrl.isEmpty() ? requestUrl : responseUrl;
    const QString unknown = QStringLiteral("(unknown)");
    const QString original = base.isEmpty() ? unknown : base.toString();
    // A relative location takes its missing parts from the base; an absolute one replaces it.
    const QUrl target = location.isEmpty() ? QUrl() : base.resolved(QUrl(location));
    m_onRedirect(original, target.isValid() && !target.isEmpty() ? target.toString() : unknown);
    return false;
}
