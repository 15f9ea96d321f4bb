/*
 * Compares PathExtension::of with a table of names and expected extensions, letter case included.
 */
#include "PathExtension.h"

#include <gtest/gtest.h>

TEST(PathExtension, TakesTheTextAfterTheLastDotOfAName)
{
    // A single leading dot starts no extension, yet "..b" gives "b": its last dot is not the first
    // character.
    const QPair<QString, QString> cases[] = {
        {u"archive.TAR.GZ"_qs, u"GZ"_qs},
        {u"movie.mov"_qs, u"mov"_qs},
        {u"README"_qs, QString()},
        {u".zip"_qs, QString()},
        {u"a."_qs, QString()},
        {u"..b"_qs, u"b"_qs},
        {QString(), QString()},
    };
    for (const auto &[name, extension] : cases)
        EXPECT_EQ(PathExtension::of(name), extension) << name.toStdString();
}
