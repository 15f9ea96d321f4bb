/*
 * Lets GoogleTest, which finds PrintTo by argument type, show a relaunch child by its fields and a
 * failure by its stored word.
 */
#pragma once

#include "UpdateRelaunchChild.h"

#include <ostream>

// Readable failure messages for relaunch values.
inline void PrintTo(const UpdateRelaunchChild &child, std::ostream *stream)
{
    *stream << "{token " << child.token.toStdString() << ", pid " << child.pid << ", bundlePath "
            << child.bundlePath.toStdString() << ", build " << child.build << '}';
}

inline void PrintTo(UpdateRelaunchFailure failure, std::ostream *stream)
{
    *stream << storedForm(failure).toStdString();
}
