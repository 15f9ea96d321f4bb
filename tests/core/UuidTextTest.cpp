/*
 * Checks that new identifiers are written in upper case without braces, differ between two calls,
 * and survive being parsed and written again.
 */
#include "UuidText.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(UuidText, WritesUpperCaseWithoutBracesAndParsesTheSameForm)
{
    const QString text = UuidText::create();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    EXPECT_NE(UuidText::create(), text);
    ASSERT_TRUE(UuidText::parse(text));
    EXPECT_EQ(UuidText::of(*UuidText::parse(text)), text);
    // Lower case is accepted when reading, though writing gives upper case.
    EXPECT_TRUE(UuidText::parse(text.toLower()));
    // Braces, 35 or 37 characters instead of 36, and a null string are refused.
    for (const QString &bad : QStringList{QStringLiteral("{") + text + u"}", text.left(35), text + u"0", QString()})
        EXPECT_FALSE(UuidText::parse(bad)) << bad.toStdString();
}
