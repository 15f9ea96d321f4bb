// Plays a relaunched copy that misbehaves in one chosen way, for tests of the parent's side. It is
// started with the five relaunch arguments; MIRELUNE_TEST_CHILD_MODE says what it does:
//   silent        writes nothing
//   exit          ends at once with status 3
//   token, build, path, pid
//                 writes a ready line with that member wrong
//   long          writes 513 bytes without a line feed
//   exact         writes a valid ready line padded to exactly 512 bytes
//   twolines      writes two valid ready lines at once
//   lineThenExit  writes a valid ready line and ends with status 0
//   lineThenExec  writes a valid ready line and becomes /bin/cat
//   lineThenCloseInput
//                 closes its standard input, writes a valid ready line and ends once its parent
//                 has gone
//   split         writes a valid ready line in two parts a tenth of a second apart
//   valid         writes a valid ready line
// Every mode that does not end by itself waits for the end of its standard input, then ends with 0.
#include "ApplicationBundle.h"
#include "UpdateRelaunchChild.h"
#include "UpdateRelaunchProtocol.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

void writeAll(const QByteArray &bytes)
{
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        const ssize_t written =
            ::write(STDOUT_FILENO, bytes.constData() + offset, std::size_t(bytes.size() - offset));
        if (written <= 0)
            std::_Exit(4);
        offset += written;
    }
}

int awaitEndOfInput()
{
    char buffer[256];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 6)
        return 2;
    const char *mode = std::getenv("MIRELUNE_TEST_CHILD_MODE");
    const std::string script = mode ? mode : "valid";
    if (script == "exit")
        return 3;
    if (script == "silent")
        return awaitEndOfInput();

    UpdateRelaunchChild child{QString::fromUtf8(argv[3]), qint32(::getpid()),
                              UpdateRelaunchProtocol::resolvedPath(ApplicationBundle::main().bundlePath()),
                              UpdateRelaunchProtocol::parseDecimal(QString::fromUtf8(argv[5])).value_or(0)};
    if (script == "token")
        child.token = child.token.toLower();
    else if (script == "build")
        child.build += 1;
    else if (script == "path")
        child.bundlePath += QStringLiteral("/Contents");
    else if (script == "pid")
        child.pid += 1;
    QByteArray line = child.readyLine().value_or(QByteArray());

    if (script == "long")
        line = QByteArray(UpdateRelaunchProtocol::maximumLineBytes + 1, 'x');
    else if (script == "exact")
        line.insert(line.size() - 1, QByteArray(UpdateRelaunchProtocol::maximumLineBytes - line.size(), ' '));
    else if (script == "twolines")
        line += line;
    if (script == "lineThenCloseInput")
        ::close(STDIN_FILENO);
    if (script == "split") {
        writeAll(line.first(line.size() / 2));
        const timespec gap{0, 100'000'000};
        ::nanosleep(&gap, nullptr);
        line.remove(0, line.size() / 2);
    }
    writeAll(line);

    if (script == "lineThenExit")
        return 0;
    if (script == "lineThenExec") {
        ::execl("/bin/cat", "cat", static_cast<char *>(nullptr));
        return 5;
    }
    if (script == "lineThenCloseInput") {
        const pid_t parent = pid_t(std::atoi(argv[4]));
        const timespec interval{0, 10'000'000};
        while (::getppid() == parent)
            ::nanosleep(&interval, nullptr);
        return 0;
    }
    return awaitEndOfInput();
}
