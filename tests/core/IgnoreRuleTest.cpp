/*
 * Checks the ignore rule as a plain value, without a store, a file or an event loop. It covers
 * what the factories put into a rule, which rules isStructurallyValid() turns down, when two kinds
 * or rules are equal, and the texts and group a kind reports. The parts lean on each other: the
 * factories standardise paths, and the structural test then accepts only paths already in that
 * form.
 */
#include "IgnoreRuleFixtures.h"
#include "IgnoreRuleGroup.h"
#include "IgnoreRuleKind.h"

#include <gtest/gtest.h>

using namespace IgnoreRuleFixtures;
using Tag = IgnoreRuleKind::KindTag;

namespace {

// One word in two spellings: four UTF-16 units with the accented letter as a single code point,
// five with a plain e and a combining accent.
const QString composedE = QStringLiteral("Caf\u00e9");
const QString decomposedE = QStringLiteral("Cafe\u0301");

} // namespace

TEST(IgnoreRule, FactoriesKeepTheStandardisedPathInTheKindAndThePathAsSeenInOriginalPath)
{
    struct Case
    {
        const char *name;
        IgnoreRule rule;
        IgnoreRuleKind kind;
        QString displayName;
        QString originalPath;
    };
    // In the first row the dot segment goes, app/.. cancels out and the trailing slash is dropped,
    // giving /h/Library/Caches/app/x.cache; the last component becomes the display name. An
    // application is keyed by its identifier if that is well formed. With none, or with one such
    // as com.example. that ends in a dot, the rule falls back to the application's path.
    const Case cases[] = {
        {"cleanup candidate",
         IgnoreRule::cleanupCandidate(
             cleanupCandidate(u"userCaches"_qs, u"/h/Library/Caches/./app/../app/x.cache/"_qs), clockAt(5)),
         IgnoreRuleKind::cleanupCandidate(u"userCaches"_qs, u"/h/Library/Caches/app/x.cache"_qs),
         u"x.cache"_qs, u"/h/Library/Caches/./app/../app/x.cache/"_qs},
        {"fixed path without a name",
         IgnoreRule::fixedPath(u"/Users/a/Library/Caches/../Logs/x.log"_qs, std::nullopt, clockAt(5)),
         IgnoreRuleKind::fixedPath(u"/Users/a/Library/Logs/x.log"_qs), u"x.log"_qs,
         u"/Users/a/Library/Caches/../Logs/x.log"_qs},
        {"fixed path with a name", IgnoreRule::fixedPath(u"/Users/a/Downloads//"_qs, u"下载"_qs, clockAt(5)),
         IgnoreRuleKind::fixedPath(u"/Users/a/Downloads"_qs), u"下载"_qs, u"/Users/a/Downloads//"_qs},
        {"application with a good identifier",
         IgnoreRule::application(
             application(u"Notes"_qs, u"/Applications/../Applications/Notes.app"_qs, u"com.example.notes"_qs),
             clockAt(5)),
         IgnoreRuleKind::applicationBundleIdentifier(u"com.example.notes"_qs), u"Notes"_qs,
         u"/Applications/../Applications/Notes.app"_qs},
        {"application without an identifier",
         IgnoreRule::application(application(u"Old"_qs, u"/Applications/./Old.app/"_qs, std::nullopt),
                                 clockAt(5)),
         IgnoreRuleKind::applicationPath(u"/Applications/Old.app"_qs), u"Old"_qs,
         u"/Applications/./Old.app/"_qs},
        {"application whose identifier ends in a dot",
         IgnoreRule::application(application(u"Odd"_qs, u"/Applications/Odd.app"_qs, u"com.example."_qs),
                                 clockAt(5)),
         IgnoreRuleKind::applicationPath(u"/Applications/Odd.app"_qs), u"Odd"_qs,
         u"/Applications/Odd.app"_qs},
        {"leftover",
         IgnoreRule::residueCandidate(residue(u"com.example.notes"_qs, AppResidueKind::cache,
                                              u"/h/Library/Caches/com.example.notes/"_qs),
                                      clockAt(5)),
         IgnoreRuleKind::residueCandidate(u"com.example.notes"_qs, AppResidueKind::cache,
                                          u"/h/Library/Caches/com.example.notes"_qs),
         u"缓存 · com.example.notes"_qs, u"/h/Library/Caches/com.example.notes/"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rule.kind, c.kind);
        // Kinds compare equal across composed and decomposed spellings, so the check above could
        // hide a different text. Comparing the path strings directly does not allow for that.
        EXPECT_EQ(c.rule.kind.path(), c.kind.path()) << "the kind keeps the standardised text itself";
        EXPECT_EQ(c.rule.displayName, c.displayName);
        EXPECT_EQ(c.rule.originalPath, c.originalPath);
        // The time comes from the clock passed to the factory, not from the system.
        EXPECT_EQ(c.rule.createdAt, at(5));
        EXPECT_EQ(c.rule.schemaVersion, 1);
        EXPECT_FALSE(c.rule.id.isNull());
        EXPECT_TRUE(c.rule.isStructurallyValid());
    }
    // The same path gives a new id at each call, so a rule's id says nothing about what it
    // matches.
    EXPECT_NE(fixedPathRule(u"/a"_qs).id, fixedPathRule(u"/a"_qs).id);
}

