/*
 * Checks the choices offered for a list of large files: how entries are sorted, which type groups
 * a name belongs to, what the capacity bar says and which words are read back as choices. The
 * helpers build entries that differ only in path, size and date, and reduce sorted lists to their
 * paths for comparison. The tests are tables whose expected values are written out, so a changed
 * word, extension or tie-break shows up as a failing row.
 */
#include "SpaceAnalysisCapacityBar.h"
#include "SpaceAnalysisSortDescriptor.h"
#include "SpaceAnalysisTypeGroup.h"

#include "ChineseLocale.h"

#include <gtest/gtest.h>

namespace {

SpaceAnalysisEntry spaceChoiceEntry(const QString &path, qint64 bytes, std::optional<QDateTime> modifiedAt = std::nullopt)
{
    SpaceAnalysisEntry entry;
    entry.path = path;
    // Takes what follows the last slash; without a slash lastIndexOf gives -1 and the whole path
    // becomes the name.
    entry.displayName = path.mid(path.lastIndexOf(u'/') + 1);
    entry.allocatedBytes = bytes;
    entry.logicalBytes = bytes;
    entry.modifiedAt = std::move(modifiedAt);
    entry.rootPath = QStringLiteral("/");
    return entry;
}

QStringList spaceChoicePaths(const QList<SpaceAnalysisEntry> &entries)
{
    QStringList paths;
    for (const SpaceAnalysisEntry &entry : entries)
        paths.append(entry.path);
    return paths;
}

QDateTime spaceChoiceDay(int day)
{
    // Fixed in UTC, so the order of dates does not depend on the time zone of the machine.
    return QDateTime(QDate(2026, 5, day), QTime(8, 0), Qt::UTC);
}

} // namespace

