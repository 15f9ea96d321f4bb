#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <sys/types.h>

// The updater's side of a relaunch, played by a test over real pipes. The test process forks a
// parent process, which starts the executable with the test's pipes as its standard input and
// output, reports the new process's id and then waits until the test lets it exit. The test
// process becomes a child subreaper, so an orphaned process is handed to it and can be reaped.
// Owned by one test, on its thread.
class ScriptedParent
{
public:
    enum class Stream
    {
        pipe,
        emptyFile
    };

    struct Launch
    {
        QString executable;
        // The arguments after the program path; "{parent}" stands for the parent's process id.
        QStringList arguments;
        Stream input = Stream::pipe;
        Stream output = Stream::pipe;
        // Where a file stream lives; must be set when a stream is a file.
        QString fileFolder;
        // When set, the parent holds an exclusive flock on this file from before it starts the child
        // until it exits, as the running copy holds its session's lock.
        QString heldLockFile;
    };

    explicit ScriptedParent(const Launch &launch);
    ~ScriptedParent();

    ScriptedParent(const ScriptedParent &) = delete;
    ScriptedParent &operator=(const ScriptedParent &) = delete;

    pid_t parentPid() const { return m_parent; }
    // The started process; -1 when it could not be started.
    pid_t childPid() const { return m_child; }

    // Reads the child's standard output until a line feed, end of file or the timeout.
    QByteArray readLine(std::chrono::milliseconds timeout);
    // Everything the child wrote to its standard output (pipe or file) that has not been read yet.
    QByteArray unreadOutput();
    // Writes to the child's standard input.
    bool write(QByteArrayView bytes);
    // Closes the test's end of the child's standard input.
    void closeInput();

    // Lets the parent exit without reaping it, so it stays a zombie until reapParent().
    void exitParent();
    void reapParent();

    // The child has ended (a zombie or gone) within the timeout.
    bool childEnded(std::chrono::milliseconds timeout) const;
    // After exitParent(): the child's exit status once it ends, or nothing (a signal, the timeout).
    std::optional<int> childExitStatus(std::chrono::milliseconds timeout);
    // Standard input and output of the child both point at /dev/null within the timeout.
    bool childDetached(std::chrono::milliseconds timeout) const;
    // What the child's descriptor points at ("/dev/null", "pipe:[…]", …); empty when it has none.
    QByteArray descriptorTarget(int fd) const;
    // The status flags of the child's descriptor; nothing when it has none.
    std::optional<int> descriptorFlags(int fd) const;

private:
    pid_t m_parent = -1;
    pid_t m_child = -1;
    bool m_parentExited = false;
    bool m_parentReaped = false;
    bool m_childReaped = false;
    std::optional<int> m_exitStatus;
    int m_input = -1;   // write end of the child's standard input
    int m_output = -1;  // read end of the child's standard output
    int m_control = -1; // closing it lets the parent exit
    QString m_outputFile;
};
