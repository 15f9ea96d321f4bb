/*
 * Tests a JSON parser that returns either the document or a message saying where it was refused.
 * It rejects repeated keys, numbers out of range, deep nesting and malformed text, naming a byte
 * position or a key path where there is one. The parser can also hand the elements of one
 * top-level array to a callback instead of keeping them, and must then refuse the same documents
 * with the same messages. Whether a valid number fits a field is left to JsonObjectReader.
 */
#include "StrictJsonParser.h"

#include "JsonObjectReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Measures the text up to its terminating null, so it suits literals without embedded nulls; the
// other tests pass an explicit size.
std::expected<nlohmann::json, QString> strictlyParsed(const char *text)
{
    return StrictJsonParser::parse(QByteArrayView(text));
}

} // namespace

TEST(StrictJsonParser, ReadsWhatTheStoresWriteExactly)
{
    const auto parsed = strictlyParsed(R"({"entries": [{"id": "A", "inode": 18446744073709551615,
        "bytes": -9223372036854775808, "date": 86401.5, "note": null, "done": true}], "schemaVersion": 1})");
    ASSERT_TRUE(parsed) << parsed.error().toStdString();
    const nlohmann::json &entry = (*parsed)["entries"][0];
    // The largest unsigned and, below, the smallest signed 64-bit value. Neither would survive
    // exactly if all numbers were read into one integer type, or the first one into a double.
    EXPECT_EQ(entry["inode"].get<quint64>(), 18446744073709551615ULL);
    EXPECT_EQ(entry["bytes"].get<qint64>(), std::numeric_limits<qint64>::min());
    EXPECT_DOUBLE_EQ(entry["date"].get<double>(), 86401.5);
    EXPECT_TRUE(entry["note"].is_null());
    EXPECT_EQ(parsed->dump(), nlohmann::json::parse(parsed->dump()).dump());
    // The same key in different objects is no repetition.
    EXPECT_TRUE(strictlyParsed(R"({"id": 1, "a": {"id": 2}, "b": [{"id": 3}, {"id": 4}]})"));
}

TEST(StrictJsonParser, RefusesWhatALenientReaderWouldLetThrough)
{
    // One level more than allowed, while deepest uses exactly the permitted depth and has to
    // parse.
    const std::string deep = std::string(StrictJsonParser::maximumDepth + 1, '[') +
                             std::string(StrictJsonParser::maximumDepth + 1, ']');
    const std::string deepest =
        std::string(StrictJsonParser::maximumDepth, '[') + std::string(StrictJsonParser::maximumDepth, ']');
    const struct
    {
        const char *name;
        std::string text;
        // Byte positions count from 1. For a bad number it is the number's last byte: 1e400 fills
        // bytes 15 to 19, so 19 is reported. For the cut document of 20 bytes it is 21, just past
        // the end. Array indexes in key paths count from 0, so entries[1] is the second element.
        QString reason;
    } table[] = {
        {"a number beyond every type", R"({"createdAt": 1e400})", u"第 19 字节附近的数字超出可表示的范围"_qs},
        {"a negative one", R"({"createdAt": -1e400})", u"第 20 字节附近的数字超出可表示的范围"_qs},
        {"a key twice at the top", R"({"schemaVersion":1,"rules":[1],"rules":[]})",
         u"“rules”在同一对象中出现了两次"_qs},
        {"a key twice in an element", R"({"entries": [{"id": "A"}, {"id": "B", "id": "C"}]})",
         u"“entries[1].id”在同一对象中出现了两次"_qs},
        {"a key twice further down",
         R"({"rules": [{"kind": {"path": "/a", "type": "fixedPath", "path": "/b"}}]})",
         u"“rules[0].kind.path”在同一对象中出现了两次"_qs},
        {"nesting too deep", deep, u"嵌套超过 64 层"_qs},
        {"something after the value", R"({"schemaVersion": 1} {})", u"第 22 字节附近不是有效的 JSON"_qs},
        {"a cut document", R"({"schemaVersion": 1,)", u"第 21 字节附近不是有效的 JSON"_qs},
        {"nothing at all", "", u"第 1 字节附近不是有效的 JSON"_qs},
        {"invalid UTF-8", "{\"name\": \"\xff\"}", u"第 11 字节附近不是有效的 JSON"_qs},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        const auto parsed =
            StrictJsonParser::parse(QByteArrayView(row.text.data(), qsizetype(row.text.size())));
        // error() may be read only on a failed result, so a document that parses by mistake has to
        // stop the test here.
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.error(), row.reason);
    }
    EXPECT_TRUE(StrictJsonParser::parse(QByteArrayView(deepest.data(), qsizetype(deepest.size()))));
}

