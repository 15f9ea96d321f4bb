/*
 * Defines the logging category under which history failures are reported.
 */
#include "HistoryLogging.h"

Q_LOGGING_CATEGORY(lcHistory, "mirelune.history")
