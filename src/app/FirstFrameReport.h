#pragma once

#include <memory>

class QQuickWindow;

// A start-up measurement hook for the start-up bench. When the environment variable
// "MIRELUNE_FIRST_FRAME_FD" names an inherited local socket, the first frame that a watched window
// puts on screen is reported on it with one line, "first-frame vmrss-kib=<resident KiB>\n", and the
// socket is closed. Unset, or naming anything that is not a socket, it does nothing; the variable is
// taken out of the environment and the descriptor marked close-on-exec, so no child process of the
// application inherits either.
//
// A window whose content arrives after its first frame is watched with `Completion::later`: the
// socket then stays open after the first line until `markComplete()`, and the frame that first
// draws what was there at that call is reported with a second line,
// "complete-frame vmrss-kib=<resident KiB>\n". A window watched as complete at its first frame
// gets the first line only, its end telling the reader that this frame was complete.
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

    enum class Completion { atFirstFrame, later };

    // Reports the next frame `window` swaps, once; later calls do nothing.
    void watch(QQuickWindow *window, Completion completion = Completion::atFirstFrame);
    // The watched window's content is now complete: the next frame it synchronises and swaps is
    // reported as the complete frame. UI thread; does nothing unless watched with `Completion::later`,
    // and only the first call counts.
    void markComplete();
    // Whether a report is being made at all (the start-up bench asked for one).
    bool isActive() const { return m_descriptor >= 0 || m_state != nullptr; }

    // How the report's lines begin; the resident size in KiB and a line feed follow.
    static constexpr const char linePrefix[] = "first-frame vmrss-kib=";
    static constexpr const char completeLinePrefix[] = "complete-frame vmrss-kib=";

    struct State;

private:
    explicit FirstFrameReport(int descriptor) : m_descriptor(descriptor) {}

    int m_descriptor = -1;
    std::shared_ptr<State> m_state;
};
