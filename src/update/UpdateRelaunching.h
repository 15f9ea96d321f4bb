#pragma once

#include "CancellationToken.h"
#include "UpdateRelaunchFailure.h"

#include <QCoroTask>
#include <QtGlobal>

// Relaunches the application into a build that was just installed in place. The update flow holds
// its relauncher through this interface. `run` returns only when the relaunch did not complete; on
// success the application terminates during the call and the new copy takes over. UI thread.
class UpdateRelaunching
{
public:
    virtual ~UpdateRelaunching() = default;

    // `cancellation` ends a waiting attempt at its next check; the attempt is then abandoned.
    virtual QCoro::Task<UpdateRelaunchFailure> run(qint64 build, CancellationToken cancellation) = 0;
};
