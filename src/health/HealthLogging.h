#pragma once

#include <QLoggingCategory>

// Log messages of the health feature ("mirelune.health").
Q_DECLARE_LOGGING_CATEGORY(lcHealth)
