/*
 * Defines the updater's log category, which logging rules address by name.
 */
#include "UpdateLogging.h"

Q_LOGGING_CATEGORY(lcUpdate, "mirelune.update")
