/*
 * Turns the text of the mount table into entries and answers questions about them. read() fetches
 * the text and parse() splits and unescapes it, keeping the table's order, on which the lookups
 * rely to let a later mount win over an earlier one. volumeName() runs the whole chain: table,
 * entry holding the path, then the label link that leads to the same device as the entry's source.
 */
#include "MountTable.h"

#include "SmallFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/sysmacros.h>

namespace MountTable {

namespace {

// udev writes a label's unsafe bytes (space, slash, …) as "\xNN" in the link's name.
QString labelLinkUnescaped(const QString &linkName)
{
    // Unescaping works on bytes because a single character may take several escapes: "\xc3\xa9" is
    // one "é" and can be decoded only after both bytes are joined.
    const QByteArray name = QFile::encodeName(linkName);
    QByteArray bytes;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // An escape needs all four characters, so a cut-off one at the end is copied as it stands.
        // "My\x20Disk" becomes "My Disk".
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            bool ok = false;
            const int code = name.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                bytes.append(char(code));
                i += 3;
                continue;
            }
        }
        bytes.append(name[i]);
    }
    return QString::fromUtf8(bytes);
}

// The added slash keeps "/mnt" from holding "/mnt2/a" while it still holds "/mnt/a". The root
// needs its own case, as "//" would begin no ordinary path.
bool mountTableHolds(const QString &mountPoint, const QString &path)
{
    return mountPoint == QLatin1String("/") || path == mountPoint || path.startsWith(mountPoint + u'/');
}

// The label whose link resolves to the mounted device, when the source names one under /dev.
QString mountTableLabel(const QString &devRoot, const QString &source)
{
    if (!source.startsWith(QLatin1String("/dev/")))
        return {};
    // Dropping four characters leaves the slash in place: "/dev/sda1" becomes devRoot + "/sda1".
    // The canonical path also resolves sources that are links themselves, so both sides of the
    // comparison below name the device node.
    const QString device = QFileInfo(devRoot + source.mid(4)).canonicalFilePath();
    if (device.isEmpty())
        return {};
    // The label links lead to device nodes, which QDir lists only with the System filter.
    const QFileInfoList links =
        QDir(devRoot + QStringLiteral("/disk/by-label"))
            .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        if (link.canonicalFilePath() == device)
            return labelLinkUnescaped(link.fileName());
    }
    return {};
}

} // namespace

QByteArray deviceField(dev_t device)
{
    return QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
}

QByteArray unescapedField(const QByteArray &field)
{
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            // Three octal digits can exceed a byte: "\040" is 32, a space, but "\777" is 511 and
            // stays as literal text.
            if (ok && code < 256) {
                bytes.append(char(code));
                i += 3;
                continue;
            }
        }
        bytes.append(field[i]);
    }
    return bytes;
}

std::optional<QList<Entry>> read(const QString &procRoot)
{
    const std::optional<QByteArray> table =
        SmallFile::read(procRoot + QStringLiteral("/self/mountinfo"), 4 * 1024 * 1024);
    if (!table)
        return std::nullopt;
    return parse(*table);
}

QList<Entry> parse(const QByteArray &table)
{
    QList<Entry> entries;
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Skips the empty piece after the last line feed and lines too short to hold a mount
        // point.
        if (fields.size() < 5)
            continue;
        // Optional fields end at "-", followed by the file-system type and the source.
        const qsizetype separator = fields.indexOf(QByteArray("-"), 5);
        // In "36 35 8:1 / /mnt rw shared:1 - ext4 /dev/sda1 rw" the "-" is field 7 and the source
        // field 9. The number of optional fields varies, so the source has no fixed index. A line
        // without the separator keeps its entry, with an empty source.
        const QString source = separator >= 0 && separator + 2 < fields.size()
                                   ? QFile::decodeName(unescapedField(fields[separator + 2]))
                                   : QString();
        entries.append({fields[2], QFile::decodeName(unescapedField(fields[3])),
                        QFile::decodeName(unescapedField(fields[4])), source});
    }
    return entries;
}

std::optional<Entry> holding(const QList<Entry> &entries, const QString &path)
{
    std::optional<Entry> best;
    for (const Entry &entry : entries) {
        if (mountTableHolds(entry.mountPoint, path) &&
            (!best || entry.mountPoint.size() >= best->mountPoint.size()))
            best = entry;
    }
    return best;
}

std::optional<Entry> mountedAt(const QList<Entry> &entries, const QString &mountPoint,
                               const QByteArray &device)
{
    std::optional<Entry> visible;
    for (const Entry &entry : entries) {
        if (entry.mountPoint == mountPoint && entry.device == device)
            visible = entry;
    }
    return visible;
}

QString volumeName(const QString &procRoot, const QString &devRoot, const QString &path)
{
    const std::optional<QList<Entry>> entries = read(procRoot);
    if (!entries)
        return {};
    // The table lists mount points with links resolved, so the path is resolved as well. A path
    // that does not exist has no canonical form and is looked up as given.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const std::optional<Entry> holder = holding(*entries, canonical.isEmpty() ? path : canonical);
    if (!holder)
        return {};
    const QString label = mountTableLabel(devRoot, holder->source);
    return label.isEmpty() ? holder->mountPoint : label;
}

} // namespace MountTable
