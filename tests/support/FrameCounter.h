#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QQuickWindow>
#include <QTest>

#include <atomic>

// Counts the frames a window puts on screen (its frameSwapped signal) from the moment it is made,
// so that a screen test can tell how often a screen is drawn. UI thread.
class FrameCounter
{
public:
    explicit FrameCounter(QQuickWindow *window)
    {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &m_context, [this] { ++m_frames; }, Qt::DirectConnection);
    }

    int frames() const { return m_frames; }

    // Waits until `quietMs` pass without a frame, at most `timeoutMs`; false when frames never stop.
    bool waitUntilStill(int quietMs = 600, int timeoutMs = 10000)
    {
        QElapsedTimer total;
        total.start();
        QElapsedTimer quiet;
        quiet.start();
        int seen = m_frames.load();
        while (total.elapsed() < timeoutMs) {
            QTest::qWait(20);
            if (m_frames != seen) {
                seen = m_frames;
                quiet.restart();
            } else if (quiet.elapsed() >= quietMs) {
                return true;
            }
        }
        return false;
    }

    // The frames drawn while `durationMs` pass.
    int framesDuring(int durationMs)
    {
        const int before = m_frames;
        QTest::qWait(durationMs);
        return m_frames - before;
    }

private:
    QObject m_context;
    // Counted on the thread that swaps the frames.
    std::atomic<int> m_frames = 0;
};
