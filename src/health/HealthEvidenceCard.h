#pragma once

#include "HealthToolTarget.h"

#include <QDateTime>
#include <QString>

// The records an evidence card is made of. Plain values; any thread.

// The recommended step, what it can and cannot solve, and where it leads.
struct HealthRecommendation
{
    QString action;
    QString canSolve;
    QString cannotSolve;
    HealthToolTarget target = HealthToolTarget::evidenceCard;

    bool operator==(const HealthRecommendation &) const = default;
};

// The measured value as shown, how the verdict is reached, over which window, from which sample.
struct HealthEvidence
{
    QString value;
    QString basis;
    QString duration;
    QDateTime updatedAt;
    HealthRecommendation recommendation;

    bool operator==(const HealthEvidence &) const = default;
};

// One card of the dashboard; `id` ("memory", "cpu", "storage", "battery") identifies it.
struct HealthEvidenceCard
{
    QString id;
    QString category;
    QString symbol;
    HealthEvidence evidence;

    bool operator==(const HealthEvidenceCard &) const = default;
};
