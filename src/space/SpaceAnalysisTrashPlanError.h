#pragma once

#include <QString>
#include <QtGlobal>

// Why a scanned entry cannot be frozen for the manual move: its current status could not be read
// (the system error number is kept but never shown), or it is no longer a regular file. Plain value,
// any thread.
struct SpaceAnalysisTrashPlanError
{
    enum class Kind
    {
        pathLookupFailed,
        notARegularFile,
    };

    Kind kind = Kind::pathLookupFailed;
    QString path;
    // The errno of a failed lookup; 0 otherwise.
    qint32 errorCode = 0;

    static SpaceAnalysisTrashPlanError pathLookupFailed(const QString &path, qint32 errorCode)
    {
        return {Kind::pathLookupFailed, path, errorCode};
    }
    static SpaceAnalysisTrashPlanError notARegularFile(const QString &path)
    {
        return {Kind::notARegularFile, path, 0};
    }

    QString description() const;

    bool operator==(const SpaceAnalysisTrashPlanError &) const = default;
};
