/*
 * Checks the scope validator against real folders, links, permissions and mounts, comparing whole
 * results: the accepted scope, or the refusal with its path, error code and conflicting scope. A
 * fixture builds a fresh tree for each test that uses it, and small helpers build the candidates
 * and expected results. The two tests that mount volumes enter a private mount namespace first and
 * return without checking anything when that fails; the last test reaches the same Trash rule
 * through a mount table it writes itself. Refusal sentences and path normalizing are tested on
 * literal values, with no tree.
 */
#include "SpaceAnalysisScopeValidator.h"

#include "FileTreeBuilder.h"
#include "MountTable.h"
#include "PrivateMountNamespace.h"
#include "UnprivilegedCall.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Reason = SpaceAnalysisScopeRejection::Reason;

// A tree every user may enter, with the folders, links and locked folders the cases name.
class SpaceScopeValidatorTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The temporary folder is private to root; the unprivileged cases must be able to enter it.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        // Built here rather than in the member list, so that the builder starts on a folder
        // already known to be valid and open to other users.
        m_tree.emplace(m_dir.path());
        // The names are chosen in pairs. docs2 and a/bc begin with the names of docs and a/b, so a
        // plain prefix test would wrongly take them for contents. The two Café folders look alike
        // but differ in their characters: one has U+00E9, the other a plain e followed by U+0301.
        // Mode 0700 on hidden stops other users from reaching inner, while 0711 lets them enter
        // unreadable but not list it.
        m_tree->directory(QStringLiteral("docs/work"))
            .directory(QStringLiteral("docs2"))
            .directory(QStringLiteral("downloads"))
            .directory(QStringLiteral("a/b"))
            .directory(QStringLiteral("a/bc"))
            .directory(QStringLiteral("x/y/z/w"))
            .directory(QStringLiteral("vol"))
            .directory(QStringLiteral("Caf\u00e9"))
            .directory(QStringLiteral("Cafe\u0301"))
            .directory(QStringLiteral("rate%2/part%1"))
            .directory(QStringLiteral("hidden/inner"))
            .directory(QStringLiteral("unreadable"))
            .file(QStringLiteral("notes.txt"), "n")
            .symlink(QStringLiteral("docs-link"), path(QStringLiteral("docs")))
            .mode(QStringLiteral("hidden"), 0700)
            .mode(QStringLiteral("unreadable"), 0711);
    }

    // Runs before the members are destroyed, so both locked folders have ordinary modes again by
    // the time m_dir removes the tree.
    void TearDown() override
    {
        m_tree->mode(QStringLiteral("hidden"), 0755).mode(QStringLiteral("unreadable"), 0755);
    }

    // Joins by text alone, so spellings such as "docs/" or "docs/../downloads/" reach the
    // validator exactly as the case wrote them.
    QString path(const QString &relative) const { return m_dir.path() + u'/' + relative; }

    // An already selected scope, built without asking the validator. That lets a case list nested
    // scopes such as x/y and x together, which the validator would refuse if they were added one
    // after the other.
    SpaceAnalysisScope scope(const QString &relative) const
    {
        return {relative, path(relative), SpaceAnalysisScopeSource::common};
    }

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first, while the folder still exists.
    std::optional<FileTreeBuilder> m_tree;
};

// The error stays 0 unless the refusal carries an errno value, and scopePath stays empty unless
// another scope caused the refusal. A missing folder is expected with error 0 too.
SpaceAnalysisScopeValidationResult spaceScopeRefused(Reason reason, const QString &path, int error = 0,
                                                     const QString &scopePath = {})
{
    return std::unexpected(SpaceAnalysisScopeRejection{reason, path, error, scopePath});
}

SpaceAnalysisScopeCandidate spaceScopeCandidate(const QString &path)
{
    return {QStringLiteral("候选"), path, SpaceAnalysisScopeSource::chosenDirectory};
}

// Repeats the name and source used by spaceScopeCandidate, so a match shows that both came through
// unchanged. The path given here must be the normalized one, not the spelling of the candidate.
SpaceAnalysisScopeValidationResult spaceScopeAccepted(const QString &path)
{
    return SpaceAnalysisScope{QStringLiteral("候选"), path, SpaceAnalysisScopeSource::chosenDirectory};
}

} // namespace

