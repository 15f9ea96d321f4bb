#pragma once

#include <QLoggingCategory>

// Log messages of the updater ("mirelune.update").
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
