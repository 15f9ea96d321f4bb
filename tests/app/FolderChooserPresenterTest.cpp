#include "FolderChooserPresenter.h"

#include "FileTreeBuilder.h"
#include "TestTemporaryFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Opens `path` and waits for the presenter's answer: the listing's problem, empty when the folder was
// listed; none when no answer came. A typed path that cannot be used is answered before open()
// returns, so the wait counts every answer since the spy was made, not only those given while it
// waits as QSignalSpy::wait does.
std::optional<QString> listingAnswer(FolderChooserPresenter &presenter, const QString &path)
{
    QSignalSpy listed(&presenter, &FolderChooserPresenter::listingChanged);
    presenter.open(path);
    if (!QTest::qWaitFor([&listed] { return !listed.isEmpty(); }, 10000))
        return std::nullopt;
    return presenter.listingProblem();
}

bool listFolder(FolderChooserPresenter &presenter, const QString &path)
{
    return listingAnswer(presenter, path) == QString();
}

QStringList folderNames(const FolderChooserPresenter &presenter)
{
    QStringList names;
    for (const QVariant &row : presenter.folders())
        names.append(row.toMap().value(QStringLiteral("name")).toString());
    return names;
}

} // namespace

TEST(FolderChooserPresenter, ListsSubFoldersWithFolderLinksAndLeavesFilesAndHiddenOnesOut)
{
    TestTemporaryFolder root;
    FileTreeBuilder tree(root.path());
    tree.directory(QStringLiteral("Music"))
        .directory(QStringLiteral("照片"))
        .directory(QStringLiteral(".cache"))
        .file(QStringLiteral("notes.txt"))
        .symlink(QStringLiteral("Linked"), tree.path(QStringLiteral("Music")))
        .symlink(QStringLiteral("dangling"), tree.path(QStringLiteral("missing")));
    FolderChooserPresenter presenter;
    presenter.setHomePath(root.path());
    ASSERT_TRUE(listFolder(presenter, QStringLiteral("~")));
    EXPECT_EQ(presenter.currentPath(), root.path());
    const QStringList names = folderNames(presenter);
    EXPECT_EQ(names.size(), 3) << names.join(u", ").toStdString();
    for (const QString &expected : {u"Music"_qs, u"照片"_qs, u"Linked"_qs})
        EXPECT_TRUE(names.contains(expected)) << expected.toStdString();

    // A folder that cannot be listed, or a typed path that is not a whole one, says why and keeps the
    // listing on display. The second is answered before open() returns.
    EXPECT_EQ(listingAnswer(presenter, root.path() + u"/missing"),
              u"无法打开“%1”：文件或文件夹不存在"_qs.arg(root.path() + u"/missing"));
    EXPECT_EQ(presenter.currentPath(), root.path());
    EXPECT_EQ(folderNames(presenter), names);
    EXPECT_EQ(listingAnswer(presenter, u"Music"_qs), u"请输入以 / 或 ~ 开头的完整路径。"_qs);
    EXPECT_EQ(presenter.currentPath(), root.path());
    EXPECT_EQ(folderNames(presenter), names);

    // The next folder opened is listed whichever way the answer before it came.
    ASSERT_TRUE(listFolder(presenter, tree.path(QStringLiteral("Linked"))));
    EXPECT_EQ(presenter.currentPath(), tree.path(QStringLiteral("Linked")));
    EXPECT_TRUE(folderNames(presenter).isEmpty());
}

TEST(FolderChooserPresenter, SavingNamesOneUsableFileInTheListedFolder)
{
    TestTemporaryFolder root;
    FileTreeBuilder tree(root.path());
    tree.directory(QStringLiteral("Documents"))
        .directory(QStringLiteral("notes.txt"))
        .file(QStringLiteral("old.txt"));
    FolderChooserPresenter presenter;
    presenter.setSavesFile(true);
    presenter.setDefaultSuffix(QStringLiteral("txt"));
    presenter.setAcceptLabel(QStringLiteral("导出"));
    ASSERT_TRUE(listFolder(presenter, root.path()));

    const struct
    {
        QString typed;
        QString target;
        const char16_t *problem;
        bool replaces;
    } cases[]{
        {u"plan"_qs, u"plan.txt"_qs, u"", false},
        {u"计划.txt"_qs, u"计划.txt"_qs, u"", false},
        // Another extension stays: the export refuses it when the panel closes.
        {u"plan.md"_qs, u"plan.md"_qs, u"", false},
        {u".hidden"_qs, u".hidden.txt"_qs, u"", false},
        {u"Documents"_qs, u"Documents.txt"_qs, u"", false},
        {u"old"_qs, u"old.txt"_qs, u"", true},
        {u"old.txt"_qs, u"old.txt"_qs, u"", true},
        {QString(83, u'长') + u".txt", QString(83, u'长') + u".txt", u"", false},
        {QString(84, u'长'), {}, u"文件名过长。", false},
        {{}, {}, u"请输入文件名。", false},
        {u"sub/plan.txt"_qs, {}, u"文件名不能包含“/”。", false},
        {u"../plan.txt"_qs, {}, u"文件名不能包含“/”。", false},
        {u".."_qs, {}, u"文件名不能是“.”或“..”。", false},
        {u"notes.txt"_qs, {}, u"此目录中已有同名的文件夹。", false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.typed.toStdString());
        presenter.setFileName(row.typed);
        EXPECT_EQ(presenter.fileNameProblem(), QString::fromUtf16(row.problem));
        EXPECT_EQ(presenter.targetName(), row.target);
        EXPECT_EQ(presenter.targetPath(), row.target.isEmpty() ? QString() : root.path() + u'/' + row.target);
        EXPECT_EQ(presenter.targetUrl().toLocalFile(), presenter.targetPath());
        EXPECT_EQ(presenter.replacesFile(), row.replaces);
        const QString summary = presenter.saveSummary();
        if (row.replaces)
            EXPECT_EQ(summary, u"此目录中已有“%1”。点按“导出”将替换它。"_qs.arg(row.target));
        else if (row.problem[0] == 0)
            EXPECT_EQ(summary, u"将保存为 "_qs + presenter.targetPath());
        else
            EXPECT_EQ(summary, QString::fromUtf16(row.problem));
    }

    // The name goes with the folder on display.
    presenter.setFileName(QStringLiteral("old"));
    ASSERT_TRUE(listFolder(presenter, root.path() + u"/Documents"));
    EXPECT_EQ(presenter.targetPath(), root.path() + u"/Documents/old.txt");
    EXPECT_FALSE(presenter.replacesFile());
}
