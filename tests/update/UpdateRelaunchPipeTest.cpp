/*
 * Tests of sending and receiving short lines over pipes without blocking, of the modes set on pipe
 * descriptors, and of finding the executable behind a process id. The pipe tests share the Pipe
 * helper, whose read end is non-blocking so that draining an empty pipe returns at once. The
 * executable tests use Linux's /proc and real processes: the test program itself and a spawned
 * copy of sleep whose file is removed while it runs.
 */
#include "PipeDescriptor.h"
#include "UpdateRelaunchGate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// Both ends of one pipe, closed when the test ends; the read end does not block.
class Pipe
{
public:
    Pipe()
    {
        // Close-on-exec keeps both ends out of spawned programs; an inherited writer would hold
        // back end of file after closeWriter().
        EXPECT_EQ(::pipe2(m_ends, O_CLOEXEC), 0);
        EXPECT_TRUE(PipeDescriptor::addNonBlocking(m_ends[0]));
    }
    ~Pipe()
    {
        closeReader();
        closeWriter();
    }
    int reader() const { return m_ends[0]; }
    int writer() const { return m_ends[1]; }
    void closeReader() { closeEnd(0); }
    void closeWriter() { closeEnd(1); }

    QByteArray drain() const
    {
        QByteArray bytes;
        char buffer[8192];
        ssize_t length = 0;
        // Ends at 0 (every writer closed) or at -1 (nothing left to read for now). With a blocking
        // reader this loop would hang while the writer is still open.
        while ((length = ::read(m_ends[0], buffer, sizeof buffer)) > 0)
            bytes.append(buffer, qsizetype(length));
        return bytes;
    }

private:
    void closeEnd(int index)
    {
        // The -1 mark lets a test close an end early and the destructor close it again, without
        // hitting a descriptor that has since been given the same number.
        if (m_ends[index] != -1)
            ::close(m_ends[index]);
        m_ends[index] = -1;
    }
    int m_ends[2] = {-1, -1};
};

} // namespace

TEST(UpdateRelaunchGatePipes, SendWritesAtMost512BytesInOneGo)
{
    Pipe pipe;
    EXPECT_TRUE(UpdateRelaunchGate::send(QByteArray(512, 'a'), pipe.writer()));
    EXPECT_EQ(pipe.drain(), QByteArray(512, 'a'));

    // One byte over the limit. The drain above emptied the pipe, so the refusal comes from the
    // length and not from a lack of room.
    const auto oversized = UpdateRelaunchGate::send(QByteArray(513, 'b'), pipe.writer());
    ASSERT_FALSE(oversized);
    EXPECT_EQ(oversized.error(), UpdateRelaunchFailure::evidenceIO);
    EXPECT_TRUE(pipe.drain().isEmpty()) << "an oversized line is refused before anything is written";

    EXPECT_TRUE(UpdateRelaunchGate::send(QByteArray(), pipe.writer()));
}

TEST(UpdateRelaunchGatePipes, SendFailsInsteadOfWaitingOrDying)
{
    Pipe full;
    // The writer has to be non-blocking before the fill loop, which stops only when write fails on
    // a full pipe; a blocking writer would wait there forever.
    ASSERT_TRUE(PipeDescriptor::addNonBlocking(full.writer()));
    const QByteArray block(4096, 'x');
    while (::write(full.writer(), block.constData(), std::size_t(block.size())) > 0) {
    }
    const auto blocked = UpdateRelaunchGate::send(QByteArrayView("line\n"), full.writer());
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error(), UpdateRelaunchFailure::evidenceIO);

    Pipe abandoned;
    // Writing to a pipe without a reader raises SIGPIPE, which ends the process by default, so it
    // is suppressed before the send below.
    ASSERT_TRUE(PipeDescriptor::suppressSigpipe(abandoned.writer()));
    abandoned.closeReader();
    const auto broken = UpdateRelaunchGate::send(QByteArrayView("line\n"), abandoned.writer());
    ASSERT_FALSE(broken) << "reaching this line means the write did not kill the process";
    EXPECT_EQ(broken.error(), UpdateRelaunchFailure::evidenceIO);

    EXPECT_FALSE(UpdateRelaunchGate::send(QByteArrayView("line\n"), -1));
}

