#pragma once

#include "PropertyListReader.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <sys/stat.h>

// The application bundle around an executable: Mirelune.app/Contents/{MacOS/<exe>, Info.plist, Resources/}.
// Value type, usable before any Qt application object exists (it reads /proc/self/exe and the
// Info.plist directly). Without a bundle around the executable every lookup is empty.
class ApplicationBundle
{
public:
    ApplicationBundle() = default;

    // The bundle of the running process.
    static ApplicationBundle main();
    // The bundle whose Contents/MacOS folder holds this executable, if any.
    static ApplicationBundle forExecutable(const QString &executablePath);
    // The bundle folder itself ("…/Mirelune.app"); empty when it has no readable Contents/Info.plist.
    // No symbolic link is followed from the folder that holds the bundle down to the file.
    static ApplicationBundle atPath(const QString &bundlePath);

    bool isValid() const { return !m_bundlePath.isEmpty(); }
    QString bundlePath() const { return m_bundlePath; }
    QString contentsPath() const;
    QString infoPlistPath() const;
    QString resourcesPath() const;
    // Contents/MacOS/<CFBundleExecutable>; empty when the key is missing.
    QString executablePath() const;
    // What the executable is, looked at without following a link from the folder that holds the
    // bundle down to it; nothing when it is not there.
    std::optional<struct stat> executableStatus() const;
    // Contents/Resources/<name>.<extension>; empty without a bundle.
    QString resourcePath(const QString &name, const QString &extension) const;

    const QVariantMap &info() const { return m_info; }
    QVariant infoValue(const QString &key) const { return m_info.value(key); }
    // The value when it is a string; empty otherwise.
    QString infoString(const QString &key) const;

private:
    QString m_bundlePath;
    QVariantMap m_info;
};