// Some rows break two rules on purpose and so fix their order: notes.txt is a regular file that
// the override also names as a volume root, and it must be refused as notDirectory. Refusals carry
// the normalized path, so "docs/" is reported as "docs" and "/Users/.." as "/", whether or not
// /Users exists.
TEST_F(SpaceScopeValidatorTree, JudgesEachCandidateByTheFirstRuleItBreaks)
{
    struct Case
    {
        const char *what;
        QString candidate;
        QList<SpaceAnalysisScope> existing;
        // With no value the validator looks at the real mounts; a set replaces that lookup
        // altogether. The {} in the rows gives no value, which is not the same as an empty set.
        std::optional<QSet<QString>> volumeRoots;
        SpaceAnalysisScopeValidationResult expected;
    };
    // A folder below the /proc mount that is no mount itself and exists for as long as the test
    // runs. /proc/self would not do, because it is a symbolic link and would be refused as one.
    const QString ownProcess = QStringLiteral("/proc/%1").arg(::getpid());
    // vol is an ordinary folder that only this set turns into a volume root. The same set makes
    // /proc acceptable, which shows that it replaces the mount lookup and does not add to it.
    const QSet<QString> vol{path(QStringLiteral("vol"))};
    // The last two rows fix which scope a refusal names. For x/y/z both x/y and x contain the
    // candidate, and the one listed first, x/y, is reported. For x/y the list begins with x/y/z/w,
    // which lies inside the candidate, yet the containing x is reported: a selected parent
    // outranks a selected child, whatever their order. In the Café row the spellings count as one
    // folder, but the refusal keeps the candidate's own spelling.
    const Case cases[] = {
        {"empty path", QString(), {}, {}, spaceScopeRefused(Reason::pathIsNotAbsolute, QString())},
        {"relative path", QStringLiteral("Users/me"), {}, {}, spaceScopeRefused(Reason::pathIsNotAbsolute, QStringLiteral("Users/me"))},
        {"root", QStringLiteral("/"), {}, {}, spaceScopeRefused(Reason::systemRoot, QStringLiteral("/"))},
        {"root with dot", QStringLiteral("/."), {}, {}, spaceScopeRefused(Reason::systemRoot, QStringLiteral("/"))},
        {"root through dot-dot", QStringLiteral("/Users/.."), {}, {}, spaceScopeRefused(Reason::systemRoot, QStringLiteral("/"))},
        {"dot-dot resolved and stored", path(QStringLiteral("docs/../downloads/")), {}, {}, spaceScopeAccepted(path(QStringLiteral("downloads")))},
        {"link to a valid folder", path(QStringLiteral("docs-link")), {}, {}, spaceScopeRefused(Reason::symbolicLink, path(QStringLiteral("docs-link")))},
        {"regular file before the root tests", path(QStringLiteral("notes.txt")), {}, QSet<QString>{path(QStringLiteral("notes.txt"))},
         spaceScopeRefused(Reason::notDirectory, path(QStringLiteral("notes.txt")))},
        {"missing", path(QStringLiteral("gone")), {}, {}, spaceScopeRefused(Reason::doesNotExist, path(QStringLiteral("gone")))},
        {"mount point", QStringLiteral("/proc"), {}, {}, spaceScopeRefused(Reason::volumeRoot, QStringLiteral("/proc"))},
        {"folder inside a mount point", ownProcess, {}, {}, spaceScopeAccepted(ownProcess)},
        {"override names the volume root", path(QStringLiteral("vol")), {}, vol, spaceScopeRefused(Reason::volumeRoot, path(QStringLiteral("vol")))},
        {"override replaces the mount lookup", QStringLiteral("/proc"), {}, vol, spaceScopeAccepted(QStringLiteral("/proc"))},
        {"override leaves other folders to the other rules", path(QStringLiteral("docs")), {}, vol, spaceScopeAccepted(path(QStringLiteral("docs")))},
        {"same folder", path(QStringLiteral("docs")), {scope(QStringLiteral("docs"))}, {}, spaceScopeRefused(Reason::duplicate, path(QStringLiteral("docs")))},
        {"same folder, trailing slash", path(QStringLiteral("docs/")), {scope(QStringLiteral("docs"))}, {}, spaceScopeRefused(Reason::duplicate, path(QStringLiteral("docs")))},
        {"same folder, dot", m_dir.path() + QStringLiteral("/./docs"), {scope(QStringLiteral("docs"))}, {}, spaceScopeRefused(Reason::duplicate, path(QStringLiteral("docs")))},
        {"composed and decomposed spelling", path(QStringLiteral("Cafe\u0301")), {scope(QStringLiteral("Caf\u00e9"))}, {},
         spaceScopeRefused(Reason::duplicate, path(QStringLiteral("Cafe\u0301")))},
        {"inside a chosen folder", path(QStringLiteral("docs/work")), {scope(QStringLiteral("docs"))}, {},
         spaceScopeRefused(Reason::coveredBySelectedParent, path(QStringLiteral("docs/work")), 0, path(QStringLiteral("docs")))},
        {"holding a chosen folder", m_dir.path(), {scope(QStringLiteral("docs"))}, {},
         spaceScopeRefused(Reason::conflictsWithSelectedChild, m_dir.path(), 0, path(QStringLiteral("docs")))},
        {"name sharing a prefix", path(QStringLiteral("docs2")), {scope(QStringLiteral("docs"))}, {}, spaceScopeAccepted(path(QStringLiteral("docs2")))},
        {"a/bc beside a/b", path(QStringLiteral("a/bc")), {scope(QStringLiteral("a/b"))}, {}, spaceScopeAccepted(path(QStringLiteral("a/bc")))},
        {"first of two containing scopes", path(QStringLiteral("x/y/z")), {scope(QStringLiteral("x/y")), scope(QStringLiteral("x"))}, {},
         spaceScopeRefused(Reason::coveredBySelectedParent, path(QStringLiteral("x/y/z")), 0, path(QStringLiteral("x/y")))},
        {"containing scope before a contained one", path(QStringLiteral("x/y")), {scope(QStringLiteral("x/y/z/w")), scope(QStringLiteral("x"))}, {},
         spaceScopeRefused(Reason::coveredBySelectedParent, path(QStringLiteral("x/y")), 0, path(QStringLiteral("x")))},
    };
    for (const Case &c : cases) {
        // The override is fixed at construction, so each row needs a validator of its own.
        const SpaceAnalysisScopeValidator validator(c.volumeRoots);
        EXPECT_EQ(validator.validate(spaceScopeCandidate(c.candidate), c.existing), c.expected) << c.what;
    }
}

