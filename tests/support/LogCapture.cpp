/*
 * Hooks Qt's global message handler for the lifetime of a `LogCapture` object. A handler is a
 * plain function without user data, so the active object's category and list are reached through
 * file-level variables.
 */
#include "LogCapture.h"

#include <QtGlobal>

#include <algorithm>

namespace {

LogCapture *activeLogCapture = nullptr;
QByteArray activeLogCategory;
QStringList *activeLogMessages = nullptr;
QtMessageHandler logCapturePrevious = nullptr;

void captureLogMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message's category may be null, so it is checked before the names are compared by content.
    if (activeLogMessages && context.category && activeLogCategory == context.category)
        activeLogMessages->append(message);
    if (logCapturePrevious)
        logCapturePrevious(type, context, message);
}

} // namespace

LogCapture::LogCapture(QByteArray category) : m_category(std::move(category))
{
    Q_ASSERT(!activeLogCapture);
    activeLogCapture = this;
    activeLogCategory = m_category;
    activeLogMessages = &m_messages;
    logCapturePrevious = qInstallMessageHandler(captureLogMessage);
}

LogCapture::~LogCapture()
{
    // Puts the earlier handler back before clearing the variables that `captureLogMessage` reads.
    qInstallMessageHandler(logCapturePrevious);
    activeLogCapture = nullptr;
    activeLogMessages = nullptr;
    logCapturePrevious = nullptr;
}

bool LogCapture::contains(const QString &text) const
{
    return std::any_of(m_messages.cbegin(), m_messages.cend(), [&](const QString &message) { return message.contains(text); });
}
