#pragma once

#include <QLoggingCategory>

// Log messages of the platform stand-ins ("mirelune.platform"). Never logs file contents.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
