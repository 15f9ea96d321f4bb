/*
 * Names the sort options for display and orders applications by them. Sorting works on small key
 * and index pairs instead of the applications, which are moved into the result once their order is
 * settled.
 */
#include "ApplicationSortOption.h"

#include "LocalizedStandardOrder.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace ApplicationSortOptions {

QString localizedName(ApplicationSortOption option)
{
    switch (option) {
    case ApplicationSortOption::name:
        return QCoreApplication::translate("ApplicationSortOption", "名称");
    case ApplicationSortOption::size:
        return QCoreApplication::translate("ApplicationSortOption", "占用空间");
    case ApplicationSortOption::modified:
        return QCoreApplication::translate("ApplicationSortOption", "最近修改");
    }
    // Reached only when no case above matches.
    return storedForm(option);
}

} // namespace ApplicationSortOptions

namespace ApplicationSorting {

QList<InstalledApplication> sorted(QList<InstalledApplication> applications, ApplicationSortOption option)
{
    // Sort keys are made once per name; comparing them is what the collator's compare does per pair.
    const QCollator collator = LocalizedStandardOrder::collator();
    struct Keyed
    {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(applications.size()));
    for (qsizetype i = 0; i < applications.size(); ++i)
        keyed.push_back({collator.sortKey(applications[i].name), i});

    // Size puts the larger first and modified the newer, in whole seconds; equal values, and the
    // name option itself, fall through to the ascending name key. Two applications A and B of
    // equal size thus come out as A, B.
    const auto before = [&](const Keyed &a, const Keyed &b) {
        const InstalledApplication &x = applications[a.index];
        const InstalledApplication &y = applications[b.index];
        if (option == ApplicationSortOption::size && x.allocatedBytes != y.allocatedBytes)
            return x.allocatedBytes > y.allocatedBytes;
        if (option == ApplicationSortOption::modified && x.modifiedSeconds != y.modifiedSeconds)
            return x.modifiedSeconds > y.modifiedSeconds;
        return a.key.compare(b.key) < 0;
    };
    // Stable, so applications with equal keys keep their incoming order.
    std::stable_sort(keyed.begin(), keyed.end(), before);

    QList<InstalledApplication> result;
    result.reserve(applications.size());
    // Moving has to wait until here because the comparison reads the applications during the sort.
    for (const Keyed &entry : keyed)
        result.append(std::move(applications[entry.index]));
    return result;
}

} // namespace ApplicationSorting
