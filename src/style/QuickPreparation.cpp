#include "QuickPreparation.h"

#include <QQuickStyle>
#include <QQuickWindow>

void QuickPreparation::prepare()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // Native text: glyphs are rasterised by the platform's font engine, hinted and crisp at the small
    // CJK sizes the screens use, and by that same engine on the default renderer and on the software
    // backend alike, so a screen draws the same on both. Distance-field text is blurrier at these
    // sizes and only pays off for text that stays scaled; here text scales only for a moment (a
    // dialog's entrance from 0.96) or by a hover's 1.003.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}