// Mode bits do not hold root back, so these checks mean something only when the validator runs
// without root's rights.
TEST_F(SpaceScopeValidatorTree, RefusesFoldersAnOrdinaryUserCannotEnterOrRead)
{
    const SpaceAnalysisScopeValidator validator;
    // Filled in through the lambda's captures, so the call has to run in this process. Until then
    // they hold a default scope, which equals none of the expected results, so a call that never
    // ran would fail all three checks.
    SpaceAnalysisScopeValidationResult insideUnsearchable;
    SpaceAnalysisScopeValidationResult unreadable;
    SpaceAnalysisScopeValidationResult open;
    UnprivilegedCall::run([&] {
        insideUnsearchable = validator.validate(spaceScopeCandidate(path(QStringLiteral("hidden/inner"))), {});
        unreadable = validator.validate(spaceScopeCandidate(path(QStringLiteral("unreadable"))), {});
        open = validator.validate(spaceScopeCandidate(path(QStringLiteral("docs"))), {});
    });
    // inner itself is open; its parent hidden is what blocks the way. Not being able to look must
    // be reported as inaccessible, not as a missing folder.
    EXPECT_EQ(insideUnsearchable, spaceScopeRefused(Reason::inaccessible, path(QStringLiteral("hidden/inner")), EACCES));
    // Mode 0711 allows entering but not reading, so being able to enter a folder is not enough.
    EXPECT_EQ(unreadable, spaceScopeRefused(Reason::inaccessible, path(QStringLiteral("unreadable")), EACCES));
    EXPECT_EQ(open, spaceScopeAccepted(path(QStringLiteral("docs"))));
}

// Uses a name and a source that differ from those in the helpers, so a validator that filled in
// fixed values would be caught. The trailing "/." also shows that the id is taken from the
// normalized path, not from the candidate's spelling.
TEST_F(SpaceScopeValidatorTree, AcceptedScopeKeepsTheCandidatesNameAndSource)
{
    const SpaceAnalysisScopeCandidate candidate{QStringLiteral("下载"), path(QStringLiteral("downloads/.")), SpaceAnalysisScopeSource::common};
    const auto result = SpaceAnalysisScopeValidator().validate(candidate, {scope(QStringLiteral("docs"))});
    // Has to stop the test on a refusal, since the lines below read the accepted value.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (SpaceAnalysisScope{QStringLiteral("下载"), path(QStringLiteral("downloads")), SpaceAnalysisScopeSource::common}));
    EXPECT_EQ(result->id(), path(QStringLiteral("downloads")));
}

