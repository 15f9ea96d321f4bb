#pragma once

#include "StoredWords.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// Which scanner walks a scope.
enum class ScannerKind
{
    disk,
    application,
    residue,
    association
};

template <> struct StoredWords<ScannerKind>
{
    static constexpr StoredWord<ScannerKind> table[]{
        {ScannerKind::disk, u"disk"},
        {ScannerKind::application, u"application"},
        {ScannerKind::residue, u"residue"},
        {ScannerKind::association, u"association"},
    };
};

// The scan phase a scope or an issue belongs to.
enum class ScanPhase
{
    discover,
    measure,
    inspect,
    associate
};

template <> struct StoredWords<ScanPhase>
{
    static constexpr StoredWord<ScanPhase> table[]{
        {ScanPhase::discover, u"discover"},
        {ScanPhase::measure, u"measure"},
        {ScanPhase::inspect, u"inspect"},
        {ScanPhase::associate, u"associate"},
    };
};

// How a scope is walked, as its scanner declares it. Descriptive: the inspectors and the plan read
// it; nothing reads it back to steer a walk.
struct ScanPolicy
{
    bool recursive = false;
    std::optional<int> maximumDepth;
    bool skipsHiddenFiles = false;
    // Item types that can become candidates, such as "regularFile" and "directory".
    QStringList acceptedTypes;
    QStringList extensions;
    // Folder extensions treated as package boundaries and not entered.
    QStringList excludedPackageExtensions;
    // A short fixed description of the matching rule, or a rule code.
    QString matching;
    std::optional<qint64> maximumReadBytes;
    // Seconds allowed for opening one directory.
    std::optional<double> directoryOpenTimeout;
    std::optional<int> measurementConcurrency;

    bool operator==(const ScanPolicy &) const = default;
};

// One scope a scanner walks. Its `id` is chosen by the scanner (the cleanup scan uses the location
// identifier, such as "user-caches"); evidence origins refer to it. Plain value, any thread.
struct ScanScope
{
    QString id;
    ScannerKind scanner = ScannerKind::disk;
    ScanPhase phase = ScanPhase::discover;
    QString rootPath;
    // The one item aimed at, when the scope is a single target.
    std::optional<QString> targetPath;
    std::optional<QString> associatedApplicationID;
    std::optional<QString> associatedBundleIdentifier;
    ScanPolicy policy;

    bool operator==(const ScanScope &) const = default;
};
