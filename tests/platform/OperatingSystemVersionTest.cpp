/*
 * Checks how a major.minor string is taken from os-release text and which of several candidate
 * files is read. Both parts are treated as numbers, so 22.04 gives 22.4, and a missing minor part
 * counts as 0. Without a usable version, or without a file, the answer is 0.0.
 */
#include "OperatingSystemVersion.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(OperatingSystemVersion, TakesMajorAndMinorOfVersionIdInDecimal)
{
    // One bad part spoils the whole value: 12.x gives 0.0 and not 12.0. The row 99999999999 is
    // more than a 32-bit integer can hold.
    const struct
    {
        QByteArray text;
        QString expected;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n", QStringLiteral("12.0")},
        {"VERSION_ID=14.5.1\n", QStringLiteral("14.5")},
        {"VERSION_ID='22.04'\nVERSION=\"22.04 LTS\"\n", QStringLiteral("22.4")},
        {"  VERSION_ID=\"3.19.1\"  \n", QStringLiteral("3.19")},
        {"NAME=Arch\nBUILD_ID=rolling\n", QStringLiteral("0.0")},
        {"VERSION_ID=\"rolling\"\n", QStringLiteral("0.0")},
        {"VERSION_ID=\"\"\n", QStringLiteral("0.0")},
        {"VERSION_ID=12.x\n", QStringLiteral("0.0")},
        {"VERSION_ID=-1\n", QStringLiteral("0.0")},
        {"VERSION_ID=99999999999\n", QStringLiteral("0.0")},
        {"", QStringLiteral("0.0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(OperatingSystemVersion::fromOsRelease(c.text), c.expected);
    }
}

TEST(OperatingSystemVersion, ReadsTheFirstFileThatExists)
{
    QTemporaryDir folder;
    // Never created, so it stands for a candidate that is not there.
    const QString missing = folder.path() + u"/etc-os-release";
    const QString fallback = folder.path() + u"/usr-lib-os-release";
    QFile file(fallback);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("VERSION_ID=\"13\"\n");
    // Flushes the text to disk before it is read through the path.
    file.close();
    EXPECT_EQ(OperatingSystemVersion::systemVersionString({missing, fallback}), QStringLiteral("13.0"));
    EXPECT_EQ(OperatingSystemVersion::systemVersionString({fallback, missing}), QStringLiteral("13.0"));
    EXPECT_EQ(OperatingSystemVersion::systemVersionString({missing}), QStringLiteral("0.0"));
}
