#pragma once

#include "CleanupHistoryStoring.h"
#include "InMemoryHistoryStore.h"

// The cleanup history sink for tests.
using InMemoryCleanupHistoryStore =
    InMemoryHistoryStore<CleanupHistoryStoring, CleanupHistoryEntry, CleanupHistoryAppendError>;