TEST(SpaceAnalysisSortDescriptor, OrdersByKeyThenByPath)
{
    // /a and /c share 500 bytes. Path order stays ascending for them in both directions, so
    // smallest first gives /b, /a, /c and not the exact reverse of largest first.
    const QList<SpaceAnalysisEntry> sizes{spaceChoiceEntry(QStringLiteral("/b"), 300), spaceChoiceEntry(QStringLiteral("/c"), 500),
                                          spaceChoiceEntry(QStringLiteral("/a"), 500)};
    // Undated entries stay at the end whichever way the dates run, and are ordered among
    // themselves by path.
    const QList<SpaceAnalysisEntry> dates{spaceChoiceEntry(QStringLiteral("/undated"), 1),
                                          spaceChoiceEntry(QStringLiteral("/newer"), 1, spaceChoiceDay(20)),
                                          spaceChoiceEntry(QStringLiteral("/older"), 1, spaceChoiceDay(2)),
                                          spaceChoiceEntry(QStringLiteral("/also-undated"), 1)};
    // file10 must follow file2 because digits compare as numbers. File2 and file2 are level once
    // case is ignored, so their paths decide.
    const QList<SpaceAnalysisEntry> names{spaceChoiceEntry(QStringLiteral("/x/file10"), 1), spaceChoiceEntry(QStringLiteral("/x/File2"), 1),
                                          spaceChoiceEntry(QStringLiteral("/y/file2"), 1), spaceChoiceEntry(QStringLiteral("/x/file1"), 1)};
    struct Case
    {
        const char *what;
        SpaceAnalysisSortDescriptor descriptor;
        QList<SpaceAnalysisEntry> entries;
        QStringList expected;
    };
    const Case cases[] = {
        {"largest first", {SpaceAnalysisSortKey::size, false}, sizes, {u"/a"_qs, u"/c"_qs, u"/b"_qs}},
        {"smallest first", {SpaceAnalysisSortKey::size, true}, sizes, {u"/b"_qs, u"/a"_qs, u"/c"_qs}},
        {"oldest first, undated last", {SpaceAnalysisSortKey::modifiedAt, true}, dates,
         {u"/older"_qs, u"/newer"_qs, u"/also-undated"_qs, u"/undated"_qs}},
        {"newest first, undated last", {SpaceAnalysisSortKey::modifiedAt, false}, dates,
         {u"/newer"_qs, u"/older"_qs, u"/also-undated"_qs, u"/undated"_qs}},
        {"names by number value, case ignored", {SpaceAnalysisSortKey::name, true}, names,
         {u"/x/file1"_qs, u"/x/File2"_qs, u"/y/file2"_qs, u"/x/file10"_qs}},
        {"names reversed, level names still by path", {SpaceAnalysisSortKey::name, false}, names,
         {u"/x/file10"_qs, u"/x/File2"_qs, u"/y/file2"_qs, u"/x/file1"_qs}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(spaceChoicePaths(c.descriptor.sorted(c.entries)), c.expected) << c.what;
        // The same entries back to front must give the same list. A sort that merely kept level
        // entries in input order would fail here.
        QList<SpaceAnalysisEntry> reversed(c.entries.crbegin(), c.entries.crend());
        EXPECT_EQ(spaceChoicePaths(c.descriptor.sorted(reversed)), c.expected) << c.what << " (input reversed)";
    }
}

TEST(SpaceAnalysisTypeGroup, SortsNamesIntoGroupsByExtension)
{
    using G = SpaceAnalysisTypeGroup;
    struct Case
    {
        const char *name;
        QList<G> groups; // every group besides `all` that takes the name
    };
    // Only the last extension counts and its case does not, so archive.TAR.GZ is an archive. A
    // name may belong to two groups, as .ts does. A missing, empty or unknown extension, or a name
    // that only starts with a dot, leads to `other`.
    const Case cases[] = {
        {"archive.TAR.GZ", {G::archive}},
        {"README", {G::other}},
        {"notes.ts", {G::video, G::code}},
        {"MOVIE.MOV", {G::video}},
        {".zip", {G::other}},
        {"trailing.", {G::other}},
        {"scan.HEIC", {G::image}},
        {"Setup.app", {G::installer}},
        {"data.unknownext", {G::other}},
    };
    for (const Case &c : cases) {
        const SpaceAnalysisEntry entry = spaceChoiceEntry(u"/d/"_qs + QString::fromUtf8(c.name), 1);
        for (G group : allCases<G>()) {
            // `all` takes each name, so the rows need not list it; a group that is neither `all`
            // nor listed must refuse the name.
            const bool expected = group == G::all || c.groups.contains(group);
            EXPECT_EQ(SpaceAnalysisTypeGroups::matches(group, entry), expected)
                << c.name << " in " << storedForm(group).toStdString();
        }
    }
    // No value means no limit by extension, while the empty set of `other` means that no extension
    // is its own. Callers must keep the two apart.
    EXPECT_EQ(SpaceAnalysisTypeGroups::fileExtensions(G::all), std::nullopt);
    EXPECT_EQ(SpaceAnalysisTypeGroups::fileExtensions(G::other), QSet<QString>());
    // Pins the number of extensions in each group, so adding or removing one needs a change here
    // too.
    const QList<QPair<G, int>> sizes{{G::video, 12}, {G::image, 16}, {G::audio, 11}, {G::document, 15},
                                     {G::archive, 14}, {G::installer, 10}, {G::code, 29}};
    for (const auto &[group, size] : sizes)
        EXPECT_EQ(SpaceAnalysisTypeGroups::fileExtensions(group)->size(), size) << storedForm(group).toStdString();
}

TEST(SpaceAnalysisCapacityBar, StatesWhatTheWholeBarStandsFor)
{
    const ChineseLocale locale;
    struct Case
    {
        SpaceAnalysisDenominatorKind kind;
        qint64 bytes;
        bool complete;
        QString expected;
    };
    // The `empty` kind ignores both the bytes and the completeness flag. Sizes use decimal units:
    // 12,345,678,901 bytes become 12.35 GB, and 2,500 bytes round up to a whole 3 KB. An
    // incomplete scan adds a remark in brackets.
    const Case cases[] = {
        {SpaceAnalysisDenominatorKind::empty, 0, true, u"尚未统计到容量"_qs},
        {SpaceAnalysisDenominatorKind::empty, 5'000'000, false, u"尚未统计到容量"_qs},
        {SpaceAnalysisDenominatorKind::scannedTotal, 12'345'678'901, true, u"已统计 12.35 GB"_qs},
        {SpaceAnalysisDenominatorKind::scannedTotal, 12'345'678'901, false, u"已统计 12.35 GB（不完整）"_qs},
        {SpaceAnalysisDenominatorKind::scannedTotal, 2'500, true, u"已统计 3 KB"_qs},
    };
    for (const Case &c : cases) {
        SpaceAnalysisCapacityBar bar;
        bar.denominatorKind = c.kind;
        bar.denominatorBytes = c.bytes;
        bar.isComplete = c.complete;
        EXPECT_EQ(bar.percentageText(), c.expected) << c.expected.toStdString();
    }
}

// For these types the Chinese title itself is the stored word, so it is parsed without setting a
// locale. The match must be complete: the first half of the title of `other` gives no value, and
// neither does the English enumerator name.
TEST(SpaceAnalysisChoiceWords, ParseOnlyTheirOwnTitles)
{
    EXPECT_EQ(fromStoredForm<SpaceAnalysisSortKey>(u"修改时间"), SpaceAnalysisSortKey::modifiedAt);
    EXPECT_EQ(fromStoredForm<SpaceAnalysisTypeGroup>(u"其他类型"), SpaceAnalysisTypeGroup::other);
    EXPECT_EQ(fromStoredForm<SpaceAnalysisEntryKind>(u"符号链接"), SpaceAnalysisEntryKind::symbolicLink);
    EXPECT_EQ(fromStoredForm<SpaceAnalysisDenominatorKind>(u"尚未统计到容量"), SpaceAnalysisDenominatorKind::empty);
    EXPECT_EQ(fromStoredForm<SpaceAnalysisTypeGroup>(u"其他"), std::nullopt);
    EXPECT_EQ(fromStoredForm<SpaceAnalysisSortKey>(u"size"), std::nullopt);
}
