#pragma once

#include "PropertyListLimits.h"

#include <QByteArrayView>
#include <QVariant>

#include <expected>

// Reads a property list in its binary form ("bplist00", the objects, an offset table and a trailer of
// 32 bytes) into Qt values. Only the objects the top object reaches are read, each through its
// references: every reference counts against `budget` all that it reaches (values, and the bytes of
// strings and data), so an object referenced many times counts at every use, while it is decoded once
// and its value shared by every reference. The memory every value takes (dates included) counts
// against the budget's bound once, when it is decoded, before it is built. Unreadable: a width,
// count, offset or reference out of range, an object running into the offset table, a reference
// cycle, a type this format does not read (null, fill, UTF-8 strings), a dictionary key that is not a
// string, an integer outside 64 bits. Every step is linear in the list's bytes. Pure; any thread.
std::expected<QVariant, PropertyListRefusal> readBinaryPropertyList(QByteArrayView bytes,
                                                                    PropertyListBudget &budget);
