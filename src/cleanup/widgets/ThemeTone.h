#pragma once

#include <QString>

// The palette colour a widget draws an outcome or risk in. QML looks the colour up in AppTheme by
// the name that themeToneName() gives, so the palette itself stays in the style kit.
enum class ThemeTone { accent, healthy, warning, danger, secondary };

inline QString themeToneName(ThemeTone tone)
{
    switch (tone) {
    case ThemeTone::accent:
        return QStringLiteral("accent");
    case ThemeTone::healthy:
        return QStringLiteral("healthy");
    case ThemeTone::warning:
        return QStringLiteral("warning");
    case ThemeTone::danger:
        return QStringLiteral("danger");
    case ThemeTone::secondary:
        return QStringLiteral("secondaryText");
    }
    return QStringLiteral("secondaryText");
}
