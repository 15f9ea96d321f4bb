#pragma once

#include "SystemHealthSample.h"

#include <QFuture>

// Takes health samples for the dashboard. A sample never fails: a source that cannot be read gives
// its neutral value.
class SystemHealthSampling
{
public:
    virtual ~SystemHealthSampling() = default;

    virtual QFuture<SystemHealthSample> sample() = 0;
};
