/*
 * Finds the application bundle around an executable and answers path and Info.plist lookups from
 * it. The factories narrow down step by step: main() supplies the running executable,
 * forExecutable() checks the folder names, and atPath() reads the list. A failure at any step
 * gives a default bundle, whose empty path makes the path lookups return empty strings.
 */
#include "ApplicationBundle.h"

#include "PropertyListReader.h"
#include "StoredFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace {

// The largest Info.plist read.
constexpr qint64 applicationInfoPlistBytes = 4 * 1024 * 1024;

QString readLinkPath(const char *path)
{
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink(path, buffer, PATH_MAX);
    if (length <= 0)
        return {};
    // readlink writes no terminating NUL, so the length has to be passed along.
    return QString::fromLocal8Bit(buffer, length);
}

} // namespace

ApplicationBundle ApplicationBundle::main()
{
    return forExecutable(readLinkPath("/proc/self/exe"));
}

ApplicationBundle ApplicationBundle::forExecutable(const QString &executablePath)
{
    if (executablePath.isEmpty())
        return {};
    // For /opt/A.app/Contents/MacOS/run this is the MacOS folder; two steps up give /opt/A.app.
    // Both folder names must match exactly, including case.
    const QDir macOS = QFileInfo(executablePath).absoluteDir();
    if (macOS.dirName() != u"MacOS")
        return {};
    QDir contents = macOS;
    if (!contents.cdUp() || contents.dirName() != u"Contents")
        return {};
    QDir bundle = contents;
    if (!bundle.cdUp())
        return {};
    return atPath(bundle.absolutePath());
}

ApplicationBundle ApplicationBundle::atPath(const QString &bundlePath)
{
    // Read at every start, also from the bundles an update leaves beside this one: a link, a pipe or
    // a device in the file's place is not read, and nothing here waits.
    const std::expected<QByteArray, SystemError> bytes =
        StoredFileReader::readWithoutFollowing(bundlePath + u"/Contents/Info.plist", applicationInfoPlistBytes);
    if (!bytes)
        return {};
    const auto plist = readPropertyList(*bytes, applicationInfoPlistBytes);
    // The top value must be a dictionary, since every lookup goes by key; a list holding an array
    // or a string gives no bundle.
    if (!plist || plist->typeId() != QMetaType::QVariantMap)
        return {};
    // Filled only after all checks have passed, so a bundle with a path also has its parsed list.
    ApplicationBundle bundle;
    bundle.m_bundlePath = QDir::cleanPath(bundlePath);
    bundle.m_info = plist->toMap();
    return bundle;
}

QString ApplicationBundle::contentsPath() const
{
    return isValid() ? m_bundlePath + u"/Contents" : QString();
}

QString ApplicationBundle::infoPlistPath() const
{
    return isValid() ? contentsPath() + u"/Info.plist" : QString();
}

QString ApplicationBundle::resourcesPath() const
{
    return isValid() ? contentsPath() + u"/Resources" : QString();
}

QString ApplicationBundle::executablePath() const
{
    const QString name = infoString(QStringLiteral("CFBundleExecutable"));
    if (!isValid() || name.isEmpty())
        return {};
    return contentsPath() + u"/MacOS/" + name;
}

QString ApplicationBundle::resourcePath(const QString &name, const QString &extension) const
{
    if (!isValid())
        return {};
    // The dot is added only with an extension: "icon" and "png" give Resources/icon.png, "icon"
    // alone gives Resources/icon. Whether the file exists is not checked.
    return resourcesPath() + u'/' + name + (extension.isEmpty() ? QString() : u'.' + extension);
}

QString ApplicationBundle::infoString(const QString &key) const
{
    const QVariant value = m_info.value(key);
    // Numbers, dates and other types are not converted to text; they read as empty, like a missing
    // key.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
