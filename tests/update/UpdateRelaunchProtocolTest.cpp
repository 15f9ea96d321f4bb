/*
 * Tests of the text forms used in a relaunch: decimal integers, bundle keys, the command line and
 * grant, resolved paths, the JSON ready line and the stored failure words. Several run over tables
 * of accepted and refused inputs, so a new rule usually means a new row. Written forms are
 * compared exactly, while reading is checked by turning text back into a value and comparing that
 * with the original.
 */
#include "UpdateRelaunchProtocol.h"
#include "UpdateRelaunchChild.h"
#include "UpdateRelaunchFailure.h"
#include "UpdateRelaunchPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

const QString token = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");

} // namespace

TEST(UpdateRelaunchProtocol, DecimalIntegersTakeAnOptionalSignAndAsciiDigitsOnly)
{
    // The accepted range is exactly that of qint64: 9223372036854775807 parses and one more gives
    // nullopt instead of wrapping. Leading zeros do not mean octal, so "007" is 7. The last row is
    // 42 in Arabic-Indic digits, which a Unicode-aware digit check would let through.
    const struct
    {
        QString text;
        std::optional<qint64> value;
    } cases[] = {
        {QStringLiteral("42"), 42},
        {QStringLiteral("+42"), 42},
        {QStringLiteral("-42"), -42},
        {QStringLiteral("007"), 7},
        {QStringLiteral("9223372036854775807"), std::numeric_limits<qint64>::max()},
        {QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min()},
        {QStringLiteral("9223372036854775808"), std::nullopt},
        {QStringLiteral("-9223372036854775809"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {QStringLiteral("+"), std::nullopt},
        {QStringLiteral("-"), std::nullopt},
        {QStringLiteral("42a"), std::nullopt},
        {QStringLiteral(" 42"), std::nullopt},
        {QStringLiteral("42 "), std::nullopt},
        {QStringLiteral("4.2"), std::nullopt},
        {QStringLiteral("+-4"), std::nullopt},
        {QStringLiteral("0x2A"), std::nullopt},
        {QStringLiteral("٤٢"), std::nullopt},
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(UpdateRelaunchProtocol::parseDecimal(testCase.text), testCase.value)
            << testCase.text.toStdString();
}

TEST(UpdateRelaunchProtocol, BundleKeysAcceptOnlyTheIntegerProtocolAndADecimalBuildString)
{
    const QString protocol = UpdateRelaunchProtocol::bundleProtocolKey();
    const QString version = QStringLiteral("CFBundleVersion");
    // Each row tests two independent rules at once. The protocol must be stored as an integer,
    // signed or unsigned, so "2", true and 2.0 are refused. The build is the reverse: it must be
    // text that parses to the wanted number, so "+42" matches 42 but the integer 42 does not.
    const struct
    {
        const char *name;
        QVariantMap info;
        bool protocolDeclared;
        bool buildDeclared; // for build 42
    } cases[] = {
        {"integer 2 and text 42", {{protocol, qlonglong(2)}, {version, QStringLiteral("42")}}, true, true},
        {"unsigned 2 and signed text",
         {{protocol, qulonglong(2)}, {version, QStringLiteral("+42")}},
         true,
         true},
        {"protocol 1", {{protocol, qlonglong(1)}, {version, QStringLiteral("41")}}, false, false},
        {"protocol as text",
         {{protocol, QStringLiteral("2")}, {version, QStringLiteral("42a")}},
         false,
         false},
        {"protocol as boolean", {{protocol, true}, {version, qlonglong(42)}}, false, false},
        {"protocol as real", {{protocol, 2.0}, {version, QStringLiteral(" 42")}}, false, false},
        {"both missing", {}, false, false},
    };
    for (const auto &testCase : cases) {
        EXPECT_EQ(UpdateRelaunchProtocol::declaresProtocol(testCase.info), testCase.protocolDeclared)
            << testCase.name;
        EXPECT_EQ(UpdateRelaunchProtocol::declaresBuild(testCase.info, 42), testCase.buildDeclared)
            << testCase.name;
    }
}

TEST(UpdateRelaunchProtocol, CommandLineAndGrantCarryTheTicket)
{
    // Only the token and the two numbers 4242 and 1007 reach the command line, after the switch
    // and the protocol number; the bundle path and the final 0 do not appear in it.
    const UpdateRelaunchTicket ticket{token, 4242, QStringLiteral("/Applications/Mirelune.app"), 1007, 0};
    EXPECT_EQ(UpdateRelaunchProtocol::arguments(ticket),
              (QStringList{QStringLiteral("--mirelune-update-relaunch"), QStringLiteral("2"), token,
                           QStringLiteral("4242"), QStringLiteral("1007")}));
    const QByteArray grant = UpdateRelaunchProtocol::grant(token);
    EXPECT_EQ(grant, token.toUtf8() + '\n');
    // 36 characters of token and the newline that ends the line.
    EXPECT_EQ(grant.size(), 37);
}

TEST(UpdateRelaunchProtocol, ResolvedPathFollowsLinksAndStandardisesWhatDoesNotExist)
{
    QTemporaryDir directory;
    // The base is made canonical first, since the temporary directory may itself lie behind a link
    // and the expected path must have none.
    const QString real = QDir(directory.path()).canonicalPath() + u"/Real.app";
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, directory.path() + u"/Link.app"));
    // A link, a "." step and a trailing slash all disappear, leaving the real directory.
    EXPECT_EQ(UpdateRelaunchProtocol::resolvedPath(directory.path() + u"/./Link.app/"), real);
    // Nothing exists here to follow, so the path is cleaned as text: ".." cancels "such" and the
    // double slash becomes one.
    EXPECT_EQ(UpdateRelaunchProtocol::resolvedPath(QStringLiteral("/no/such/../place//Mirelune.app")),
              QStringLiteral("/no/place/Mirelune.app"));
}

TEST(UpdateRelaunchChild, ReadyLineIsCompactWithEscapedSlashesAndReadsBack)
{
    const UpdateRelaunchChild child{token, 31337, QStringLiteral("/Applications/Mire Lune/Mirelune.app"), 42};
    const auto line = child.readyLine();
    ASSERT_TRUE(line);
    // In a raw string the backslashes are literal, so the line really contains \/ for each slash.
    // Member order, the absence of spaces and the closing newline are all part of the comparison.
    EXPECT_EQ(*line, QByteArray(R"({"token":"0F8FAD5B-D9CB-469F-A165-70867728950E","pid":31337,)"
                                R"("bundlePath":"\/Applications\/Mire Lune\/Mirelune.app","build":42})"
                                "\n"));
    // chopped(1) takes off the newline that ends the line, leaving just the JSON object to parse.
    EXPECT_EQ(UpdateRelaunchChild::fromJson(QByteArrayView(*line).chopped(1)), child);

    // Only the round trip is checked here, not the bytes: a path outside ASCII and a negative
    // build must both survive it.
    const UpdateRelaunchChild unicode{token, 1, QStringLiteral("/Users/林/应用/Mirelune.app"), -3};
    const auto unicodeLine = unicode.readyLine();
    ASSERT_TRUE(unicodeLine);
    EXPECT_EQ(UpdateRelaunchChild::fromJson(QByteArrayView(*unicodeLine).chopped(1)), unicode);
}

TEST(UpdateRelaunchChild, ReadingIsFreeInFormButStrictAboutMembersAndTypes)
{
    // The build is larger than 32 bits can hold, so a reader that narrowed it would fail the
    // accepted rows.
    const UpdateRelaunchChild expected{token, 77, QStringLiteral("/A/Mirelune.app"), 9000000000};
    // Member order, spacing, escaped slashes and extra members make no difference. A missing
    // member, a wrong type or a number that does not fit does: pid 2147483648 is one past the
    // largest signed 32-bit value, build 9223372036854775808 is one past qint64, and 77.5 is not
    // rounded.
    const struct
    {
        const char *document;
        bool accepted;
    } cases[] = {
        {R"({"build":9000000000,"bundlePath":"/A/Mirelune.app","pid":77,"token":"0F8FAD5B-D9CB-469F-A165-70867728950E"})",
         true},
        {R"( { "token" : "0F8FAD5B-D9CB-469F-A165-70867728950E", "pid" : 77, "bundlePath" : "\/A\/Mirelune.app", "build" : 9000000000, "extra" : [1] } )",
         true},
        {R"({"pid":77,"bundlePath":"/A/Mirelune.app","build":9000000000})", false},
        {R"({"token":"0F8FAD5B-D9CB-469F-A165-70867728950E","pid":"77","bundlePath":"/A/Mirelune.app","build":9000000000})",
         false},
        {R"({"token":"0F8FAD5B-D9CB-469F-A165-70867728950E","pid":77.5,"bundlePath":"/A/Mirelune.app","build":9000000000})",
         false},
        {R"({"token":"0F8FAD5B-D9CB-469F-A165-70867728950E","pid":2147483648,"bundlePath":"/A/Mirelune.app","build":1})",
         false},
        {R"({"token":"0F8FAD5B-D9CB-469F-A165-70867728950E","pid":77,"bundlePath":null,"build":1})", false},
        {R"({"token":"0F8FAD5B-D9CB-469F-A165-70867728950E","pid":77,"bundlePath":"/A","build":9223372036854775808})",
         false},
        {R"(["0F8FAD5B-D9CB-469F-A165-70867728950E",77,"/A/Mirelune.app",9000000000])", false},
        // Two lines that arrive together are read as one document.
        {"{\"token\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\",\"pid\":77,\"bundlePath\":\"/A/"
         "Mirelune.app\",\"build\":9000000000}\n{}",
         false},
        {"", false},
    };
    for (const auto &testCase : cases) {
        const auto child = UpdateRelaunchChild::fromJson(QByteArrayView(testCase.document));
        if (testCase.accepted) {
            EXPECT_EQ(child, expected) << testCase.document;
        } else {
            // Stops the test on an unexpected success, as error() may only be read from a result
            // that failed.
            ASSERT_FALSE(child) << testCase.document;
            EXPECT_EQ(child.error(), UpdateRelaunchFailure::evidenceIO);
        }
    }
}

TEST(UpdateRelaunchFailure, StoredWordsAreTheCaseNamesInDeclaredOrder)
{
    QStringList words;
    // Each word has to lead back to its own case, so two cases sharing a word would fail here.
    for (UpdateRelaunchFailure failure : allCases<UpdateRelaunchFailure>()) {
        words.append(storedForm(failure));
        EXPECT_EQ(fromStoredForm<UpdateRelaunchFailure>(words.last()), failure);
    }
    // The list is spelled out so that renaming, adding or reordering a case fails this test and
    // changes to the stored words do not slip by.
    EXPECT_EQ(words, (QStringList{QStringLiteral("busy"), QStringLiteral("unsupportedTarget"),
                                  QStringLiteral("launchFailed"), QStringLiteral("preparationTimedOut"),
                                  QStringLiteral("invalidChild"), QStringLiteral("childExited"),
                                  QStringLiteral("terminationBlocked"), QStringLiteral("evidenceIO")}));
    // Matching is case-sensitive: "busy" is a stored word and "Busy" is not.
    EXPECT_EQ(fromStoredForm<UpdateRelaunchFailure>(u"Busy"), std::nullopt);
}