TEST(IgnoreRule, StructuralTestRejectsEveryMalformedExactMatchKey)
{
    // Starts from a valid rule and swaps only the kind, so a rejection can come from nothing else.
    // Assigning it directly also goes round the path factories, which would have standardised the
    // bad paths before the test saw them.
    const auto withKind = [](IgnoreRuleKind kind) {
        IgnoreRule rule = fixedPathRule(u"/h/x"_qs);
        rule.kind = std::move(kind);
        return rule;
    };
    struct Case
    {
        const char *name;
        IgnoreRule rule;
        bool valid;
    };
    // This rule and the two after it keep a valid kind and spoil one other field each.
    IgnoreRule newerLayout = fixedPathRule(u"/h/x"_qs);
    newerLayout.schemaVersion = 2;
    IgnoreRule unnamed = fixedPathRule(u"/h/x"_qs);
    unnamed.displayName.clear();
    IgnoreRule relativeOriginal = fixedPathRule(u"/h/x"_qs);
    relativeOriginal.originalPath = u"h/x"_qs;
    // A path has to be standardised already, not merely absolute: /h/../x, /h/x/ and /h/./x all
    // begin with a slash and are still rejected. The valid rows make sure the test cannot pass by
    // refusing everything.
    const Case cases[] = {
        {"valid cleanup candidate", withKind(IgnoreRuleKind::cleanupCandidate(u"logs"_qs, u"/h/x"_qs)), true},
        {"layout version 2", newerLayout, false},
        {"empty display name", unnamed, false},
        {"relative original path", relativeOriginal, false},
        {"empty location", withKind(IgnoreRuleKind::cleanupCandidate({}, u"/h/x"_qs)), false},
        {"relative path", withKind(IgnoreRuleKind::fixedPath(u"h/x"_qs)), false},
        {"path with ..", withKind(IgnoreRuleKind::fixedPath(u"/h/../x"_qs)), false},
        {"path with a trailing slash", withKind(IgnoreRuleKind::applicationPath(u"/h/x/"_qs)), false},
        {"path with .", withKind(IgnoreRuleKind::cleanupCandidate(u"logs"_qs, u"/h/./x"_qs)), false},
        {"valid leftover",
         withKind(IgnoreRuleKind::residueCandidate(u"com.example.a"_qs, AppResidueKind::logs, u"/h/x"_qs)),
         true},
        {"leftover with a bad identifier",
         withKind(IgnoreRuleKind::residueCandidate(u"com example"_qs, AppResidueKind::logs, u"/h/x"_qs)),
         false},
        {"leftover with a relative path",
         withKind(IgnoreRuleKind::residueCandidate(u"com.example.a"_qs, AppResidueKind::logs, u"x"_qs)),
         false},
        {"valid identifier", withKind(IgnoreRuleKind::applicationBundleIdentifier(u"com.example.a"_qs)),
         true},
        {"identifier with two dots",
         withKind(IgnoreRuleKind::applicationBundleIdentifier(u"com..example"_qs)), false},
        {"empty identifier", withKind(IgnoreRuleKind::applicationBundleIdentifier({})), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.rule.isStructurallyValid(), c.valid) << c.name;
}

TEST(IgnoreRule, EqualityIsExactUnicodeTextOverEveryField)
{
    // Canonically equivalent spellings count as the same path, so a rule still matches when a name
    // is reported in the other form.
    EXPECT_EQ(IgnoreRuleKind::fixedPath(u"/h/"_qs + composedE),
              IgnoreRuleKind::fixedPath(u"/h/"_qs + decomposedE));
    // Letter case is kept apart, unlike the spelling of accents.
    EXPECT_NE(IgnoreRuleKind::fixedPath(u"/h/Cafe"_qs), IgnoreRuleKind::fixedPath(u"/h/cafe"_qs));
    // The same path under another type is another key: one covers any finding at that path, the
    // other only an application.
    EXPECT_NE(IgnoreRuleKind::fixedPath(u"/h/x"_qs), IgnoreRuleKind::applicationPath(u"/h/x"_qs));
    EXPECT_NE(IgnoreRuleKind::residueCandidate(u"a.b"_qs, AppResidueKind::cache, u"/x"_qs),
              IgnoreRuleKind::residueCandidate(u"a.b"_qs, AppResidueKind::logs, u"/x"_qs));
    EXPECT_NE(IgnoreRuleKind::cleanupCandidate(u"logs"_qs, u"/x"_qs),
              IgnoreRuleKind::cleanupCandidate(u"Logs"_qs, u"/x"_qs));

    const IgnoreRule rule = fixedPathRule(u"/h/x"_qs, 1);
    IgnoreRule later = rule;
    // One millisecond is enough to make two rules differ; times are not rounded to seconds before
    // comparing.
    later.createdAt = rule.createdAt.addMSecs(1);
    EXPECT_NE(rule, later);
    IgnoreRule renamed = rule;
    renamed.displayName = rule.displayName + u' ';
    EXPECT_NE(rule, renamed);
    // Both copies share the id, the times and the path, so only the spelling of the name could
    // separate them, and it must not.
    IgnoreRule decomposedName = rule;
    decomposedName.displayName = decomposedE;
    IgnoreRule composedName = rule;
    composedName.displayName = composedE;
    EXPECT_EQ(decomposedName, composedName);
}

TEST(IgnoreRule, KindsNameTheirTypeGroupAndExactMatch)
{
    struct Case
    {
        IgnoreRuleKind kind;
        // The text that stands for the type in the rule file, as in "type": "fixedPath".
        QString storedTag;
        QString typeTitle;
        IgnoreRuleGroup group;
        QString exactMatch;
    };
    // Kinds with several parts describe each part on a labelled line, while those with a single
    // part give the bare path or identifier. Cleanup findings and leftovers share the candidate
    // group, and both application kinds share theirs.
    const Case cases[] = {
        {IgnoreRuleKind::cleanupCandidate(u"userLogs"_qs, u"/h/Library/Logs/a.log"_qs),
         u"cleanupCandidate"_qs, u"清理候选"_qs, IgnoreRuleGroup::candidate,
         u"位置标识：userLogs\n路径：/h/Library/Logs/a.log"_qs},
        {IgnoreRuleKind::residueCandidate(u"com.example.a"_qs, AppResidueKind::preferences,
                                          u"/h/Library/Preferences/com.example.a.plist"_qs),
         u"residueCandidate"_qs, u"卸载残留候选"_qs, IgnoreRuleGroup::candidate,
         u"Bundle Identifier：com.example.a\n残留类别：偏好设置\n路径：/h/Library/Preferences/com.example.a.plist"_qs},
        {IgnoreRuleKind::fixedPath(u"/h/x"_qs), u"fixedPath"_qs, u"精确固定路径"_qs,
         IgnoreRuleGroup::fixedPath, u"/h/x"_qs},
        {IgnoreRuleKind::applicationBundleIdentifier(u"com.example.a"_qs), u"applicationBundleIdentifier"_qs,
         u"精确应用标识符"_qs, IgnoreRuleGroup::application, u"com.example.a"_qs},
        {IgnoreRuleKind::applicationPath(u"/Applications/A.app"_qs), u"applicationPath"_qs,
         u"精确应用路径"_qs, IgnoreRuleGroup::application, u"/Applications/A.app"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.storedTag.toStdString());
        EXPECT_EQ(storedForm(c.kind.tag()), c.storedTag);
        // Checked in both directions, since saving needs the text for a tag and loading needs the
        // tag for a text. Renaming one would leave rules already on disk unrecognised.
        EXPECT_EQ(fromStoredForm<Tag>(c.storedTag), c.kind.tag());
        EXPECT_EQ(c.kind.typeTitle(), c.typeTitle);
        EXPECT_EQ(c.kind.group(), c.group);
        EXPECT_EQ(c.kind.exactMatchDescription(), c.exactMatch);
    }

    QStringList groups;
    QStringList titles;
    // Collects the groups in the order allCases() yields them, so the comparisons below fix that
    // order along with the stored names and titles. A group added later fails here until it is
    // listed.
    for (IgnoreRuleGroup group : allCases<IgnoreRuleGroup>()) {
        groups.append(storedForm(group));
        titles.append(IgnoreRuleGroups::title(group));
    }
    EXPECT_EQ(groups, QStringList({u"candidate"_qs, u"fixedPath"_qs, u"application"_qs}));
    EXPECT_EQ(titles, QStringList({u"候选"_qs, u"固定路径"_qs, u"应用"_qs}));
}
