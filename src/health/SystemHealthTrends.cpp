/*
 * Builds the next trend document from a sample and converts documents to and from JSON.
 * recording() appends to a copy and passes it through trimmed(), which keeps the size bounded. The
 * three short series are limited by count, the disk series by age and by a minimum spacing. Both
 * JSON directions go through all the series and check for problems once at the end, so a document
 * is converted whole or not at all.
 */
#include "SystemHealthTrends.h"

#include "JsonObjectReader.h"
#include "StoredDate.h"
#include "StrictJsonParser.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

// These steps are what the document stores, so changing them would mix two scales within one saved
// series. A missing reading is plotted at 0, below normal.
double trendsMemoryPressureStep(MemoryPressureLevel level)
{
    switch (level) {
    case MemoryPressureLevel::normal:
        return 1;
    case MemoryPressureLevel::warning:
        return 2;
    case MemoryPressureLevel::critical:
        return 4;
    case MemoryPressureLevel::unavailable:
        return 0;
    }
    return 0;
}

QList<SystemHealthTrendPoint> trendsLastPoints(const QList<SystemHealthTrendPoint> &points)
{
    if (points.size() <= SystemHealthTrends::shortSeriesLimit)
        return points;
    // With 61 points this slices from index 1 and drops the oldest.
    return points.sliced(points.size() - SystemHealthTrends::shortSeriesLimit);
}

nlohmann::json trendsPointsJson(const QList<SystemHealthTrendPoint> &points, bool &finite)
{
    nlohmann::json array = nlohmann::json::array();
    for (const SystemHealthTrendPoint &point : points) {
        const double timestamp = StoredDate::toReferenceSeconds(point.timestamp);
        // The flag only goes from true to false and is shared by the calls for all four series, so
        // one bad number rejects the document. Without it the library would write NaN or infinity
        // as null.
        finite = finite && std::isfinite(timestamp) && std::isfinite(point.value);
        array.push_back({{"timestamp", timestamp}, {"value", point.value}});
    }
    return array;
}

SystemHealthTrendPoint trendsPointFromJson(JsonObjectReader &reader)
{
    SystemHealthTrendPoint point;
    point.timestamp = reader.referenceDate("timestamp");
    point.value = reader.number("value");
    return point;
}

} // namespace

// The short series gain a point from each sample. The disk series gains one only when it is empty
// or its last point is at least 21,600 s (six hours) older, so a sample after 5 h 59 min adds
// none.
SystemHealthTrends SystemHealthTrends::recording(const SystemHealthSample &sample) const
{
    SystemHealthTrends next = *this;
    const QDateTime &at = sample.capturedAt;
    next.cpu.append({at, sample.cpuLoad});
    next.memoryPressure.append({at, trendsMemoryPressureStep(sample.memoryPressure)});
    next.network.append({at, sample.network.downloadBytesPerSecond + sample.network.uploadBytesPerSecond});
    // A clock set back gives a negative spacing, which adds nothing.
    if (next.disk.isEmpty() || next.disk.last().timestamp.msecsTo(at) >= diskSpacingSeconds * 1000)
        next.disk.append({at, double(sample.volumeFreeBytes)});
    return next.trimmed(at);
}

SystemHealthTrends SystemHealthTrends::trimmed(const QDateTime &now) const
{
    // Starts from a default document, so the version becomes the current one whatever was loaded.
    SystemHealthTrends bounded;
    bounded.cpu = trendsLastPoints(cpu);
    bounded.memoryPressure = trendsLastPoints(memoryPressure);
    bounded.network = trendsLastPoints(network);
    const QDateTime oldest = now.addSecs(-diskWindowSeconds);
    // Each point is tested, as a loaded list may be out of time order. A point exactly 30 days old
    // stays, so six-hour spacing leaves at most 121 points.
    for (const SystemHealthTrendPoint &point : disk) {
        if (point.timestamp >= oldest)
            bounded.disk.append(point);
    }
    return bounded;
}

std::optional<QByteArray> SystemHealthTrends::toJson() const
{
    bool finite = true;
    const nlohmann::json document{{"formatVersion", formatVersion},
                                  {"cpu", trendsPointsJson(cpu, finite)},
                                  {"memoryPressure", trendsPointsJson(memoryPressure, finite)},
                                  {"network", trendsPointsJson(network, finite)},
                                  {"disk", trendsPointsJson(disk, finite)}};
    if (!finite)
        return std::nullopt;
    return QByteArray::fromStdString(document.dump());
}

std::optional<SystemHealthTrends> SystemHealthTrends::fromJson(const QByteArray &bytes)
{
    const std::expected<nlohmann::json, QString> parsed = StrictJsonParser::parse(bytes);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const nlohmann::json &json = *parsed;
    JsonObjectReader reader(json, {});
    SystemHealthTrends trends;
    // The member must be there, but its value is not compared with the current version.
    trends.formatVersion = reader.integer("formatVersion");
    trends.cpu = reader.objectList("cpu", trendsPointFromJson);
    trends.memoryPressure = reader.objectList("memoryPressure", trendsPointFromJson);
    trends.network = reader.objectList("network", trendsPointFromJson);
    trends.disk = reader.objectList("disk", trendsPointFromJson);
    if (reader.failed())
        return std::nullopt;
    return trends;
}
