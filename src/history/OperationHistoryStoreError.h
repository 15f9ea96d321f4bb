#pragma once

#include <QString>
#include <QtGlobal>

// Why the operation history could not be read or written, or refused a record. Each kind has its
// own sentence; `detail` carries the version or the system's or reader's own description.
// Plain value, any thread.
class OperationHistoryStoreError
{
public:
    enum class Kind
    {
        // The document holds another format version; it is refused and left as it is.
        unsupportedSchemaVersion,
        // The document cannot be read (no permission, not a regular file, far too large) or is not
        // one (not strict JSON, or a key or value missing or wrong); it is left as it is.
        unifiedFileCorrupt,
        // The document (or, when clearing, an older file) could not be written or removed.
        persistenceFailed,
        // A receipt handed to a history sink belongs to another plan or domain.
        snapshotMismatch,
    };

    static OperationHistoryStoreError unsupportedSchemaVersion(qint64 version);
    static OperationHistoryStoreError unifiedFileCorrupt(const QString &detail);
    static OperationHistoryStoreError persistenceFailed(const QString &detail);
    static OperationHistoryStoreError snapshotMismatch();

    Kind kind() const { return m_kind; }
    qint64 version() const { return m_version; }
    const QString &detail() const { return m_detail; }

    // The sentence shown to the user.
    QString description() const;

    bool operator==(const OperationHistoryStoreError &) const = default;

private:
    explicit OperationHistoryStoreError(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    qint64 m_version = 0;
    QString m_detail;
};
