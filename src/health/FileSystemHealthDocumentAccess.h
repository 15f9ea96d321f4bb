#pragma once

#include "SystemHealthDocumentAccessing.h"

// The trend document as "trends.json" in one folder, by default "system-health" in the application's
// data folder. Reading takes only a regular file at that path (never through a link, never waiting
// on a named pipe, up to a limit) and tells a missing file (no document) from one that cannot be
// read; writing makes the folder and replaces the file atomically, never through a link; a file set
// aside is renamed in the same folder. Holds no mutable state.
class FileSystemHealthDocumentAccess : public SystemHealthDocumentAccessing
{
public:
    explicit FileSystemHealthDocumentAccess(QString directory = defaultDirectory());

    std::expected<std::optional<QByteArray>, int> read() override;
    bool write(const QByteArray &bytes) override;
    std::optional<QString> setAside() override;
    // The folder, not the file.
    QString locationDescription() const override { return m_directory; }

    static QString defaultDirectory();

private:
    QString m_directory;
};
