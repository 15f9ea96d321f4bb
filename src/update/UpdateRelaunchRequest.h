#pragma once

#include "UpdateRelaunchTicket.h"

// The handle of one relaunch attempt that the parent side passes to every step of the attempt;
// the steps find their own record of it by the ticket's token. Plain value, any thread.
struct UpdateRelaunchRequest
{
    UpdateRelaunchTicket ticket;

    bool operator==(const UpdateRelaunchRequest &) const = default;
};
