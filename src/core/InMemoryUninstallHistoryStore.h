#pragma once

#include "InMemoryHistoryStore.h"
#include "UninstallHistoryStoring.h"

// The uninstall history sink for tests.
using InMemoryUninstallHistoryStore =
    InMemoryHistoryStore<UninstallHistoryStoring, UninstallHistoryEntry, UninstallHistoryAppendError>;