// The sentence takes two paths, and the folder names contain place markers themselves. With
// chained arg calls the second path would land in the %1 of "part%1" instead of its own place, so
// both paths have to be put in together.
TEST_F(SpaceScopeValidatorTree, MessageShowsPathsHoldingPlaceholdersIntact)
{
    const auto result = SpaceAnalysisScopeValidator().validate(spaceScopeCandidate(path(QStringLiteral("rate%2/part%1"))),
                                                               {scope(QStringLiteral("rate%2"))});
    ASSERT_FALSE(result.has_value());
    // The expected text is built with replace, not arg, for the same reason. Only "%1/" with its
    // slash stands for the temporary folder: it matches at the start of both paths, while "part%1"
    // before the closing quote and "rate%2" stay as they are.
    EXPECT_EQ(result.error().message(), QStringLiteral("无法加入“%1/rate%2/part%1”：已选父范围“%1/rate%2”将覆盖此目录。")
                                            .replace(QStringLiteral("%1/"), m_dir.path() + u'/'));
}

TEST_F(SpaceScopeValidatorTree, RefusesATrashFolderAndEverythingInsideOneButNotAFolderHoldingOne)
{
    m_tree->directory(QStringLiteral("share/Trash/files/album/photos")).directory(QStringLiteral("share/Trash/info"));
    // The second argument names the home Trash, so the rule is tested on a folder of this tree and
    // does not depend on the user's own. Passing nullopt first keeps the real mount lookup.
    const SpaceAnalysisScopeValidator validator(std::nullopt, path(QStringLiteral("share/Trash")));
    const struct
    {
        const char *relative;
        bool refused;
    } cases[] = {
        {"share/Trash", true},
        {"share/Trash/files", true},
        {"share/Trash/files/album/photos", true},
        {"share/Trash/info", true},
        // Its space is real: a folder holding a Trash is analysed, and its manual trash refuses the
        // Trash's items at the move.
        {"share", false},
    };
    for (const auto &row : cases) {
        const QString candidate = path(QString::fromLatin1(row.relative));
        // The refusal names the candidate, not the Trash folder that it lies in.
        EXPECT_EQ(validator.validate(spaceScopeCandidate(candidate), {}),
                  row.refused ? spaceScopeRefused(Reason::insideTrash, candidate) : spaceScopeAccepted(candidate))
            << row.relative;
    }
}

TEST(SpaceScopeValidatorVolumeTrash, RefusesAFolderInsideAVolumesTrash)
{
    // Has to come before any mount, so that the mounts stay out of the rest of the system. Where
    // no namespace can be had, the test ends here without a failure.
    if (!PrivateMountNamespace::enter())
        return;
    QTemporaryDir folder;
    const QString volume = folder.path() + u"/Backup";
    ASSERT_TRUE(PrivateMountNamespace::mountFreshVolume(volume));
    FileTreeBuilder tree(volume);
    // Created after the mount, so the folders land on the new volume; made earlier, they would be
    // hidden beneath it. The first two are the per-user and the shared layout of a Trash at a
    // volume's top, and the third has the same name one level too deep.
    tree.directory(QStringLiteral(".Trash-1000/files/old"))
        .directory(QStringLiteral(".Trash/1000/files"))
        .directory(QStringLiteral("projects/.Trash-1000/files"));
    // The home Trash path given here is never created and lies outside the volume, so a refusal
    // can come only from the rule for volumes.
    const SpaceAnalysisScopeValidator validator(std::nullopt, folder.path() + u"/no-home-trash");
    const auto judge = [&](const QString &relative) {
        return validator.validate(spaceScopeCandidate(tree.path(relative)), {});
    };
    EXPECT_EQ(judge(QStringLiteral(".Trash-1000/files")),
              spaceScopeRefused(Reason::insideTrash, tree.path(QStringLiteral(".Trash-1000/files"))));
    EXPECT_EQ(judge(QStringLiteral(".Trash-1000/files/old")),
              spaceScopeRefused(Reason::insideTrash, tree.path(QStringLiteral(".Trash-1000/files/old"))));
    EXPECT_EQ(judge(QStringLiteral(".Trash/1000/files")),
              spaceScopeRefused(Reason::insideTrash, tree.path(QStringLiteral(".Trash/1000/files"))));
    // Below the volume's top folder the name is an ordinary folder's.
    EXPECT_EQ(judge(QStringLiteral("projects/.Trash-1000/files")),
              spaceScopeAccepted(tree.path(QStringLiteral("projects/.Trash-1000/files"))));
}

