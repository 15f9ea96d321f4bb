#pragma once

#include <QByteArray>
#include <QString>

// The small files an update keeps beside the installed bundle besides its journal (the boot count,
// the record of an undo) are written whole or not at all: a new file beside the entry, created
// exclusively, written, synced and renamed over the entry, then the folder synced. What an earlier
// write cut short left in the new file's place, or anything planted there or at the entry itself (a
// link, a pipe, a folder), is removed without following links and the write goes on; nothing is
// ever written through a link. Every call that changes the folder is announced to the fault hooks
// (UpdateFaultHooks::beforeFileSystemCall). Any thread.
namespace UpdateDurableFile {

// Writes all of `bytes` to the open file `file` (named `path` for the fault hooks), each write
// announced; 0, or the errno of the write that failed (EIO for one that wrote nothing).
int writeAll(int file, const QByteArray &path, const QByteArray &bytes);

// The new file's name beside `path`, one per writing process ("<path>.<pid>.new"), so that two
// writers never write into one new file.
QString temporaryPath(const QString &path);

// True when `bytes` are at `path` and durable.
bool write(const QString &path, const QByteArray &bytes);

} // namespace UpdateDurableFile
