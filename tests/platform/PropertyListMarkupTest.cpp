#include "PropertyListReader.h"

#include "HostilePropertyLists.h"
#include "MarkedUpPropertyLists.h"

#include <gtest/gtest.h>

// Whatever a comment or a character data section holds, markup included, the list reads to the
// same values as the list written without it.
TEST(PropertyListMarkup, CommentsAndCharacterDataReadAsTheListWrittenWithoutThem)
{
    for (const MarkedUpPropertyLists::Pair &pair : MarkedUpPropertyLists::table()) {
        const std::optional<QVariant> plain = readPropertyList(pair.plain);
        ASSERT_TRUE(plain.has_value()) << pair.name;
        EXPECT_EQ(readPropertyList(pair.markedUp), plain) << pair.name;
    }
    const std::optional<QVariant> agent =
        readPropertyList(MarkedUpPropertyLists::launchAgentWithScript("com.example.notes.cleanup", true));
    ASSERT_TRUE(agent.has_value());
    const QStringList arguments = agent->toMap().value(u"ProgramArguments"_qs).toStringList();
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_TRUE(arguments[2].contains(u"done < $dir/index\n")) << arguments[2].toStdString();
}

// A comment, a character data section or a processing instruction as long as a caller reads is read
// whole in one pass (or refused, for the instruction, which no plist holds), whatever its length.
TEST(PropertyListMarkup, OneLongCommentSectionOrInstructionIsReadToItsEnd)
{
    constexpr qsizetype size = 4 * 1024 * 1024;
    EXPECT_EQ(readPropertyList(HostilePropertyLists::oneComment(size)), QVariant(true));
    const std::optional<QVariant> section =
        readPropertyList(HostilePropertyLists::oneCharacterDataSection(size));
    ASSERT_TRUE(section.has_value());
    EXPECT_GT(section->toString().size(), size - 100);
    EXPECT_EQ(section->toString().count(u'c'), section->toString().size());
    const std::expected<QVariant, PropertyListRefusal> instruction =
        readPropertyListWithin(HostilePropertyLists::oneProcessingInstruction(size), {});
    ASSERT_FALSE(instruction.has_value());
    EXPECT_EQ(instruction.error(), PropertyListRefusal::unreadable);
}