TEST(SpaceScopeRejection, EachReasonHasItsSentence)
{
    const QString p = QStringLiteral("/h/a");
    const QString q = QStringLiteral("/h/b");
    // The factories take the candidate first and the other scope second; swapped, the sentence
    // would name the wrong folder as the one refused. EACCES is carried in the rejection but does
    // not show in its sentence. The loop below visits these rows and nothing else, so a new reason
    // needs a row of its own.
    const QPair<SpaceAnalysisScopeRejection, QString> cases[] = {
        {{Reason::pathIsNotAbsolute, p, 0, {}}, QStringLiteral("无法加入“/h/a”：空间分析范围必须是绝对路径。")},
        {{Reason::doesNotExist, p, 0, {}}, QStringLiteral("无法加入“/h/a”：目录入口不存在。")},
        {SpaceAnalysisScopeRejection::inaccessible(p, EACCES), QStringLiteral("无法加入“/h/a”：当前无法读取并进入此目录入口。")},
        {{Reason::notDirectory, p, 0, {}}, QStringLiteral("无法加入“/h/a”：所选项目不是目录。")},
        {{Reason::symbolicLink, p, 0, {}}, QStringLiteral("无法加入“/h/a”：目录入口本身是符号链接；Mire Lune 不会解析到其目标位置。")},
        {{Reason::duplicate, p, 0, {}}, QStringLiteral("“/h/a”已经在已选范围中，不会重复加入。")},
        {SpaceAnalysisScopeRejection::coveredBySelectedParent(p, q), QStringLiteral("无法加入“/h/a”：已选父范围“/h/b”将覆盖此目录。")},
        {SpaceAnalysisScopeRejection::conflictsWithSelectedChild(p, q),
         QStringLiteral("无法加入“/h/a”：已选子范围“/h/b”与其冲突。请先移除子范围，再添加父范围。")},
        {{Reason::systemRoot, QStringLiteral("/"), 0, {}}, QStringLiteral("当前版本不支持分析系统根目录。请选择个人文件夹或更小的目录。")},
        {{Reason::volumeRoot, p, 0, {}}, QStringLiteral("当前版本不支持整卷分析，不能加入卷根“/h/a”。请在卷内选择更小的目录。")},
        {{Reason::insideTrash, p, 0, {}},
         QStringLiteral("无法加入“/h/a”：此目录位于废纸篓中；从这里移走文件会使废纸篓的恢复记录失效。")},
    };
    for (const auto &[rejection, message] : cases)
        EXPECT_EQ(rejection.message(), message) << int(rejection.reason);
}

