#pragma once

#include "Clock.h"
#include "InstalledApplication.h"
#include "OperationPlan.h"
#include "UninstallExecutionReport.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The identity of an uninstalled application as its executed plan froze it: name, bundle identifier,
// bundle path and the bundle folder's device, inode, size and modification time. The post-uninstall
// recheck looks for what is left of exactly this identity, never for what an earlier scan listed.
// Equal when every field is equal. Plain value, any thread.
struct UninstallRecheckAnchor
{
    QString applicationName;
    QString bundleIdentifier;
    QString applicationPath;
    quint64 deviceID = 0;
    quint64 inode = 0;
    qint64 logicalBytes = 0;
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    // The anchor of a run: taken from the plan's first application-bundle item, which alone decides,
    // and only when its frozen bundle identifier is the one the run's report names. Nothing without a
    // plan, a report or such an item.
    static std::optional<UninstallRecheckAnchor>
    extract(const std::optional<OperationPlan> &plan, const std::optional<UninstallExecutionReport> &report);

    // The application record the scanners are given for this identity: id "recheck|<identifier>",
    // the folder holding the bundle as its root, no version or signature, nothing measured, and
    // evidence from a new scan context started at the clock's reading.
    InstalledApplication makeSyntheticApplication(const Clock &clock = systemClock()) const;

    bool operator==(const UninstallRecheckAnchor &) const = default;
};
