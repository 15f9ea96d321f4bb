/*
 * Checks the lines a `FirstFrameReport` writes to the descriptor named in an environment variable:
 * one at the first frame, a second once later content is complete, and none when the value does
 * not name a socket. Each test sets the variable, builds the report from it, watches a window and
 * then shows that window. The tests hold the other end of the socket or pipe, so they can see both
 * the text and the moment the writing end closes.
 */
#include "FirstFrameReport.h"

#include <QQuickWindow>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char *firstFrameReportVariable = "MIRELUNE_FIRST_FRAME_FD";

// Everything readable on `descriptor` until it is closed at the other end, or until `timeoutMs`.
std::string firstFrameReportReadAll(int descriptor, int timeoutMs)
{
    std::string text;
    ::fcntl(descriptor, F_SETFL, O_NONBLOCK);
    // The wait keeps the event loop running between polls, so the descriptor must not block: a
    // blocking read would stop the very events that lead to a report.
    const bool ended = QTest::qWaitFor(
        [&] {
            char buffer[256];
            const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
            if (got > 0)
                text.append(buffer, size_t(got));
            // Zero means the other end is closed. An open but empty descriptor gives -1, which
            // keeps the polling going until the timeout.
            return got == 0;
        },
        timeoutMs);
    Q_UNUSED(ended); // an unended read shows in what was read
    return text;
}

// A window that shows, and so swaps, at least one frame.
struct FirstFrameReportWindow
{
    FirstFrameReportWindow()
    {
        window.resize(120, 80);
        window.setColor(Qt::darkBlue);
    }
    bool showAndWaitForFrame()
    {
        // Swapped on the render thread, and again after the wait: the flag lives as long as the window.
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { swapped = true; },
                         Qt::DirectConnection);
        window.show();
        // False when no frame was swapped within ten seconds.
        return QTest::qWaitFor([&] { return swapped.load(); }, 10000);
    }
    // Atomic because the render thread sets it while the test thread polls it. Declared before the
    // window so that it is destroyed after it, and a late swap still finds it.
    std::atomic<bool> swapped = false;
    QQuickWindow window;
};

} // namespace

TEST(FirstFrameReport, ASocketNamedByTheVariableGetsOneLineAtTheFirstFrameAndNoChildInheritsIt)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    const int theirs = ::fcntl(pair[1], F_DUPFD, 10); // inheritable, as a launcher hands it over
    ::close(pair[1]);
    // With `pair[1]` closed, `theirs` is the only descriptor for that end, so `pair[0]` reaches
    // end of stream as soon as the report closes it.
    qputenv(firstFrameReportVariable, QByteArray::number(theirs));

    FirstFrameReport report = FirstFrameReport::fromEnvironment();
    EXPECT_FALSE(qEnvironmentVariableIsSet(firstFrameReportVariable));
    // `F_DUPFD` left the flag clear, so finding it set shows that building the report set it.
    EXPECT_EQ(::fcntl(theirs, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);

    FirstFrameReportWindow shown;
    report.watch(&shown.window);
    report.watch(&shown.window); // a second watch adds nothing
    ASSERT_TRUE(shown.showAndWaitForFrame());

    // One line, then the end: the report closes its descriptor once it is sent.
    const std::string line = firstFrameReportReadAll(pair[0], 10000);
    ::close(pair[0]);
    const std::string prefix = FirstFrameReport::linePrefix;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    ASSERT_EQ(line.back(), '\n');
    // The first newline is also the last character, so there is exactly one line.
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    EXPECT_GT(std::stoll(line.substr(prefix.size())), 0) << "the resident size in KiB";
}

TEST(FirstFrameReport, WithoutASocketNothingIsWrittenAnywhere)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    const struct
    {
        const char *name;
        // No value unsets the variable, which is a different case from setting it to an empty
        // string.
        std::optional<QByteArray> value;
    } cases[] = {
        {"unset", std::nullopt},
        {"empty", QByteArray()},
        {"not a number", QByteArray("three")},
        {"a number and more", QByteArray::number(pipeEnds[1]) + " "},
        {"standard output", QByteArray("1")},
        {"standard error", QByteArray("2")},
        {"a descriptor that is not open", QByteArray("987")},
        {"a regular file", QByteArray::number(file.handle())},
        {"a pipe", QByteArray::number(pipeEnds[1])},
    };
    // The variable is set afresh each round because building the report removes it. The window
    // must really show a frame, or silence would prove nothing.
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        if (testCase.value)
            qputenv(firstFrameReportVariable, *testCase.value);
        else
            qunsetenv(firstFrameReportVariable);
        FirstFrameReport report = FirstFrameReport::fromEnvironment();
        EXPECT_FALSE(qEnvironmentVariableIsSet(firstFrameReportVariable));
        FirstFrameReportWindow shown;
        report.watch(&shown.window);
        ASSERT_TRUE(shown.showAndWaitForFrame());
    }
    // The pipe and the file stay open and empty.
    ::close(pipeEnds[1]);
    // With the write end closed, the read can finish at end of stream instead of using up its
    // second; stray bytes would be returned first.
    EXPECT_TRUE(firstFrameReportReadAll(pipeEnds[0], 1000).empty());
    ::close(pipeEnds[0]);
    EXPECT_EQ(file.size(), 0);
}

TEST(FirstFrameReport, AWindowWithLaterContentReportsItsFirstFrameThenTheFrameAfterItIsComplete)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    const int theirs = ::fcntl(pair[1], F_DUPFD, 10);
    ::close(pair[1]);
    qputenv(firstFrameReportVariable, QByteArray::number(theirs));
    FirstFrameReport report = FirstFrameReport::fromEnvironment();
    ASSERT_TRUE(report.isActive());

    FirstFrameReportWindow shown;
    // With `later`, the first frame's line does not end the report: it stays open for a second
    // line.
    report.watch(&shown.window, FirstFrameReport::Completion::later);
    ASSERT_TRUE(shown.showAndWaitForFrame());
    // More frames before the content is complete add nothing; the socket stays open.
    shown.window.update();
    std::string lines;
    ::fcntl(pair[0], F_SETFL, O_NONBLOCK);
    // Stops at the first newline instead of reading to the end, because the socket is still open
    // here and a full read would last its whole timeout.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            char buffer[256];
            const ssize_t got = ::read(pair[0], buffer, sizeof buffer);
            if (got > 0)
                lines.append(buffer, size_t(got));
            return lines.find('\n') != std::string::npos;
        },
        10000));
    const std::string first = FirstFrameReport::linePrefix;
    ASSERT_EQ(lines.rfind(first, 0), 0u) << lines;
    EXPECT_EQ(lines.find('\n'), lines.size() - 1) << lines;

    // Marking comes before the requested update, so that a frame follows the completion and can
    // carry the second line.
    report.markComplete();
    shown.window.update();
    lines += firstFrameReportReadAll(pair[0], 10000);
    ::close(pair[0]);
    const std::string complete = FirstFrameReport::completeLinePrefix;
    // The second line starts just after the first newline: with that newline at index 19, at index
    // 20.
    const size_t second = lines.find('\n') + 1;
    ASSERT_EQ(lines.compare(second, complete.size(), complete), 0) << lines;
    EXPECT_EQ(lines.back(), '\n');
    EXPECT_GT(std::stoll(lines.substr(second + complete.size())), 0) << "the resident size in KiB";
}
