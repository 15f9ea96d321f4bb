#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

// What may stand at a stored document's place without being a document: a named pipe, whose open
// blocks any reader that does not ask not to be blocked, and a link to /dev/zero, which never ends.
// A test places one, asks the store, and waits with finishesWithoutHanging(): a reader that blocks
// fails the test instead of hanging it.
namespace StoredFileHazards {

enum class Kind
{
    namedPipe,
    endlessDevice,
};

const char *nameOf(Kind kind);
// Replaces whatever is at `path`.
void place(Kind kind, const QString &path);

// One row of a table of hostile stored files: bytes written as they are, or a hazard; `expected` is
// what the row should produce (a text, say), as the table's test reads it.
struct Row
{
    const char *name;
    QByteArray bytes;
    std::optional<Kind> hazard;
    QString expected;
};

// What a row put at a path, so that the test can tell afterwards that nothing was written over it.
class Placed
{
public:
    // Puts the row at `path`, creating its folder.
    Placed(const Row &row, QString path);

    // The same entry is still there (inode and type), and a written row still holds its bytes.
    void expectUntouched() const;

private:
    Row m_row;
    QString m_path;
    ino_t m_inode = 0;
    mode_t m_mode = 0;
};

// Waits a generous while (a minute, however slow the machine) for `finished`. When it is still
// false, the test fails and the named pipe at `pipePath`, if any, is opened for writing and closed
// again, which lets a reader blocked in open() return, so that the test ends instead of hanging.
bool finishesWithoutHanging(const std::function<bool()> &finished, const QString &pipePath = {});

} // namespace StoredFileHazards
