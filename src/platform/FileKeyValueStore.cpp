#include "FileKeyValueStore.h"

#include "JsonSettingsFormat.h"
#include "StandardLocations.h"

FileKeyValueStore::FileKeyValueStore(const QString &filePath) : m_settings(filePath, jsonSettingsFormat())
{
    m_settings.setFallbacksEnabled(false);
}

QString FileKeyValueStore::defaultFilePath()
{
    return StandardLocations::live().userDefaultsFile();
}

std::optional<QVariant> FileKeyValueStore::object(const QString &key) const
{
    if (!m_settings.contains(key))
        return std::nullopt;
    return m_settings.value(key);
}

void FileKeyValueStore::set(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
}

void FileKeyValueStore::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}
