#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <sys/types.h>

// The kernel's mount table ("<proc>/self/mountinfo") read as text: which mount holds a path and what
// the user calls that volume. Only the table and the udev label links are read; no mount point is
// touched, so a hung file system cannot stall a caller. Pure apart from those reads; any thread.
namespace MountTable {

struct Entry
{
    QByteArray device; // "major:minor"
    // The folder of the file system that is mounted: "/" for the whole of it, a folder below its top
    // for a bind mount.
    QString root;
    QString mountPoint;
    QString source; // the mounted device or the file system's own source text
};

// The device field of a mount of the device `device`: "major:minor".
QByteArray deviceField(dev_t device);

// A field of the table: space, tab, line feed and backslash are written as a backslash and three
// octal digits.
QByteArray unescapedField(const QByteArray &field);

// The table of "<procRoot>/self/mountinfo", in mount order; nothing when it cannot be read.
std::optional<QList<Entry>> read(const QString &procRoot);
QList<Entry> parse(const QByteArray &table);

// The entry whose mount point is the longest one holding `path`; of equal ones the later mount wins.
std::optional<Entry> holding(const QList<Entry> &entries, const QString &path);
// The visible mount at `mountPoint` of the device `device` ("major:minor"): the latest such entry.
std::optional<Entry> mountedAt(const QList<Entry> &entries, const QString &mountPoint,
                               const QByteArray &device);

// The volume holding `path`: its file-system label (a link in "<devRoot>/disk/by-label" to the
// mounted device), else its mount point; empty when the table cannot be read.
QString volumeName(const QString &procRoot, const QString &devRoot, const QString &path);

} // namespace MountTable