TEST(SpaceScopeValidatorNormalizer, ResolvesAbsolutePathsAndLeavesOthersAlone)
{
    // Works on the text alone: empty parts and "." are dropped, and ".." removes the part before
    // it or, at the root, nothing, so "/.." gives "/". Text that does not begin with a slash comes
    // back untouched, ".." and "~" included, which is why a refused relative path is shown as it
    // was entered.
    const QPair<QString, QString> cases[] = {
        {QStringLiteral("/Users//a/./b/"), QStringLiteral("/Users/a/b")},
        {QStringLiteral("/Users/a/../b"), QStringLiteral("/Users/b")},
        {QStringLiteral("/.."), QStringLiteral("/")},
        {QStringLiteral("/./"), QStringLiteral("/")},
        {QStringLiteral("~/Documents/../x"), QStringLiteral("~/Documents/../x")},
        {QString(), QString()},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(SpaceAnalysisScopeValidator::lexicallyNormalizedAbsolutePath(input), expected) << input.toStdString();
}

// A volume's Trash shown elsewhere by a bind mount is a Trash there too: a folder inside it is
// refused, a folder of the same volume shown the same way is not.
TEST(SpaceScopeValidatorVolumeTrash, RefusesAFolderInsideABindMountOfAVolumesTrash)
{
    if (!PrivateMountNamespace::enter())
        return;
    QTemporaryDir folder;
    FileTreeBuilder tree(folder.path());
    ASSERT_TRUE(PrivateMountNamespace::mountFreshVolume(tree.path(QStringLiteral("Backup"))));
    // Needed before the bind mounts, which take two of these folders as their sources, and after
    // the volume mount, which would otherwise hide them.
    tree.directory(QStringLiteral("Backup/.Trash-1000/files/old"))
        .directory(QStringLiteral("Backup/projects/src"));
    // Seen through home/bound the path has no Trash name left in it. The validator has to find out
    // which folder of the volume the mount shows.
    ASSERT_TRUE(PrivateMountNamespace::bindMount(tree.path(QStringLiteral("Backup/.Trash-1000")),
                                                 tree.path(QStringLiteral("home/bound"))));
    ASSERT_TRUE(PrivateMountNamespace::bindMount(tree.path(QStringLiteral("Backup/projects")),
                                                 tree.path(QStringLiteral("home/work"))));
    const SpaceAnalysisScopeValidator validator(std::nullopt, folder.path() + u"/no-home-trash");
    for (const char *relative : {"home/bound/files", "home/bound/files/old"}) {
        const QString candidate = tree.path(QString::fromLatin1(relative));
        EXPECT_EQ(validator.validate(spaceScopeCandidate(candidate), {}),
                  spaceScopeRefused(Reason::insideTrash, candidate))
            << relative;
    }
    // Judged one level below the mount, because a mount's top folder is refused as a volume root
    // in its own right.
    const QString work = tree.path(QStringLiteral("home/work/src"));
    EXPECT_EQ(validator.validate(spaceScopeCandidate(work), {}), spaceScopeAccepted(work));
}

// The same told from the mount table's text where no mount namespace is available: "/proc", a
// mount's top folder everywhere, described as a bind mount of a volume's Trash, makes a folder below
// it a folder inside a Trash.
TEST(SpaceScopeValidatorVolumeTrash, AMountTableNamingABindMountOfAVolumesTrashRefusesWhatLiesBelowIt)
{
    QString candidate;
    // Takes the first entry that is a real directory, not a link, and can be read and entered.
    // Those are things the validator asks for as well, so the Trash rule is the only thing left
    // that can refuse it.
    for (const char *known : {"/proc/tty", "/proc/driver", "/proc/self/fdinfo"}) {
        struct stat status;
        if (::lstat(known, &status) == 0 && S_ISDIR(status.st_mode) && ::access(known, R_OK | X_OK) == 0) {
            candidate = QString::fromLatin1(known);
            break;
        }
    }
    ASSERT_FALSE(candidate.isEmpty());
    struct stat proc;
    ASSERT_EQ(::lstat("/proc", &proc), 0);
    // The line written below carries the real device number of /proc, so it describes the mount
    // that the candidate really lies on.
    const QByteArray device = MountTable::deviceField(proc.st_dev);
    // The third argument is the folder in which the validator finds self/mountinfo. In the line,
    // the fourth field is the folder of the volume being shown and the fifth is where it appears.
    // With "/.Trash-1000/files" as root, /proc/tty therefore counts as /.Trash-1000/files/tty on
    // its volume. The caller owns the temporary folder, so the table still exists when validate
    // runs.
    const auto validatorOver = [&](const QByteArray &root, QTemporaryDir &fakeProc) {
        FileTreeBuilder(fakeProc.path())
            .file(QStringLiteral("self/mountinfo"),
                  "30 1 " + device + ' ' + root + " /proc rw - proc proc rw\n");
        return SpaceAnalysisScopeValidator(std::nullopt, fakeProc.path() + u"/no-home-trash",
                                           fakeProc.path());
    };
    QTemporaryDir trashTable;
    EXPECT_EQ(validatorOver("/.Trash-1000/files", trashTable).validate(spaceScopeCandidate(candidate), {}),
              spaceScopeRefused(Reason::insideTrash, candidate));
    // The same table with "/" as root. As nothing else differs, the refusal above must come from
    // the root field.
    QTemporaryDir plainTable;
    EXPECT_EQ(validatorOver("/", plainTable).validate(spaceScopeCandidate(candidate), {}),
              spaceScopeAccepted(candidate));
}
