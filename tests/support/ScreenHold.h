#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class QEventLoop;

// Holds this process's screens still while a test reads them through something that needs the event
// loop, such as a client of the accessibility bus that asks the process for its elements one by one.
// While a hold lives, no timer of the UI thread fires, so nothing that moves by itself moves: the
// health sampling's wait between passes, QML timers, animations, a text cursor's blink. Posted events
// (the client's questions among them, replies, queued signals) are delivered as ever. A timer runs on
// until it is stopped, so a tick the hold keeps back comes again an interval later, and once the hold
// ends everything goes on from where it stood.
// Work already under way on another thread may still land while a hold lives: a reader that must see
// one moment reads the screen before and after, and again when it changed (AccessibilityBusMoment).
// One hold at a time, on the UI thread.
class ScreenHold : public QObject
{
public:
    ScreenHold();
    ~ScreenHold() override;

    // Runs `loop`, the screens held, until it quits or `limit` passes; false when the limit passed.
    bool exec(QEventLoop &loop, std::chrono::milliseconds limit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The one timer that fires while the hold lives: the limit of exec().
    QTimer m_limit;
};
