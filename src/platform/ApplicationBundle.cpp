#include "ApplicationBundle.h"

#include "PropertyListNesting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <plist/plist.h>

#include <climits>
#include <memory>
#include <unistd.h>

namespace {

QVariant fromPlistNode(plist_t node, int depth)
{
    // Property lists from other applications can be hostile; nesting this deep is never legitimate.
    if (depth > 64)
        return {};
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        if (value <= uint64_t(LLONG_MAX))
            return QVariant(qlonglong(value));
        return QVariant(qulonglong(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        char *value = nullptr;
        plist_get_string_val(node, &value);
        QString text = QString::fromUtf8(value ? value : "");
        free(value);
        return QVariant(text);
    }
    case PLIST_DATA: {
        char *value = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &value, &length);
        QByteArray data(value, qsizetype(length));
        free(value);
        return QVariant(data);
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Property-list dates count from 2001-01-01T00:00:00Z.
        const qint64 ms = (qint64(sec) + 978307200LL) * 1000 + usec / 1000;
        return QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i)
            list.append(fromPlistNode(plist_array_get_item(node, i), depth + 1));
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        while (iter) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iter, &key, &value);
            if (!key)
                break;
            map.insert(QString::fromUtf8(key), fromPlistNode(value, depth + 1));
            free(key);
        }
        free(iter);
        return QVariant(map);
    }
    default:
        return {};
    }
}

QString readLinkPath(const char *path)
{
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink(path, buffer, PATH_MAX);
    if (length <= 0)
        return {};
    return QString::fromLocal8Bit(buffer, length);
}

} // namespace

std::optional<QVariant> readPropertyList(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > qsizetype(UINT32_MAX))
        return std::nullopt;
    // The parser would descend one stack frame per level: a hostile depth is refused first.
    if (PropertyListNesting::isDeeperThan(bytes))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    std::unique_ptr<void, decltype(&plist_free)> guard(root, &plist_free);
    return fromPlistNode(root, 0);
}

ApplicationBundle ApplicationBundle::main()
{
    return forExecutable(readLinkPath("/proc/self/exe"));
}

ApplicationBundle ApplicationBundle::forExecutable(const QString &executablePath)
{
    if (executablePath.isEmpty())
        return {};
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
    QFile file(bundlePath + u"/Contents/Info.plist");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto plist = readPropertyList(file.read(4 * 1024 * 1024));
    if (!plist || plist->typeId() != QMetaType::QVariantMap)
        return {};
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
    return resourcesPath() + u'/' + name + (extension.isEmpty() ? QString() : u'.' + extension);
}

QString ApplicationBundle::infoString(const QString &key) const
{
    const QVariant value = m_info.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