TEST(StrictJsonParser, NumbersTooLargeForAFieldAreRefusedByTheFieldsReader)
{
    // 2^64 is valid JSON; it arrives as a double, which no integer field takes.
    const auto parsed = strictlyParsed(
        R"({"count": 18446744073709551616, "inode": 18446744073709551616, "whole": 4.0, "beyond": 9007199254740994.0})");
    ASSERT_TRUE(parsed);
    const struct
    {
        // 18446744073709551616 is one more than the largest quint64. The value of beyond is whole
        // and would fit a qint64, but written as a floating-point number of that size it is
        // refused, while 4.0 in the same document reads as 4.
        const char *key;
        bool asUnsigned;
        const char *reason;
    } table[] = {
        {"count", false, "“count”应为整数"},
        {"inode", true, "“inode”应为非负整数"},
        {"beyond", false, "“beyond”应为整数"},
    };
    for (const auto &row : table) {
        // A new reader for each row ties the failure to the field just read.
        JsonObjectReader reader(*parsed, {});
        if (row.asUnsigned)
            reader.unsignedInteger(row.key);
        else
            reader.integer(row.key);
        ASSERT_TRUE(reader.failure()) << row.key;
        EXPECT_EQ(*reader.failure(), QString::fromUtf8(row.reason));
    }
    JsonObjectReader reader(*parsed, {});
    EXPECT_EQ(reader.integer("whole"), 4);
    EXPECT_FALSE(reader.failure());
}

TEST(StrictJsonParser, HandsOverTheElementsOfOneArrayWithTheirText)
{
    // Keeps what the callback receives so that it can be examined after parsing has ended.
    struct Element
    {
        std::size_t index;
        nlohmann::json value;
        std::string text;
    };
    const auto streamed = [](const std::string &document) {
        std::vector<Element> elements;
        const auto parsed = StrictJsonParser::parse(
            QByteArrayView(document.data(), qsizetype(document.size())), "entries",
            [&elements](std::size_t index, nlohmann::json &&value, QByteArrayView text) {
                // The view does not own its bytes, so the text is copied out before it is stored.
                elements.push_back({index, std::move(value), text.toByteArray().toStdString()});
            });
        return std::make_pair(parsed, elements);
    };

    // Holds several traps for finding where an element ends: a closing brace inside a string,
    // nested arrays and objects, uneven spacing around commas, and a second "entries" below z that
    // is not the one being streamed.
    const std::string document = "{\"a\": [{\"x\": 1}], \"entries\": [\n    {\n      \"id\": 10,\n      \"n\": [1, {\"y\": "
                                 "\"}\"}]\n    }, 7 ,[ 2.5 ],{}\n  ], \"z\": {\"entries\": [{\"k\": 1}]}}";
    const auto [parsed, elements] = streamed(document);
    ASSERT_TRUE(parsed) << parsed.error().toStdString();
    // The member is left empty; everything else, an inner "entries" included, is kept.
    EXPECT_EQ(*parsed, nlohmann::json::parse(R"({"a": [{"x": 1}], "entries": [], "z": {"entries": [{"k": 1}]}})"));
    // The checks below index up to 3, so a shorter list has to stop the test.
    ASSERT_EQ(elements.size(), 4U);
    EXPECT_EQ(elements[0].index, 0U);
    EXPECT_EQ(elements[0].value, nlohmann::json::parse(R"({"id": 10, "n": [1, {"y": "}"}]})"));
    // The text is the source from the opening to the closing brace with its line breaks and
    // indentation intact, not a rewritten form of the value.
    EXPECT_EQ(elements[0].text, "{\n      \"id\": 10,\n      \"n\": [1, {\"y\": \"}\"}]\n    }");
    EXPECT_EQ(elements[1].index, 1U);
    EXPECT_EQ(elements[1].value, 7);
    // A bare number is handed over as a value but with empty text; objects and arrays come with
    // theirs.
    EXPECT_EQ(elements[1].text, "");
    EXPECT_EQ(elements[2].text, "[ 2.5 ]");
    EXPECT_EQ(elements[3].index, 3U);
    EXPECT_EQ(elements[3].text, "{}");

    // The same refusals, with the same places, as when the document is kept whole.
    for (const std::string &refused : {std::string(R"({"entries": [{"a": 1}, {"b": 1, "b": 2}]})"),
                                       std::string(R"({"entries": [{"a": 1}], "entries": []})"),
                                       std::string(R"({"entries": [{"a": 1}, {"b": 1e400}]})"),
                                       std::string(R"({"entries": [{"a": 1}, )")}) {
        // Each document is refused twice, kept whole and streamed, and the messages are compared
        // with each other. They cover a repeated key inside an element, the streamed member itself
        // repeated, a number out of range and a cut document.
        const auto whole = StrictJsonParser::parse(QByteArrayView(refused.data(), qsizetype(refused.size())));
        const auto [streamedResult, handed] = streamed(refused);
        ASSERT_FALSE(whole) << refused;
        ASSERT_FALSE(streamedResult) << refused;
        EXPECT_EQ(streamedResult.error(), whole.error()) << refused;
    }
}
