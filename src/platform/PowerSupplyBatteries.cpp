/*
 * Builds one reading per system battery from the attribute files in sysfs. read() walks the supply
 * folders in a fixed order, drops what is no battery of the machine or has no known level, and
 * asks the two helpers for level and remaining time. Drivers differ in which attributes they
 * offer, so each helper tries its sources in turn and gives nothing when none is usable.
 */
#include "PowerSupplyBatteries.h"

#include "SmallFile.h"

#include <QDir>

#include <algorithm>

namespace PowerSupplyBatteries {

namespace {

// Now over full of the first pair the driver reports: energy (µWh) or charge (µAh).
std::optional<double> powerSupplyLevel(const QString &folder)
{
    // The driver's own percentage comes first: 80 gives 0.8. The pairs below are read only when it
    // is missing.
    if (const std::optional<quint64> capacity = SmallFile::readUnsigned(folder + QStringLiteral("/capacity")))
        return double(*capacity) / 100.0;
    for (const QString &kind : {QStringLiteral("energy"), QStringLiteral("charge")}) {
        const std::optional<quint64> now =
            SmallFile::readUnsigned(folder + u'/' + kind + QStringLiteral("_now"));
        const std::optional<quint64> full =
            SmallFile::readUnsigned(folder + u'/' + kind + QStringLiteral("_full"));
        // The units cancel out within a pair: 30,000,000 over 50,000,000 gives 0.6. A full value
        // of 0 is passed over, as it would divide by zero.
        if (now && full && *full >= 1)
            return double(*now) / double(*full);
    }
    return std::nullopt;
}

// The driver's own estimate, else what is left divided by the present drain.
std::optional<double> powerSupplySecondsToEmpty(const QString &folder)
{
    if (const std::optional<quint64> seconds =
            SmallFile::readUnsigned(folder + QStringLiteral("/time_to_empty_now")))
        return double(*seconds);
    const std::pair<QString, QString> pairs[]{{QStringLiteral("energy_now"), QStringLiteral("power_now")},
                                              {QStringLiteral("charge_now"), QStringLiteral("current_now")}};
    for (const auto &[left, drain] : pairs) {
        const std::optional<quint64> remaining = SmallFile::readUnsigned(folder + u'/' + left);
        const std::optional<quint64> rate = SmallFile::readUnsigned(folder + u'/' + drain);
        // µWh over µW, like µAh over µA, gives hours: 30,000,000 / 10,000,000 is 3 hours, or
        // 10,800 seconds. A drain of 0 gives no time, so the next pair is tried.
        if (remaining && rate && *rate > 0)
            return double(*remaining) / double(*rate) * 3600.0;
    }
    return std::nullopt;
}

} // namespace

QList<PowerSourceReading> read(const QString &sysRoot)
{
    const QString base = sysRoot + QStringLiteral("/class/power_supply");
    QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    // Sorting fixes the order of the result, with BAT0 ahead of BAT1.
    std::sort(names.begin(), names.end());
    QList<PowerSourceReading> batteries;
    for (const QString &name : names) {
        const QString folder = base + u'/' + name;
        if (SmallFile::readTrimmed(folder + QStringLiteral("/type")) != QByteArray("Battery"))
            continue;
        // This scope marks the battery of a peripheral such as a wireless mouse. Many drivers have
        // no scope file; the missing value compares unequal and the battery is kept.
        if (SmallFile::readTrimmed(folder + QStringLiteral("/scope")) == QByteArray("Device"))
            continue;
        const std::optional<double> level = powerSupplyLevel(folder);
        // A battery without a usable level is left out rather than reported as empty.
        if (!level)
            continue;
        // A missing status becomes empty text, so both flags below are false, just as they are for
        // "Full".
        const QByteArray status =
            SmallFile::readTrimmed(folder + QStringLiteral("/status")).value_or(QByteArray());
        batteries.append(
            {*level, status == "Charging", status == "Discharging", powerSupplySecondsToEmpty(folder)});
    }
    return batteries;
}

} // namespace PowerSupplyBatteries
