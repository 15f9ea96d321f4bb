#pragma once

#include <QByteArrayView>
#include <QString>

#include <nlohmann/json.hpp>

#include <expected>

// Turns the bytes of a stored document into its JSON value, refusing what a lenient reading would
// let through unnoticed: a key that appears twice in one object (a lenient reader keeps the last one,
// and the next save drops what the first held), a number too large for any type (1e400), nesting
// deeper than `maximumDepth`, and anything after the value. It never throws; every failure is a
// text in the user's language that says where the document stops being acceptable. Numbers that
// are valid JSON but too large for a field's type (18446744073709551616 for a signed count) are left
// to JsonObjectReader, which knows each field's type. Every store reads its document through here.
// Stateless; any thread.
namespace StrictJsonParser {

// Far deeper than any document the application writes.
inline constexpr int maximumDepth = 64;

std::expected<nlohmann::json, QString> parse(QByteArrayView bytes);

} // namespace StrictJsonParser
