/*
 * Builds update manifests as JSON text, with chosen values replaced or members appended, and
 * checks how UpdateManifest parses them and turns them into the canonical payload. Each parsing
 * row states either the exact refusal or acceptance, so the table also fixes which check wins when
 * a document has two faults. The duplicate-key scan is tested on raw bytes, apart from parsing.
 * The payload tests compare a fixed byte string, then vary the document's form and the values
 * separately. The member list here and UpdateManifestSigner::sample() must agree, or comparing a
 * parsed manifest with the sample fails.
 */
#include "UpdateManifest.h"

#include "UpdateManifestPrinters.h"
#include "UpdateManifestSigner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <utility>
#include <vector>

namespace {

using ManifestMembers = std::vector<std::pair<std::string, std::string>>;
using ManifestKind = UpdateManifestError::Kind;

// Base64 turns 64 bytes into 22 groups of four, 88 characters, of which the last two are padding.
// The cut positions in the signature rows rely on this length.
const std::string manifestSignature88 = QByteArray(64, '\x01').toBase64().toStdString();

// The members of UpdateManifestSigner::sample() as JSON texts, in document order.
ManifestMembers manifestSampleMembers()
{
    return {
        {"schemaVersion", "1"},
        {"channel", R"("release")"},
        {"version", R"("2.0.0")"},
        {"build", "300"},
        {"minSystemVersion", R"("14.0")"},
        {"packageURL", R"("https://updates.example.com/Mirelune-2.0.0.zip")"},
        {"packageSHA256", '"' + std::string(64, 'a') + '"'},
        {"packageBytes", "1024"},
        {"publishedAt", R"("2026-12-01T08:00:00Z")"},
        {"notes", R"("修复与改进")"},
        {"signature", '"' + manifestSignature88 + '"'},
    };
}

// The sample's members with some values replaced (an empty value removes the member) and others
// appended; the keys are written exactly as given, escapes included.
QByteArray manifestText(const ManifestMembers &replaced = {}, const ManifestMembers &appended = {})
{
    std::string text = "{";
    const auto add = [&](const std::string &key, const std::string &value) {
        // An empty C++ string leaves the member out, while a value of two quotes writes an empty
        // JSON string; "notes missing" and "empty version" depend on the difference.
        if (value.empty())
            return;
        // A size above 1 means that a member already follows the brace, so no stray comma appears
        // when the first members are removed.
        if (text.size() > 1)
            text += ", ";
        text += '"' + key + "\": " + value;
    };
    for (const auto &[key, value] : manifestSampleMembers()) {
        // A replacement keeps its member's place in the document. If a key is replaced twice the
        // last value wins, and a key that the sample lacks has no effect.
        std::string written = value;
        for (const auto &[replacedKey, replacement] : replaced) {
            if (replacedKey == key)
                written = replacement;
        }
        add(key, written);
    }
    for (const auto &[key, value] : appended)
        add(key, value);
    return QByteArray::fromStdString(text + "}");
}

QByteArray manifestPaddedTo(qsizetype size)
{
    QByteArray text = manifestText();
    // The blanks go in right after the opening brace, where JSON allows whitespace, so only the
    // size changes. The requested size must not be below that of the plain text.
    text.insert(1, QByteArray(size - text.size(), ' '));
    return text;
}

QByteArray manifestUtf16(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    // Two bytes per code unit, in the machine's byte order and without a byte-order mark. The
    // QByteArray copies them, so they outlive the local QString.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The variant must hold the same alternative as the parser's error to compare equal, which is why
// callers write qint64(2) and not a plain 2.
UpdateManifestError manifestRefusal(ManifestKind kind,
                                    std::variant<std::monostate, qint64, QString> payload = {})
{
    return {kind, std::move(payload)};
}

const QString manifestDecodingError = QStringLiteral("DecodingError");

} // namespace

// Several rows carry two faults and so fix the order of the checks: the NFC pair adds unknown keys
// yet is refused as a duplicate, and an unknown channel is reported before an empty version.
TEST(UpdateManifestTest, RefusesWithTheFirstFailedCheck)
{
    // The text cut at 40 bytes ends just before the closing quote of "release".
    // 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds. 1.0 and 1e3 are
    // whole in value but refused for the way they are written. The signature with a line break has
    // 44 + 1 + 43 = 88 characters once the escape is read, so a length check alone would let it
    // pass.
    const struct
    {
        const char *name;
        // Limits are tested on both sides: 65,536 bytes pass and 65,537 do not, 0 package bytes
        // pass and -1 does not. The digest with a line feed is there because a regular
        // expression's $ can also match before a final line feed.
        QByteArray document;
        std::optional<UpdateManifestError> refusal; // nothing: accepted
    } cases[] = {
        {"the sample", manifestText(), std::nullopt},
        {"exactly 65,536 bytes", manifestPaddedTo(65536), std::nullopt},
        {"one byte more", manifestPaddedTo(65537),
         manifestRefusal(ManifestKind::manifestTooLarge, qint64(65537))},

        {"build twice with equal values", manifestText({}, {{"build", "300"}}),
         manifestRefusal(ManifestKind::duplicateTopLevelKey, QStringLiteral("build"))},
        {"build once written with an escape", manifestText({}, {{"\\u0062uild", "301"}}),
         manifestRefusal(ManifestKind::duplicateTopLevelKey, QStringLiteral("build"))},
        {"keys equal only after NFC", manifestText({}, {{"caf\u00e9", "1"}, {"cafe\u0301", "2"}}),
         manifestRefusal(ManifestKind::duplicateTopLevelKey, QStringLiteral("cafe\u0301"))},
        {"a key repeated inside a nested value", manifestText({{"notes", R"({"a": 1, "a": 2})"}}),
         manifestRefusal(ManifestKind::fieldTypeMismatch, manifestDecodingError)},

        {"cut off inside a string", manifestText().left(40), manifestRefusal(ManifestKind::notJSON)},
        {"trailing comma", manifestText().chopped(1) + ",}", manifestRefusal(ManifestKind::notJSON)},
        {"a bare scalar", "300", manifestRefusal(ManifestKind::notJSON)},
        {"a top-level array", "[" + manifestText() + "]", manifestRefusal(ManifestKind::notJSON)},
        {"a byte-order mark hiding a repeated key", "\xEF\xBB\xBF" + manifestText({}, {{"build", "999"}}),
         manifestRefusal(ManifestKind::notJSON)},
        {"UTF-16", manifestUtf16(manifestText()), manifestRefusal(ManifestKind::notJSON)},
        {"65,536 opening brackets", QByteArray(65536, '['), manifestRefusal(ManifestKind::notJSON)},

        {"a twelfth key", manifestText({}, {{"extra", "1"}}),
         manifestRefusal(ManifestKind::fieldSetMismatch)},
        {"notes missing", manifestText({{"notes", ""}}), manifestRefusal(ManifestKind::fieldSetMismatch)},
        {"a key in other letter case", manifestText({{"build", ""}}, {{"Build", "300"}}),
         manifestRefusal(ManifestKind::fieldSetMismatch)},

        {"build as a string", manifestText({{"build", R"("300")"}}),
         manifestRefusal(ManifestKind::fieldTypeMismatch, manifestDecodingError)},
        {"build 1.0", manifestText({{"build", "1.0"}}),
         manifestRefusal(ManifestKind::fieldTypeMismatch, manifestDecodingError)},
        {"build 1e3", manifestText({{"build", "1e3"}}),
         manifestRefusal(ManifestKind::fieldTypeMismatch, manifestDecodingError)},
        {"build beyond 64 bits", manifestText({{"build", "9223372036854775808"}}),
         manifestRefusal(ManifestKind::fieldTypeMismatch, manifestDecodingError)},
        {"notes null", manifestText({{"notes", "null"}}),
         manifestRefusal(ManifestKind::fieldTypeMismatch, manifestDecodingError)},
        {"schema version true", manifestText({{"schemaVersion", "true"}}),
         manifestRefusal(ManifestKind::fieldTypeMismatch, manifestDecodingError)},

        {"schema version 2", manifestText({{"schemaVersion", "2"}}),
         manifestRefusal(ManifestKind::unsupportedSchema, qint64(2))},

        {"channel in capitals", manifestText({{"channel", R"("RELEASE")"}}),
         manifestRefusal(ManifestKind::unknownChannel, QStringLiteral("RELEASE"))},
        {"unknown channel and empty version", manifestText({{"channel", R"("beta")"}, {"version", R"("")"}}),
         manifestRefusal(ManifestKind::unknownChannel, QStringLiteral("beta"))},

        {"empty version", manifestText({{"version", R"("")"}}), manifestRefusal(ManifestKind::emptyVersion)},
        {"version of spaces", manifestText({{"version", R"("  ")"}}), std::nullopt},

        {"digest in capitals", manifestText({{"packageSHA256", '"' + std::string(64, 'A') + '"'}}),
         manifestRefusal(ManifestKind::malformedSHA256)},
        {"digest of 63", manifestText({{"packageSHA256", '"' + std::string(63, 'a') + '"'}}),
         manifestRefusal(ManifestKind::malformedSHA256)},
        {"digest of 65", manifestText({{"packageSHA256", '"' + std::string(65, 'a') + '"'}}),
         manifestRefusal(ManifestKind::malformedSHA256)},
        {"digest and a line feed", manifestText({{"packageSHA256", '"' + std::string(64, 'a') + "\\n\""}}),
         manifestRefusal(ManifestKind::malformedSHA256)},

        {"package of -1 bytes", manifestText({{"packageBytes", "-1"}}),
         manifestRefusal(ManifestKind::negativePackageBytes)},
        {"package of 0 bytes", manifestText({{"packageBytes", "0"}}), std::nullopt},

        {"signature of 63 bytes",
         manifestText({{"signature", '"' + QByteArray(63, '\x01').toBase64().toStdString() + '"'}}),
         manifestRefusal(ManifestKind::malformedSignature)},
        {"signature with a line break, still 88 characters",
         manifestText({{"signature", '"' + manifestSignature88.substr(0, 44) + "\\n" +
                                         manifestSignature88.substr(44, 43) + '"'}}),
         manifestRefusal(ManifestKind::malformedSignature)},
        {"signature without its padding",
         manifestText({{"signature", '"' + manifestSignature88.substr(0, 86) + '"'}}),
         manifestRefusal(ManifestKind::malformedSignature)},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto parsed = UpdateManifest::parse(testCase.document);
        if (testCase.refusal) {
            // error() may be called only on a refusal, so a wrongly accepted document has to end
            // the test here; the rows after it are then not run.
            ASSERT_FALSE(parsed.has_value());
            EXPECT_EQ(parsed.error(), *testCase.refusal);
        } else {
            ASSERT_TRUE(parsed.has_value()) << parsed.error();
        }
    }
}

TEST(UpdateManifestTest, AcceptedManifestKeepsTheValuesAndTheSignatureText)
{
    UpdateManifest expected = UpdateManifestSigner::sample();
    // Zero is the lowest size that is accepted. It is set in the expected object and in the text
    // alike, so the two should agree in full.
    expected.packageBytes = 0;
    const auto parsed = UpdateManifest::parse(manifestText({{"packageBytes", "0"}}));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, expected);
}

// Quotes and brackets inside strings do not count as structure, and neither nested objects nor a
// second object after the first are searched. A missing comma or the invalid escape \x yields no
// key. A repeated key is reported as soon as its closing quote is read, so {"a":1,"a" gives a.
TEST(UpdateManifestTest, DuplicateKeyScanIsLenientWhereTheBytesAreNoObject)
{
    const struct
    {
        QByteArray data;
        std::optional<QString> key;
    } cases[] = {
        {"", std::nullopt},
        {"[{\"a\":1,\"a\":2}]", std::nullopt},
        {"{\"a\":{\"b\":1,\"b\":2},\"c\":3}", std::nullopt},
        {"{\"a\":\"x\\\"}\",\"a\":2}", QStringLiteral("a")},
        {"{\"a\":[1,{\"]\":2}],\"a\":1}", QStringLiteral("a")},
        {"{\"a\":1 \"a\":2}", std::nullopt},
        {"{\"a\\x\":1,\"a\\x\":2}", std::nullopt},
        {"{\"\\ud83d\\ude00\":1,\"\xF0\x9F\x98\x80\":2}", QStringLiteral("\U0001F600")},
        {"{\"\\ud83d\":1,\"\\ufffd\":2}", QStringLiteral("\uFFFD")},
        {"{\"a\":1,\"a\"", QStringLiteral("a")},
        {"  \n{\"a\":1}{\"a\":2}", std::nullopt},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(UpdateManifest::firstDuplicateTopLevelKey(testCase.data), testCase.key)
            << testCase.data.toStdString();
}

TEST(UpdateManifestTest, CanonicalPayloadIsTheSignedMembersInKeyOrder)
{
    UpdateManifest manifest = UpdateManifestSigner::sample();
    // Mixes characters that need an escape with a slash and Chinese text that must stay raw. The
    // space after \x1f also ends that hex escape; without it the e of "end" would be read as
    // another digit.
    manifest.notes = QStringLiteral("新版 é/\"引号\"\\ \n\r\t\x01\x1f end");
    manifest.build = -2;
    const QByteArray golden =
        "{\"build\":-2,\"channel\":\"release\",\"minSystemVersion\":\"14.0\","
        "\"notes\":\"新版 é/\\\"引号\\\"\\\\ \\n\\r\\t\\u0001\\u001f end\","
        "\"packageBytes\":1024,\"packageSHA256\":\"" +
        QByteArray(64, 'a') +
        "\",\"packageURL\":\"https://updates.example.com/Mirelune-2.0.0.zip\","
        "\"publishedAt\":\"2026-12-01T08:00:00Z\",\"schemaVersion\":1,\"version\":\"2.0.0\"}";
    EXPECT_EQ(manifest.canonicalPayload(), golden);
}

TEST(UpdateManifestTest, CanonicalPayloadFollowsTheValuesNotTheDocumentsForm)
{
    const auto original = UpdateManifest::parse(manifestText());
    ASSERT_TRUE(original.has_value());
    // value() throws if there is no payload, so the comparisons below cannot succeed by matching
    // one failure with another.
    const QByteArray payload = original->canonicalPayload().value();

    // Other whitespace, other member order and other escapes of the same values.
    ManifestMembers reversed = manifestSampleMembers();
    std::reverse(reversed.begin(), reversed.end());
    QByteArray reformatted = "{\n";
    for (const auto &[key, value] : reversed)
        reformatted +=
            "\t\"" + QByteArray::fromStdString(key) + "\" :\r\n " + QByteArray::fromStdString(value) + ",";
    reformatted.chop(1);
    reformatted.replace("https://", "https:\\/\\/").replace("修", "\\u4fee");
    reformatted += "\n}\n";
    const auto reread = UpdateManifest::parse(reformatted);
    ASSERT_TRUE(reread.has_value()) << reread.error();
    EXPECT_EQ(reread->canonicalPayload(), payload);

    // One change for each signed member other than the schema version. Each must alter the
    // payload, or a signature would hold for the altered value too.
    const std::function<void(UpdateManifest &)> changes[] = {
        [](UpdateManifest &m) { m.channel = UpdateChannel::rc; },
        [](UpdateManifest &m) { m.version += u'.'; },
        [](UpdateManifest &m) { ++m.build; },
        [](UpdateManifest &m) { m.minSystemVersion = QStringLiteral("14.1"); },
        [](UpdateManifest &m) { m.packageURL += u'/'; },
        [](UpdateManifest &m) { m.packageSHA256[0] = u'b'; },
        [](UpdateManifest &m) { --m.packageBytes; },
        [](UpdateManifest &m) { m.publishedAt.clear(); },
        [](UpdateManifest &m) { m.notes += u' '; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        // Each change starts from a fresh copy; otherwise an earlier one would keep the payload
        // different and hide a member that is left out.
        UpdateManifest changed = *original;
        changes[i](changed);
        EXPECT_NE(changed.canonicalPayload(), payload) << "change " << i;
    }
    // A signature cannot be part of the text it covers, so another 64 bytes must leave the payload
    // as it was.
    UpdateManifest resigned = *original;
    resigned.signatureBase64 = QString::fromLatin1(QByteArray(64, '\x02').toBase64());
    EXPECT_EQ(resigned.canonicalPayload(), payload);
}

TEST(UpdateManifestTest, CanonicalPayloadFailsOnTextWithoutUtf8Form)
{
    UpdateManifest manifest = UpdateManifestSigner::sample();
    // 0xD800 opens a surrogate pair that x cannot complete, so the text has no valid UTF-8 form.
    // Failing, where a replacement character could be written, keeps different texts from sharing
    // one payload.
    manifest.notes = QString(QChar(0xD800)) + u'x';
    EXPECT_FALSE(manifest.canonicalPayload().has_value());
}
