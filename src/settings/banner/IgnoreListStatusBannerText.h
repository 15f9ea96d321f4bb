#pragma once

#include "IgnoreListLoadState.h"

#include <QLocale>
#include <QString>
#include <QtGlobal>

// What the ignore-list status banner shows for one load state and hidden-item count: the state's
// symbol, its colour ("warning", "accent" or "danger", as the theme names them), the title and the
// message. The ready title carries the count in the locale's integer format with digit grouping; a
// failed state shows its own message unchanged, even an empty one. Plain value, any thread.
struct IgnoreListStatusBannerText
{
    QString symbol;
    QString tone;
    QString title;
    QString message;

    static IgnoreListStatusBannerText of(const IgnoreListLoadState &state, qint64 ignoredCount,
                                         const QLocale &locale = QLocale());

    bool operator==(const IgnoreListStatusBannerText &) const = default;
};
