/*
 * Defines the one logging category object that the header declares.
 */
#include "SpaceLogging.h"

Q_LOGGING_CATEGORY(lcSpace, "mirelune.space")
