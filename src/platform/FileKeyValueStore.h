#pragma once

#include "KeyValueStore.h"

#include <QSettings>

// The live user defaults: a JSON settings file (by default StandardLocations::userDefaultsFile()),
// written through on every change. Confined to the UI thread.
class FileKeyValueStore final : public KeyValueStore
{
public:
    explicit FileKeyValueStore(const QString &filePath = defaultFilePath());

    static QString defaultFilePath();
    QString filePath() const { return m_settings.fileName(); }

    std::optional<QVariant> object(const QString &key) const override;
    void set(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;

private:
    QSettings m_settings;
};
