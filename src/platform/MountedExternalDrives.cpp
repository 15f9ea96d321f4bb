#include "MountedExternalDrives.h"

#include "SmallFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

namespace MountedExternalDrives {

namespace {

struct MountTableEntry
{
    QByteArray device; // "major:minor"
    QString mountPoint;
};

// The table escapes space, tab, line feed and backslash as three octal digits.
QString mountTableUnescaped(const QByteArray &field)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                bytes.append(char(code));
                i += 3;
                continue;
            }
        }
        bytes.append(field[i]);
    }
    return QFile::decodeName(bytes);
}

QList<MountTableEntry> mountTableEntries(const QByteArray &table)
{
    QList<MountTableEntry> entries;
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        entries.append({fields[2], mountTableUnescaped(fields[4])});
    }
    return entries;
}

bool mountPointHolds(const QString &mountPoint, const QString &path)
{
    return mountPoint == QLatin1String("/") || path == mountPoint || path.startsWith(mountPoint + u'/');
}

// The entry whose mount point is the longest one holding `path`; of equal ones the later mount wins.
std::optional<MountTableEntry> mountTableEntryHolding(const QList<MountTableEntry> &entries,
                                                      const QString &path)
{
    std::optional<MountTableEntry> best;
    for (const MountTableEntry &entry : entries) {
        if (mountPointHolds(entry.mountPoint, path) &&
            (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = entry;
    }
    return best;
}

// The sysfs folder of the whole disk behind a device number; empty for what is no block device.
QString mountTableDiskFolder(const QString &sysRoot, const QByteArray &device)
{
    const QString folder =
        QFileInfo(sysRoot + QStringLiteral("/dev/block/") + QString::fromLatin1(device)).canonicalFilePath();
    if (folder.isEmpty())
        return {};
    if (QFileInfo::exists(folder + QStringLiteral("/partition")))
        return QFileInfo(folder).path();
    return folder;
}

bool mountTableDiskIsExternal(const QString &diskFolder)
{
    return SmallFile::readTrimmed(diskFolder + QStringLiteral("/removable")) == QByteArray("1") ||
           diskFolder.contains(QStringLiteral("/usb"));
}

} // namespace

int count(const QString &procRoot, const QString &sysRoot, const QString &homeFolder)
{
    const std::optional<QByteArray> table =
        SmallFile::read(procRoot + QStringLiteral("/self/mountinfo"), 4 * 1024 * 1024);
    if (!table)
        return 0;
    const QList<MountTableEntry> entries = mountTableEntries(*table);
    QSet<QString> excluded;
    for (const QString &path : {QStringLiteral("/"), homeFolder}) {
        if (const std::optional<MountTableEntry> holder = mountTableEntryHolding(entries, path))
            excluded.insert(mountTableDiskFolder(sysRoot, holder->device));
    }
    QSet<QString> external;
    for (const MountTableEntry &entry : entries) {
        const QString disk = mountTableDiskFolder(sysRoot, entry.device);
        if (!disk.isEmpty() && !excluded.contains(disk) && mountTableDiskIsExternal(disk))
            external.insert(disk);
    }
    return int(external.size());
}

} // namespace MountedExternalDrives
