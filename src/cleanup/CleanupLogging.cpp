/*
 * Defines the category through which the cleanup code logs.
 */
#include "CleanupLogging.h"

Q_LOGGING_CATEGORY(lcCleanup, "mirelune.cleanup")
