#pragma once

#include "SystemHealthDocumentAccessing.h"

#include <QMutex>

// The trend document held in memory, counting writes; a test can make reads or writes fail. Any thread.
class InMemorySystemHealthDocumentAccess : public SystemHealthDocumentAccessing
{
public:
    explicit InMemorySystemHealthDocumentAccess(std::optional<QByteArray> document = std::nullopt);

    std::expected<std::optional<QByteArray>, int> read() override;
    bool write(const QByteArray &bytes) override;
    // Keeps the document aside (see setAsideDocument()) and holds none.
    std::optional<QString> setAside() override;
    QString locationDescription() const override;

    std::optional<QByteArray> document() const;
    // The document last set aside.
    std::optional<QByteArray> setAsideDocument() const;
    void setFailsSetAside(bool fails);
    int writeCount() const;
    void setFailsWrites(bool fails);
    // The errno every read fails with from now on; 0 reads normally.
    void setReadError(int error);

private:
    mutable QMutex m_mutex;
    std::optional<QByteArray> m_document;
    int m_writeCount = 0;
    std::optional<QByteArray> m_setAside;
    bool m_failsWrites = false;
    bool m_failsSetAside = false;
    int m_readError = 0;
};
