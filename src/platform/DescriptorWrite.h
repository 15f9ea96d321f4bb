#pragma once

#include <QByteArrayView>

// Writes all of `bytes` at the descriptor's position, going on after short writes and interruptions.
// Returns 0, or the errno of the write that failed (EIO when the system wrote nothing without saying why).
// Any thread.
int writeWhole(int descriptor, QByteArrayView bytes);
