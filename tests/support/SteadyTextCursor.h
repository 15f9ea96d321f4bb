#pragma once

#include <QGuiApplication>
#include <QStyleHints>

// A text cursor that does not blink while the object lives, so that a window with a text field
// focused comes to rest and a test can wait for it to stop drawing.
class SteadyTextCursor
{
public:
    SteadyTextCursor() { QGuiApplication::styleHints()->setCursorFlashTime(0); }
    ~SteadyTextCursor() { QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime); }

    SteadyTextCursor(const SteadyTextCursor &) = delete;
    SteadyTextCursor &operator=(const SteadyTextCursor &) = delete;

private:
    int m_flashTime = QGuiApplication::styleHints()->cursorFlashTime();
};
