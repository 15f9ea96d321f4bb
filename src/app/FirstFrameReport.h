#pragma once

class QQuickWindow;

// A start-up measurement hook for the start-up bench. When the environment variable
// "MIRELUNE_FIRST_FRAME_FD" names an inherited local socket, the first frame that a watched window
// puts on screen is reported on it with one line, "first-frame vmrss-kib=<resident KiB>\n", and the
// socket is closed. Unset, or naming anything that is not a socket, it does nothing; the variable is
// taken out of the environment and the descriptor marked close-on-exec, so no child process of the
// application inherits either.
//
// Made once in main() before any window; the report itself is written on the thread that swaps the
// window's frame (the render thread).
class FirstFrameReport
{
public:
    // Takes the descriptor from the environment, if any.
    static FirstFrameReport fromEnvironment();

    FirstFrameReport() = default;
    ~FirstFrameReport();
    FirstFrameReport(FirstFrameReport &&other) noexcept;
    FirstFrameReport &operator=(FirstFrameReport &&other) = delete;
    FirstFrameReport(const FirstFrameReport &) = delete;
    FirstFrameReport &operator=(const FirstFrameReport &) = delete;

    // Reports the next frame `window` swaps, once; later calls do nothing.
    void watch(QQuickWindow *window);

    // How the report's line begins; the resident size in KiB and a line feed follow.
    static constexpr const char linePrefix[] = "first-frame vmrss-kib=";

private:
    explicit FirstFrameReport(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor = -1;
};
