/*
 * Converts space-change snapshots to and from JSON, and supplies the fixed category order and the
 * in-memory stamp of a record. Reading goes through small typed lookups that give nothing for a
 * missing key or a wrong type, and a single such gap makes fromJson() refuse the whole snapshot.
 * Writing and reading must use the same keys, so a key renamed on one side makes stored records
 * unreadable on the other. Only presence and type are checked here, not ranges, category order or
 * sums.
 */
#include "SpaceChangeSnapshot.h"

#include "SpaceAnalysisDiagnosisCategoryID.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

using SnapshotJson = nlohmann::json;

// The pointer refers into `object`, so it is valid only while that value lives unchanged. A key
// holding JSON null still gives a pointer; the callers' type checks turn it down.
const SnapshotJson *snapshotMember(const SnapshotJson &object, const char *key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::optional<qint64> snapshotInteger(const SnapshotJson &object, const char *key)
{
    const SnapshotJson *value = snapshotMember(object, key);
    if (!value)
        return std::nullopt;
    // Tested first because the JSON library counts unsigned numbers as integers too, and reading a
    // large one as signed would wrap it to a negative. 9223372036854775807 is taken;
    // 9223372036854775808 gives nothing.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(number);
    }
    // Reached by signed values such as -5. A number written as 5.0 is floating point to the parser
    // and gives nothing.
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    return std::nullopt;
}

std::optional<QString> snapshotString(const SnapshotJson &object, const char *key)
{
    const SnapshotJson *value = snapshotMember(object, key);
    // get() throws on a value of another type, so the type is tested before it is called.
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::optional<bool> snapshotBoolean(const SnapshotJson &object, const char *key)
{
    const SnapshotJson *value = snapshotMember(object, key);
    if (!value || !value->is_boolean())
        return std::nullopt;
    return value->get<bool>();
}

std::optional<SpaceChangeCategoryMeasurement> snapshotMeasurement(const SnapshotJson &json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto id = snapshotString(json, "id");
    const auto bytes = snapshotInteger(json, "bytes");
    const auto entryCount = snapshotInteger(json, "entryCount");
    if (!id || !bytes || !entryCount)
        return std::nullopt;
    return SpaceChangeCategoryMeasurement{*id, *bytes, *entryCount};
}

} // namespace

namespace SpaceChangeSemantics {

const QStringList &categoryIDOrder()
{
    // Built once, on the first call, even when threads race for it; the returned reference then
    // stays valid for the rest of the program.
    static const QStringList order = [] {
        QStringList ids;
        for (const SpaceAnalysisDiagnosisCategoryID id : allCases<SpaceAnalysisDiagnosisCategoryID>())
            ids.append(storedForm(id));
        return ids;
    }();
    return order;
}

QString recordStamp(double createdAtEpochSeconds, const QString &scopeFingerprint, qint64 totalBytes)
{
    // Fixed notation writes out every zero: the largest double takes 309 digits and the tiniest
    // ones fewer than 330 characters, so the conversion always fits.
    char digits[400];
    const auto written =
        std::to_chars(std::begin(digits), std::end(digits), createdAtEpochSeconds, std::chars_format::fixed);
    QString time = QString::fromLatin1(digits, written.ptr - digits);
    // A whole number comes out without a point, so 1700000000 with fingerprint "ab" and 1024 bytes
    // gives "1700000000.0|ab|1024". Infinity and NaN are words, not digits, and get no ".0".
    if (std::isfinite(createdAtEpochSeconds) && !time.contains(u'.'))
        time += QStringLiteral(".0");
    return time + u'|' + scopeFingerprint + u'|' + QString::number(totalBytes);
}

} // namespace SpaceChangeSemantics

std::optional<nlohmann::json> SpaceChangeSnapshot::toJson() const
{
    if (!std::isfinite(createdAtEpochSeconds))
        return std::nullopt;
    // Made an array explicitly: a default JSON value is null, and with no categories it would stay
    // null, which fromJson() refuses.
    SnapshotJson measured = SnapshotJson::array();
    for (const SpaceChangeCategoryMeasurement &category : categories)
        measured.push_back({{"id", category.id.toStdString()},
                            {"bytes", category.bytes},
                            {"entryCount", category.entryCount}});
    return SnapshotJson{
        {"createdAt", createdAtEpochSeconds},
        {"scopeFingerprint", scopeFingerprint.toStdString()},
        {"ruleVersion", ruleVersion.toStdString()},
        {"capacitySemanticsVersion", capacitySemanticsVersion.toStdString()},
        {"totalBytes", totalBytes},
        {"categories", std::move(measured)},
        {"coverageComplete", coverageComplete},
        {"unreadableDirectoryCount", unreadableDirectoryCount},
        {"capacityIsUpperBound", capacityIsUpperBound},
        {"datalessPlaceholderCount", datalessPlaceholderCount},
    };
}

std::optional<SpaceChangeSnapshot> SpaceChangeSnapshot::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        return std::nullopt;
    const SnapshotJson *createdAt = snapshotMember(json, "createdAt");
    const SnapshotJson *categories = snapshotMember(json, "categories");
    const auto fingerprint = snapshotString(json, "scopeFingerprint");
    const auto rules = snapshotString(json, "ruleVersion");
    const auto capacity = snapshotString(json, "capacitySemanticsVersion");
    const auto total = snapshotInteger(json, "totalBytes");
    const auto complete = snapshotBoolean(json, "coverageComplete");
    const auto unreadable = snapshotInteger(json, "unreadableDirectoryCount");
    const auto upperBound = snapshotBoolean(json, "capacityIsUpperBound");
    const auto dataless = snapshotInteger(json, "datalessPlaceholderCount");
    // The time may be an integer or a fraction, since a whole number of seconds is still a valid
    // double; the counts must be integers. This test has to come before the dereferences below.
    if (!createdAt || !createdAt->is_number() || !categories || !categories->is_array() || !fingerprint ||
        !rules || !capacity || !total || !complete || !unreadable || !upperBound || !dataless)
        return std::nullopt;
    SpaceChangeSnapshot snapshot;
    snapshot.createdAtEpochSeconds = createdAt->get<double>();
    snapshot.scopeFingerprint = *fingerprint;
    snapshot.ruleVersion = *rules;
    snapshot.capacitySemanticsVersion = *capacity;
    snapshot.totalBytes = *total;
    for (const SnapshotJson &element : *categories) {
        const auto measurement = snapshotMeasurement(element);
        // One unreadable category drops the whole snapshot, because a shortened list would no
        // longer match the total.
        if (!measurement)
            return std::nullopt;
        snapshot.categories.append(*measurement);
    }
    snapshot.coverageComplete = *complete;
    snapshot.unreadableDirectoryCount = *unreadable;
    snapshot.capacityIsUpperBound = *upperBound;
    snapshot.datalessPlaceholderCount = *dataless;
    return snapshot;
}
