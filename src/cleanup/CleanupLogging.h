#pragma once

#include <QLoggingCategory>

// Log messages of the cleanup engine ("mirelune.cleanup"). Never logs file contents.
Q_DECLARE_LOGGING_CATEGORY(lcCleanup)
