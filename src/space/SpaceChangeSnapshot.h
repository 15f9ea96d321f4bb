#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The version tags and fixed category order of the space-change history. Pure; any thread.
namespace SpaceChangeSemantics {

inline constexpr QStringView ruleVersion = u"mlpd1-v1";
inline constexpr QStringView capacitySemanticsVersion = u"ml33-34-v1";

// The stored words of every storage-destination category, in declaration order.
const QStringList &categoryIDOrder();

// A record's identity in memory: its time as the shortest decimal that reads back as the same double
// (always with a decimal point), "|", its fingerprint, "|", its total bytes. Never stored.
QString recordStamp(double createdAtEpochSeconds, const QString &scopeFingerprint, qint64 totalBytes);

} // namespace SpaceChangeSemantics

// One category's bytes and entries in a space-change snapshot. Plain value.
struct SpaceChangeCategoryMeasurement
{
    QString id;
    qint64 bytes = 0;
    qint64 entryCount = 0;

    bool operator==(const SpaceChangeCategoryMeasurement &) const = default;
};

// One anonymous record of a finished scan: when it finished, the salted fingerprint of its folders,
// the version tags, the total and the seven category totals, and its coverage. Holds no path or name.
// Plain value.
struct SpaceChangeSnapshot
{
    double createdAtEpochSeconds = 0;
    QString scopeFingerprint;
    QString ruleVersion;
    QString capacitySemanticsVersion;
    qint64 totalBytes = 0;
    QList<SpaceChangeCategoryMeasurement> categories;
    bool coverageComplete = true;
    qint64 unreadableDirectoryCount = 0;
    bool capacityIsUpperBound = false;
    qint64 datalessPlaceholderCount = 0;

    QString recordStamp() const
    {
        return SpaceChangeSemantics::recordStamp(createdAtEpochSeconds, scopeFingerprint, totalBytes);
    }

    // The stored form; nothing when the time is not finite (JSON has no form for it).
    std::optional<nlohmann::json> toJson() const;
    // Every key required with its JSON type, integers as integers; nothing otherwise.
    static std::optional<SpaceChangeSnapshot> fromJson(const nlohmann::json &json);

    bool operator==(const SpaceChangeSnapshot &) const = default;
};
