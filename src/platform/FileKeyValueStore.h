#pragma once

#include "KeyValueStore.h"

#include <QVariantMap>

#include <optional>

// The live user defaults: a JSON settings file (by default StandardLocations::userDefaultsFile()),
// read once when the store is made and replaced whole, atomically, on every change.
//
// The file is read like every other stored document: only a regular file at the path itself (never
// through a link), opened without waiting (a named pipe there cannot hold up the start), up to a
// limit far above any defaults file, and parsed strictly (JsonSettingsFormat). A file is never
// overwritten before it has been read. Whatever stands at the path and cannot be used (a file that
// does not parse, holds a key twice or a number no setting holds, one too large, a link, a pipe, a
// device, a folder) is moved aside once, in the same folder under a name with the time
// ("defaults-damaged-20261214-153000.json"), and a new file is begun, so the old entry stays for the
// user and settings keep working. A file that cannot be read at all (permissions, an I/O error), or
// cannot be moved aside, is left as it is; the values then start from the defaults and changes live
// in memory for this run. Every case is logged. Confined to the UI thread.
class FileKeyValueStore final : public KeyValueStore
{
public:
    // Far above any defaults file; a file beyond it is not one of ours.
    static constexpr qint64 byteLimit = 4 * 1024 * 1024;

    explicit FileKeyValueStore(const QString &filePath = defaultFilePath());
    ~FileKeyValueStore() override;

    static QString defaultFilePath();
    QString filePath() const { return m_filePath; }
    // False when the file was left untouched and changes stay in memory.
    bool writesThrough() const { return m_writesThrough; }
    // Where an unusable file was moved at start; nothing when none was.
    const std::optional<QString> &setAsidePath() const { return m_setAsidePath; }

    std::optional<QVariant> object(const QString &key) const override;
    void set(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

private:
    void writeBack();

    QString m_filePath;
    std::optional<QString> m_setAsidePath;
    bool m_writesThrough = false;
    QVariantMap m_values;
};
