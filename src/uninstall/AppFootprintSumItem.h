#pragma once

#include "AppFootprintTier.h"
#include "StoredWords.h"

#include <QString>
#include <QtGlobal>

// One addend of a footprint's de-duplicated sum: the bundle or one leftover, with its standardised
// path and its file identity. Plain value, any thread.
struct AppFootprintSumItem
{
    AppFootprintTier tier = AppFootprintTier::userResidue;
    QString path;
    qint64 allocatedBytes = 0;
    quint64 deviceID = 0;
    quint64 inode = 0;

    bool operator==(const AppFootprintSumItem &) const = default;
};

// An addend left out of the sum because an earlier kept addend already counts it: the same path,
// the same file (device and inode), or a folder that holds it. Plain value, any thread.
struct AppFootprintDedupExclusion
{
    enum class Cause
    {
        duplicatePath,
        duplicateFileIdentity,
        nestedPath,
    };

    QString excludedPath;
    QString keptPath;
    Cause cause = Cause::duplicatePath;

    bool operator==(const AppFootprintDedupExclusion &) const = default;
};

template <> struct StoredWords<AppFootprintDedupExclusion::Cause>
{
    using Cause = AppFootprintDedupExclusion::Cause;
    static constexpr StoredWord<Cause> table[]{
        {Cause::duplicatePath, u"duplicatePath"},
        {Cause::duplicateFileIdentity, u"duplicateFileIdentity"},
        {Cause::nestedPath, u"nestedPath"},
    };
};
