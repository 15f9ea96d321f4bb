/*
 * Turns three plain inputs from QML into the banner's texts. Each setter stores its value and
 * emits the one shared signal, after which the bindings read the texts again; these are computed
 * from the current inputs at each read and not cached.
 */
#include "IgnoreListStatusBannerPresenter.h"

void IgnoreListStatusBannerPresenter::setLoadState(const QString &loadState)
{
    // An unchanged value emits nothing, which spares the bindings a needless update.
    if (loadState == m_loadState)
        return;
    m_loadState = loadState;
    Q_EMIT changed();
}

void IgnoreListStatusBannerPresenter::setFailureMessage(const QString &message)
{
    if (message == m_failureMessage)
        return;
    m_failureMessage = message;
    Q_EMIT changed();
}

void IgnoreListStatusBannerPresenter::setIgnoredCount(qint64 count)
{
    if (count == m_ignoredCount)
        return;
    m_ignoredCount = count;
    Q_EMIT changed();
}

IgnoreListLoadState IgnoreListStatusBannerPresenter::state() const
{
    switch (fromStoredForm<IgnoreListLoadState::Phase>(m_loadState)
                .value_or(IgnoreListLoadState::Phase::loading)) {
    case IgnoreListLoadState::Phase::ready:
        return IgnoreListLoadState::ready();
    case IgnoreListLoadState::Phase::failed:
        // The message matters only in this phase, so the host may set the word and the message in
        // either order.
        return IgnoreListLoadState::failed(m_failureMessage);
    case IgnoreListLoadState::Phase::loading:
        break;
    }
    return IgnoreListLoadState::loading();
}

IgnoreListStatusBannerText IgnoreListStatusBannerPresenter::text() const
{
    return IgnoreListStatusBannerText::of(state(), m_ignoredCount);
}
