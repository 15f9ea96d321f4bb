#pragma once

#include "UpdateFlowModel.h"
#include "UpdateFlowSession.h"

// Puts an update flow model into a phase and relaunch state of the test's choosing, as its own
// actions would publish them, so that a screen can be shown in every phase with exact values.
class UpdateFlowModelProbe
{
public:
    static void show(UpdateFlowModel &model, const UpdatePhase &phase, bool relaunching = false,
                     bool relaunchFailed = false)
    {
        model.m_session->setPhase(phase);
        model.m_session->setRelaunchState(relaunching, relaunchFailed);
    }
};
