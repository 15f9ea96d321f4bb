/*
 * Defines the log category under its runtime name for filter rules.
 */
#include "HealthLogging.h"

Q_LOGGING_CATEGORY(lcHealth, "mirelune.health")
