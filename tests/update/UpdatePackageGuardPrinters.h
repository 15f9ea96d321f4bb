/*
 * Lets GoogleTest, which finds PrintTo by argument-dependent lookup, show a refusal field by
 * field.
 */
#pragma once

#include "UpdatePackageGuard.h"

#include <ostream>

// Readable failure messages for package-guard results.
inline void PrintTo(const UpdatePackageGuardError &error, std::ostream *stream)
{
    *stream << "{kind " << int(error.kind) << ", number " << error.number << ", text \"" << error.text.toStdString()
            << "\", second \"" << error.secondText.toStdString() << "\"}";
}

// Success prints no value, so the template also works for a T that is void or has no printer.
template <typename T> void PrintTo(const std::expected<T, UpdatePackageGuardError> &result, std::ostream *stream)
{
    if (result.has_value())
        *stream << "success";
    else
        PrintTo(result.error(), stream);
}
