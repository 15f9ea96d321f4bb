#pragma once

#include <QLoggingCategory>

// Log messages of the shared rules ("mirelune.core"): the system's own text behind a failure whose
// Chinese sentence the user sees. Never logs file contents.
Q_DECLARE_LOGGING_CATEGORY(lcCore)
