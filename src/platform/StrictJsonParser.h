#pragma once

#include <QByteArrayView>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <expected>
#include <functional>
#include <string_view>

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

// One element of the streamed array (see below): its position in the array, its value and its text
// exactly as it stands in the document (from its first to its last byte; empty for an element that
// is not an object or an array).
using ArrayElementSink = std::function<void(std::size_t index, nlohmann::json &&value, QByteArrayView text)>;

// As parse(), with the same checks, but each element of the array that is the top object's member
// `arrayMember` is handed to `sink` as soon as it has been read and is not kept: in the document
// returned that member is an empty array. A large document is so never held as one value. Elements
// arrive in order; the document may still be refused after some of them have arrived.
std::expected<nlohmann::json, QString> parse(QByteArrayView bytes, std::string_view arrayMember,
                                             const ArrayElementSink &sink);

} // namespace StrictJsonParser
