/*
 * Keeps the health document in memory behind the same calls as the file version, with switches
 * that make reading, writing or setting aside fail on demand. Calls that touch this state take the
 * one mutex, so threads see each change whole.
 */
#include "InMemorySystemHealthDocumentAccess.h"

InMemorySystemHealthDocumentAccess::InMemorySystemHealthDocumentAccess(std::optional<QByteArray> document)
    : m_document(std::move(document))
{
}

std::expected<std::optional<QByteArray>, int> InMemorySystemHealthDocumentAccess::read()
{
    QMutexLocker lock(&m_mutex);
    // A set error hides the document even when one is held. A successful write() leaves it in
    // place; setAside() or setReadError(0) clears it.
    if (m_readError != 0)
        return std::unexpected(m_readError);
    return m_document;
}

bool InMemorySystemHealthDocumentAccess::write(const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    if (m_failsWrites)
        return false;
    m_document = bytes;
    ++m_writeCount;
    return true;
}

std::optional<QString> InMemorySystemHealthDocumentAccess::setAside()
{
    QMutexLocker lock(&m_mutex);
    if (m_failsSetAside)
        return std::nullopt;
    // The document moves out, so the next read finds none. With nothing held, an earlier set-aside
    // copy is replaced by nothing.
    m_setAside = std::exchange(m_document, std::nullopt);
    // The unreadable document is out of the way, so reading works again.
    m_readError = 0;
    return QStringLiteral("memory://system-health/trends.json.unreadable");
}

std::optional<QByteArray> InMemorySystemHealthDocumentAccess::setAsideDocument() const
{
    QMutexLocker lock(&m_mutex);
    return m_setAside;
}

void InMemorySystemHealthDocumentAccess::setFailsSetAside(bool fails)
{
    QMutexLocker lock(&m_mutex);
    m_failsSetAside = fails;
}

QString InMemorySystemHealthDocumentAccess::locationDescription() const
{
    return QStringLiteral("memory://system-health/trends.json");
}

std::optional<QByteArray> InMemorySystemHealthDocumentAccess::document() const
{
    QMutexLocker lock(&m_mutex);
    return m_document;
}

int InMemorySystemHealthDocumentAccess::writeCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_writeCount;
}

void InMemorySystemHealthDocumentAccess::setFailsWrites(bool fails)
{
    QMutexLocker lock(&m_mutex);
    m_failsWrites = fails;
}

void InMemorySystemHealthDocumentAccess::setReadError(int error)
{
    QMutexLocker lock(&m_mutex);
    m_readError = error;
}
