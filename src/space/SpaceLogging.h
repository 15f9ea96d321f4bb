#pragma once

#include <QLoggingCategory>

// Log messages of the space area ("mirelune.space"): the system's own text behind a failure whose
// Chinese sentence the user sees. Never logs file contents.
Q_DECLARE_LOGGING_CATEGORY(lcSpace)
