#pragma once

#include "Clock.h"

#include <memory>

// A clock that stands still until the test moves it. Copies of clock() follow advance().
class FixedClock
{
public:
    explicit FixedClock(QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(9, 30, 0), Qt::UTC))
        : m_now(std::make_shared<QDateTime>(std::move(now)))
    {
    }

    QDateTime now() const { return *m_now; }
    void set(const QDateTime &now) { *m_now = now; }
    void advance(qint64 milliseconds) { *m_now = m_now->addMSecs(milliseconds); }
    Clock clock() const
    {
        return [now = m_now] { return *now; };
    }

private:
    std::shared_ptr<QDateTime> m_now;
};
