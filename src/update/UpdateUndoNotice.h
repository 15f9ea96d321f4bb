#pragma once

#include "StandardLocations.h"

#include <QString>

// That an update was undone, kept for the user of one home until an About page of that home has said
// so: a small file ("update-undone-notice") in the home's data folder, written durably by the start
// that tells the undo (UpdateUndoRecord) before it logs the undo and removes the undo's record, and
// removed by the first About page as it shows the notice. A start ended anywhere in between leaves
// the notice for the next. Any thread.
namespace UpdateUndoNotice {

QString pathIn(const StandardLocations &locations);

// The notice is kept; true when it is there, durably.
bool keep(const StandardLocations &locations);

// Removes the notice; true when it was there.
bool take(const StandardLocations &locations);

} // namespace UpdateUndoNotice
