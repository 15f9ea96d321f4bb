#pragma once

#include "StoredFileVersion.h"

// The version of the history file on disk (StoredFileVersion).
using OperationHistoryFileVersion = StoredFileVersion;
