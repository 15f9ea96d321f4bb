#pragma once

#include "PropertyListLimits.h"

#include <QByteArrayView>
#include <QVariant>

#include <expected>

// Reads a property list in its XML form into Qt values, in one pass over the markup's tokens with
// Qt's stream reader, counting every value and every byte of text against `budget` as it reads, so
// that reading stops at the first token past a bound. Reads the plist elements (`plist`, `dict`,
// `array`, `key`, `string`, `integer`, `real`, `date`, `data`, `true`, `false`), with the XML
// declaration, a document type without an internal subset, comments, character data sections and
// whitespace between elements; anything else is unreadable: another element, a processing
// instruction, a document type with an internal subset (which could declare entities), an entity
// other than the five predefined ones, text between elements, a value after the top one, an encoding
// other than UTF-8, a NUL byte. Every step is linear in the list's bytes. Pure; any thread.
std::expected<QVariant, PropertyListRefusal> readXmlPropertyList(QByteArrayView bytes, PropertyListBudget &budget);
