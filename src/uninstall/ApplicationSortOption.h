#pragma once

#include "InstalledApplication.h"
#include "StoredWords.h"

#include <QList>

// The orders of the application browser. Each is a stable sort: applications the order leaves level
// keep their order in the input.
enum class ApplicationSortOption
{
    // By name in the localized standard order (letter case ignored, digit runs by value).
    name,
    // Largest allocated size first; equal sizes by name.
    size,
    // Most recent whole second of modification first (nanoseconds are not looked at); equal seconds
    // by name.
    modified,
};

template <> struct StoredWords<ApplicationSortOption>
{
    static constexpr StoredWord<ApplicationSortOption> table[]{
        {ApplicationSortOption::name, u"名称"},
        {ApplicationSortOption::size, u"占用空间"},
        {ApplicationSortOption::modified, u"最近修改"},
    };
};

namespace ApplicationSortOptions {

// The stored word passed through the translation lookup; the stored word itself is never translated.
QString localizedName(ApplicationSortOption option);

} // namespace ApplicationSortOptions

namespace ApplicationSorting {

// The applications in the option's order. Pure; any thread (each call uses a collator of its own).
QList<InstalledApplication> sorted(QList<InstalledApplication> applications, ApplicationSortOption option);

} // namespace ApplicationSorting
