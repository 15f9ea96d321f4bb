#pragma once

#include "NotificationAuthorizationCenter.h"

#include <QList>

// A notification centre a test sets up: the status it reports, what a request turns it into, whether
// posts are accepted; it counts the questions and keeps the posted requests. Confined to one thread.
class InjectedNotificationAuthorizationCenter final : public NotificationAuthorizationCenter
{
public:
    explicit InjectedNotificationAuthorizationCenter(
        NotificationAuthorizationStatus status = NotificationAuthorizationStatus::authorized)
        : m_status(status)
    {
    }

    QCoro::Task<NotificationAuthorizationStatus> authorizationStatus() override
    {
        ++m_statusQuestions;
        co_return m_status;
    }

    QCoro::Task<NotificationAuthorizationStatus> requestAuthorization() override
    {
        ++m_requests;
        if (m_statusAfterRequest)
            m_status = *m_statusAfterRequest;
        co_return m_status;
    }

    QCoro::Task<bool> add(UserNotificationRequest request) override
    {
        m_posted.append(std::move(request));
        co_return m_acceptsPosts;
    }

    void setStatus(NotificationAuthorizationStatus status) { m_status = status; }
    void setStatusAfterRequest(NotificationAuthorizationStatus status) { m_statusAfterRequest = status; }
    void setAcceptsPosts(bool accepts) { m_acceptsPosts = accepts; }

    int statusQuestions() const { return m_statusQuestions; }
    int requests() const { return m_requests; }
    const QList<UserNotificationRequest> &posted() const { return m_posted; }

private:
    NotificationAuthorizationStatus m_status;
    std::optional<NotificationAuthorizationStatus> m_statusAfterRequest;
    bool m_acceptsPosts = true;
    int m_statusQuestions = 0;
    int m_requests = 0;
    QList<UserNotificationRequest> m_posted;
};
