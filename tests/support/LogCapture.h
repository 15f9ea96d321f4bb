#pragma once

#include <QByteArray>
#include <QStringList>

// Records the messages one logging category writes while it lives, for tests that check what goes to
// the log (and what does not reach the screen). One at a time; the handler found before is called on.
class LogCapture
{
public:
    explicit LogCapture(QByteArray category);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &messages() const { return m_messages; }
    // Whether any message holds `text`.
    bool contains(const QString &text) const;

private:
    QByteArray m_category;
    QStringList m_messages;
};
