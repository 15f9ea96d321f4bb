#pragma once

#include "KeyValueStore.h"

#include <QSettings>
#include <QVariantMap>

#include <memory>
#include <optional>

// The live user defaults: a JSON settings file (by default StandardLocations::userDefaultsFile()),
// written through on every change.
//
// A file is never overwritten before it has been read. One that cannot be parsed is moved aside
// once, in the same folder under a name with the time ("defaults-damaged-20261214-153000.json"),
// and a new file is begun, so the old bytes stay for the user and settings keep working. One that
// cannot be read at all (permissions, an I/O error), or cannot be moved aside, is left byte for byte;
// the values then start from the defaults and changes live in memory for this run. Both cases are
// logged. Confined to the UI thread.
class FileKeyValueStore final : public KeyValueStore
{
public:
    explicit FileKeyValueStore(const QString &filePath = defaultFilePath());
    ~FileKeyValueStore() override;

    static QString defaultFilePath();
    QString filePath() const { return m_filePath; }
    // False when the file was left untouched and changes stay in memory.
    bool writesThrough() const { return m_settings != nullptr; }
    // Where an unparsable file was moved at start; nothing when none was.
    const std::optional<QString> &setAsidePath() const { return m_setAsidePath; }

    std::optional<QVariant> object(const QString &key) const override;
    void set(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

private:
    QString m_filePath;
    std::optional<QString> m_setAsidePath;
    // Null while changes live in memory only.
    std::unique_ptr<QSettings> m_settings;
    QVariantMap m_memory;
};
