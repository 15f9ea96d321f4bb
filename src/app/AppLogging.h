#pragma once

#include <QLoggingCategory>

// The application shell's log: start-up and window requests.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
