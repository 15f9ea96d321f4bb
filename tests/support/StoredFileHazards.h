#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

// What may stand at a stored document's place without being a document: a named pipe, whose open
// blocks any reader that does not ask not to be blocked, a link to /dev/zero, which never ends, a
// link to a file outside the application's folders, which a careless writer writes through, and a
// sparse file of 2 GB, which a careless reader takes whole.
// A test places one, asks the store, and waits with finishesWithoutHanging(): a reader that blocks
// fails the test instead of hanging it.
namespace StoredFileHazards {

enum class Kind
{
    namedPipe,
    endlessDevice,
    outsideLink,
    sparseGiant,
};

// Where an outside link placed at `path` points (beside the folder that holds `path`), and what
// that file holds.
QString outsideTargetOf(const QString &path);
QByteArray outsideBytes();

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

// The hazards every stored document is tried with: the four kinds above, then three files that are
// no document: one key twice in one object, a number beyond every type (1e400), and a file cut short.
QList<Row> documentHazards();

// What a row put at a path, so that the test can tell afterwards that nothing was written over it.
class Placed
{
public:
    // Puts the row at `path`, creating its folder.
    Placed(const Row &row, QString path);

    // The same entry is still there (inode and type), and a written row still holds its bytes.
    void expectUntouched() const;
    // The same entry now stands at `path` (moved there whole), and a written row still holds its bytes.
    void expectMovedTo(const QString &path) const;
    // What an outside link points to still holds its bytes (nothing for the other rows).
    void expectOutsideUntouched() const;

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
