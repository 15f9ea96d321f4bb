#pragma once

#include "ThemeTone.h"

#include <QString>

// A short label drawn in one palette colour: its text, its symbol and its tone (risk badges, receipt
// statuses). Plain value; any thread.
struct ToneLabel
{
    QString text;
    QString symbol;
    ThemeTone tone = ThemeTone::secondary;

    bool operator==(const ToneLabel &) const = default;
};