TEST(UpdateRelaunchGatePipes, ReceiveTellsNoDataYetFromEndOfFile)
{
    Pipe pipe;
    // The result has two layers: success holding nullopt means nothing has arrived yet, while a
    // failure means no more can come.
    const auto nothing = UpdateRelaunchGate::receive(pipe.reader());
    ASSERT_TRUE(nothing);
    EXPECT_EQ(*nothing, std::nullopt);

    const QByteArray large(5000, 'g');
    ASSERT_EQ(::write(pipe.writer(), large.constData(), std::size_t(large.size())), ssize_t(large.size()));
    const auto first = UpdateRelaunchGate::receive(pipe.reader());
    ASSERT_TRUE(first && *first);
    EXPECT_EQ((*first)->size(), 4096) << "one read takes at most 4096 bytes";
    const auto second = UpdateRelaunchGate::receive(pipe.reader());
    ASSERT_TRUE(second && *second);
    EXPECT_EQ((*second)->size(), 5000 - 4096);

    // End of file shows only once the buffered bytes are read and the last writer is closed, hence
    // after both reads.
    pipe.closeWriter();
    const auto ended = UpdateRelaunchGate::receive(pipe.reader());
    ASSERT_FALSE(ended);
    EXPECT_EQ(ended.error(), UpdateRelaunchFailure::childExited);

    const auto invalid = UpdateRelaunchGate::receive(-1);
    ASSERT_FALSE(invalid);
    EXPECT_EQ(invalid.error(), UpdateRelaunchFailure::childExited);
}

TEST(UpdateRelaunchGatePipes, DescriptorModesApplyToPipesOnly)
{
    Pipe pipe;
    EXPECT_TRUE(PipeDescriptor::isPipe(pipe.writer()));
    EXPECT_TRUE(PipeDescriptor::addNonBlocking(pipe.writer()));
    EXPECT_TRUE(::fcntl(pipe.writer(), F_GETFL) & O_NONBLOCK);

    QTemporaryDir directory;
    QFile file(directory.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_FALSE(PipeDescriptor::isPipe(file.handle()));
    EXPECT_FALSE(PipeDescriptor::suppressSigpipe(file.handle()));
    EXPECT_FALSE(PipeDescriptor::isPipe(-1));
    EXPECT_FALSE(PipeDescriptor::addNonBlocking(-1));
}

TEST(UpdateRelaunchGateExecutable, NamesTheFileAProcessWasStartedFrom)
{
    char self[4096] = {};
    // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(UpdateRelaunchGate::processExecutable(::getpid()),
              QFileInfo(QString::fromUtf8(self)).canonicalFilePath());

    QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
    ASSERT_TRUE(pidMax.open(QIODevice::ReadOnly));
    // Linux hands out process ids below pid_max, so the value itself never belongs to a process.
    const pid_t beyondEveryProcess = pid_t(pidMax.readAll().trimmed().toInt());
    EXPECT_EQ(UpdateRelaunchGate::processExecutable(beyondEveryProcess), std::nullopt);
    EXPECT_EQ(UpdateRelaunchGate::processExecutable(0), std::nullopt);
    EXPECT_EQ(UpdateRelaunchGate::processExecutable(-1), std::nullopt);
}

TEST(UpdateRelaunchGateExecutable, KeepsThePathOfAReplacedExecutable)
{
    QTemporaryDir directory;
    // Canonical because /proc names the resolved path, which differs if the temporary directory is
    // reached through a link.
    const QString copy = QDir(directory.path()).canonicalPath() + u"/Mirelune";
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), copy));
    ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QByteArray program = QFile::encodeName(copy);
    char seconds[] = "30";
    char *argv[] = {const_cast<char *>(program.constData()), seconds, nullptr};
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ), 0);
    // The updater replaces the bundle while the old process still runs from it.
    ASSERT_TRUE(QFile::remove(copy));

    // Once the file is removed, Linux appends " (deleted)" to the target of the process's exe
    // link; the expected result is the plain path without it.
    EXPECT_EQ(UpdateRelaunchGate::processExecutable(pid), copy);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}
