/*
 * Defines the logging category the header declares.
 */
#include "PlatformLogging.h"

// With no minimum severity given, debug messages start enabled.
Q_LOGGING_CATEGORY(lcPlatform, "mirelune.platform")
