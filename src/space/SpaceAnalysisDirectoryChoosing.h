#pragma once

#include "SpaceAnalysisDirectoryChoice.h"

#include <QFuture>

// Asks the user for directories to analyse. The answer comes later, when the user closes the
// chooser; the future always finishes with a choice (cancelled when the chooser goes away first).
// The live implementation is NativeSpaceAnalysisDirectoryChooser; tests script the answers.
// Confined to the UI thread.
class SpaceAnalysisDirectoryChoosing
{
public:
    virtual ~SpaceAnalysisDirectoryChoosing() = default;

    virtual QFuture<SpaceAnalysisDirectoryChoice> chooseDirectories() = 0;
};
