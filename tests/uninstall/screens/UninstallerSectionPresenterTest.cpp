/*
 * Checks the texts and lists behind the uninstaller section without building any QML. The first
 * three tests call functions with plain values: search and sort order, row texts and confirmation
 * texts. The others drive the fixture's view model, in the order scan, select, finish the scans of
 * the selection, and then read what the presenter and the list model make of it. Both read the
 * same view model, so a change to it shows in them without a further call.
 */
#include "ApplicationBrowserFilter.h"
#include "ChineseLocale.h"
#include "FilteredApplicationListModel.h"
#include "OperationPlanSaveFailure.h"
#include "UninstallerConfirmationText.h"
#include "UninstallerPagePresenter.h"
#include "UninstallerViewModelFixture.h"

#include <QAbstractItemModelTester>

#include <limits>

namespace {

using Fixture = UninstallerViewModelFixture;

// Sets the fields that the searches and sorts here depend on; callers that leave out size and time
// get applications that tie on both.
InstalledApplication app(const QString &name, quint64 inode, std::optional<QString> bundleIdentifier,
                         qint64 bytes = 1000, qint64 modifiedSeconds = 1'700'000'000, qint64 nanoseconds = 0)
{
    InstalledApplication application = Fixture::application(name, inode);
    application.bundleIdentifier = std::move(bundleIdentifier);
    application.allocatedBytes = bytes;
    application.modifiedSeconds = modifiedSeconds;
    application.modifiedNanoseconds = nanoseconds;
    return application;
}

// Writes each application as name#inode, because two of the test applications are both called
// Jotter and just the inode, 2 or 6, tells whether equal names kept their order.
QStringList namesAndInodes(const QList<InstalledApplication> &applications)
{
    QStringList names;
    for (const InstalledApplication &application : applications)
        names.append(application.name + u'#' + QString::number(application.inode));
    return names;
}

} // namespace

TEST(ApplicationBrowserFilter, SearchesNameAndBundleIdentifierThenSortsStably)
{
    ChineseLocale locale;
    // The scan order exposes ties: app10 precedes app9 at equal size and time, and the two Jotters
    // agree in name, size and second. Blank is the one without an identifier.
    const QList<InstalledApplication> apps{
        app(u"Fake Viewer"_qs, 1, u"org.fixture.viewer"_qs, 300, 1'700'000'500),
        app(u"Jotter"_qs, 2, u"com.example.notes"_qs, 100, 1'700'000'100, 900),
        app(u"Blank"_qs, 3, std::nullopt, 100, 1'700'000'100, 100),
        app(u"app10"_qs, 4, u"net.numbers.ten"_qs, 50, 1'600'000'000),
        app(u"app9"_qs, 5, u"net.numbers.nine"_qs, 50, 1'600'000'000),
        app(u"Jotter"_qs, 6, u"com.example.jotter2"_qs, 100, 1'700'000'100),
    };
    struct Case
    {
        const char *what;
        QString search;
        ApplicationSortOption order;
        QStringList expected;
    };
    // Under modified, Blank, Jotter#2 and Jotter#6 share the second 1'700'000'100 with nanoseconds
    // 100, 900 and 0. Comparing nanoseconds would put Jotter#2 first, so the expected Blank,
    // Jotter#2, Jotter#6 shows that whole seconds tie and names decide. Under name, app9 precedes
    // app10 although plain text comparison would put the digit 1 before 9.
    const Case cases[]{
        {"no search keeps all, names in localized order with digits by value",
         u""_qs,
         ApplicationSortOption::name,
         {u"app9#5"_qs, u"app10#4"_qs, u"Blank#3"_qs, u"Fake Viewer#1"_qs, u"Jotter#2"_qs, u"Jotter#6"_qs}},
        {"another letter case matches the name",
         u"fAKE vIEWER"_qs,
         ApplicationSortOption::name,
         {u"Fake Viewer#1"_qs}},
        {"a bundle identifier fragment finds a name without it",
         u"example.NOTES"_qs,
         ApplicationSortOption::name,
         {u"Jotter#2"_qs}},
        {"without an identifier only the name can match",
         u"blank"_qs,
         ApplicationSortOption::name,
         {u"Blank#3"_qs}},
        {"a lone space is a search, not trimmed",
         u" "_qs,
         ApplicationSortOption::name,
         {u"Fake Viewer#1"_qs}},
        {"nothing matches", u"zzz"_qs, ApplicationSortOption::name, {}},
        {"size: largest first, equal sizes by name, equal names keep scan order",
         u""_qs,
         ApplicationSortOption::size,
         {u"Fake Viewer#1"_qs, u"Blank#3"_qs, u"Jotter#2"_qs, u"Jotter#6"_qs, u"app9#5"_qs, u"app10#4"_qs}},
        {"modified: newest second first, nanoseconds ignored, same second by name",
         u""_qs,
         ApplicationSortOption::modified,
         {u"Fake Viewer#1"_qs, u"Blank#3"_qs, u"Jotter#2"_qs, u"Jotter#6"_qs, u"app9#5"_qs, u"app10#4"_qs}},
        {"search first, then order", u"app"_qs, ApplicationSortOption::size, {u"app9#5"_qs, u"app10#4"_qs}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(namesAndInodes(ApplicationBrowserFilter::filteredApplications(apps, c.search, c.order)),
                  c.expected)
            << c.what;
    }
}

TEST(ApplicationListRowText, VersionLineAndAccessibleLabel)
{
    ChineseLocale locale;
    InstalledApplication versioned = app(u"Fake Viewer"_qs, 1, u"org.fixture.viewer"_qs);
    // The %1 belongs to the version and must come out untouched, which fails if a later argument
    // is substituted into a text that already holds the version.
    versioned.version = u"2.5 %1"_qs;
    InstalledApplication unversioned = versioned;
    unversioned.version.reset();
    EXPECT_EQ(FilteredApplicationListModel::versionLine(versioned), u"版本 2.5 %1");
    EXPECT_EQ(FilteredApplicationListModel::accessibleLabel(versioned), u"Fake Viewer，2.5 %1");
    EXPECT_EQ(FilteredApplicationListModel::versionLine(unversioned), u"版本未知");
    EXPECT_EQ(FilteredApplicationListModel::accessibleLabel(unversioned), u"Fake Viewer，版本未知");
}

TEST(UninstallerConfirmationText, TitleAndOneSentenceMessage)
{
    ChineseLocale locale;
    struct Case
    {
        const char *what;
        std::optional<QString> name;
        qint64 count;
        qint64 applicationBytes;
        qint64 residueBytes;
        QString summary;
        QString title;
        QString message;
    };
    // Sizes are decimal and added first: 1'000'000'000 + 500'000'000 bytes reads as 1.5 GB. The
    // count is grouped, 1234 as 1,234. The %2 inside the path a%2b must not be taken for a
    // placeholder, which chained substitutions could do.
    const Case cases[]{
        {"no tick", u"Fake Viewer"_qs, 0, 2'000'000'000, 0, u"/Applications/Fake Viewer.app"_qs,
         u"确认卸载 Fake Viewer？"_qs,
         u"应用本体 + 0 项已勾选残留，共约 2 GB。路径摘要：/Applications/Fake Viewer.app。应用本体失败时，关联文件会全部保留。"_qs},
        {"five ticks, a path holding %2", u"Fake Viewer"_qs, 5, 1'000'000'000, 500'000'000,
         u"/Applications/Fake Viewer.app；/h/Library/Caches/a%2b；另有 2 项"_qs, u"确认卸载 Fake Viewer？"_qs,
         u"应用本体 + 5 项已勾选残留，共约 1.5 GB。路径摘要：/Applications/Fake Viewer.app；/h/Library/Caches/a%2b；另有 2 项。应用本体失败时，关联文件会全部保留。"_qs},
        {"no selected application counts only the ticked leftovers", std::nullopt, 1'234, 0, 3'000'000'000,
         u""_qs, u"确认卸载 所选应用？"_qs,
         u"应用本体 + 1,234 项已勾选残留，共约 3 GB。路径摘要：。应用本体失败时，关联文件会全部保留。"_qs},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(UninstallerConfirmationText::title(c.name), c.title) << c.what;
        EXPECT_EQ(
            UninstallerConfirmationText::message(c.count, c.applicationBytes, c.residueBytes, c.summary),
            c.message)
            << c.what;
    }
    // The two byte counts together exceed qint64. Plain addition would overflow, which is
    // undefined for signed integers; the sum has to stop at the maximum, so adding 4096 or 0 must
    // give the same message.
    const qint64 most = std::numeric_limits<qint64>::max();
    EXPECT_EQ(UninstallerConfirmationText::message(1, most, 4096, u"p"_qs),
              UninstallerConfirmationText::message(1, most, 0, u"p"_qs))
        << "a sum past the limit stays at the limit";
    EXPECT_EQ(UninstallerConfirmationText::title(u"%1 Tool"_qs), u"确认卸载 %1 Tool？");
}

class UninstallerSectionPresenterTest : public UninstallerViewModelFixture
{
protected:
    UninstallerPagePresenter presenter;
};

TEST_F(UninstallerSectionPresenterTest, ListFollowsSearchAndOrderWhileTheSelectionStaysOnTheRight)
{
    ChineseLocale locale;
    presenter.setViewModel(model.get());
    FilteredApplicationListModel list;
    // Attached before the list gets its view model, so the first filling is checked too. In Fatal
    // mode an inconsistent model stops the whole test program instead of failing one expectation.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.setViewModel(model.get());
    EXPECT_EQ(presenter.presentationKey(), u"introduction");

    const InstalledApplication viewer = app(u"Fake Viewer"_qs, 1, u"org.fixture.viewer"_qs, 300);
    const InstalledApplication jotter = app(u"Jotter"_qs, 2, u"com.example.notes"_qs, 900);
    scanFinding({viewer, jotter});
    EXPECT_EQ(presenter.presentationKey(), u"browser");
    EXPECT_EQ(namesAndInodes(list.applications()), (QStringList{u"Fake Viewer#1"_qs, u"Jotter#2"_qs}));
    model->selectApplication(jotter.id);
    ASSERT_EQ(model->selectedApplicationID(), jotter.id);

    list.setSortOption(u"size"_qs);
    EXPECT_EQ(namesAndInodes(list.applications()), (QStringList{u"Jotter#2"_qs, u"Fake Viewer#1"_qs}));
    // Matches Fake Viewer in another letter case and neither Jotter nor com.example.notes, so the
    // selected application is the one that leaves the list.
    list.setSearchText(u"VIEW"_qs);
    EXPECT_EQ(namesAndInodes(list.applications()), (QStringList{u"Fake Viewer#1"_qs}));
    EXPECT_TRUE(presenter.hasSelectedApplication()) << "the search hides the row, not the detail";
    EXPECT_EQ(model->selectedApplicationID(), jotter.id);
    EXPECT_EQ(presenter.applicationCountText(), u"2") << "the header counts before the search";
    EXPECT_EQ(presenter.confirmationTitle(), u"确认卸载 Jotter？");
}

TEST_F(UninstallerSectionPresenterTest, CountsLineAndBannerCountFollowIgnoredApplicationsAndLeftovers)
{
    ChineseLocale locale;
    presenter.setViewModel(model.get());
    const InstalledApplication viewer = app(u"Fake Viewer"_qs, 1, u"org.fixture.viewer"_qs);
    const InstalledApplication jotter = app(u"Jotter"_qs, 2, u"com.example.notes"_qs);
    scanFinding({viewer, jotter});
    model->selectApplication(viewer.id);
    const AppResidueCandidate cache = Fixture::residue(viewer, AppResidueKind::cache, 11);
    const AppResidueCandidate logs = Fixture::residue(viewer, AppResidueKind::logs, 12);
    finishSelectionScans({cache, logs});
    EXPECT_EQ(presenter.ignoredCountsLine(), QString());

    // The rules are added after the scan has finished, and the counts follow without a new one.
    // ignoredItemCount covers leftovers and applications, going to 1 and then 2, while the line
    // counts applications: 1 ignored of 2 scanned.
    addIgnoreRule(IgnoreRule::residueCandidate(cache));
    EXPECT_EQ(presenter.ignoredCountsLine(), QString()) << "ignored leftovers do not count on this line";
    EXPECT_EQ(presenter.ignoredItemCount(), 1);

    addIgnoreRule(IgnoreRule::application(jotter));
    EXPECT_EQ(presenter.ignoredCountsLine(), u"精确忽略 1 个 · 原始扫描 2 个");
    EXPECT_EQ(presenter.ignoredItemCount(), 2);
    EXPECT_EQ(presenter.applicationCountText(), u"1");
}

TEST_F(UninstallerSectionPresenterTest, IgnoringTheSelectedApplicationElsewhereClearsTheSelection)
{
    presenter.setViewModel(model.get());
    const InstalledApplication viewer = app(u"Fake Viewer"_qs, 1, u"org.fixture.viewer"_qs);
    const InstalledApplication jotter = app(u"Jotter"_qs, 2, u"com.example.notes"_qs);
    scanFinding({viewer, jotter});
    model->selectApplication(jotter.id);
    ASSERT_TRUE(presenter.hasSelectedApplication());

    // The rule does not come through the presenter. The selection becomes empty rather than moving
    // to Fake Viewer, which is not ignored, and the title falls back to the words used when there
    // is no name.
    addIgnoreRule(IgnoreRule::application(jotter));
    EXPECT_FALSE(model->selectedApplicationID().has_value());
    EXPECT_FALSE(presenter.hasSelectedApplication());
    EXPECT_EQ(presenter.confirmationTitle(), u"确认卸载 所选应用？");
}

TEST_F(UninstallerSectionPresenterTest, ExportFeedbackForEachOutcomeAndClearedByARescan)
{
    ChineseLocale locale;
    presenter.setViewModel(model.get());
    // Nothing is scanned or selected yet, so no plan can be built. The refusal shows twice, as ok
    // false in the returned map and as failure feedback; the message is compared by its beginning,
    // since the reason follows it.
    const QVariantMap refused = presenter.preparePlanExport();
    EXPECT_FALSE(refused[u"ok"_qs].toBool());
    EXPECT_EQ(presenter.exportFeedbackKind(), u"failure");
    EXPECT_TRUE(presenter.exportFeedbackMessage().startsWith(u"无法生成卸载计划："))
        << presenter.exportFeedbackMessage().toStdString();

    const InstalledApplication viewer = app(u"Fake Viewer"_qs, 1, u"org.fixture.viewer"_qs);
    scanFinding({viewer});
    model->selectApplication(viewer.id);
    const AppResidueCandidate cache = Fixture::residue(viewer, AppResidueKind::cache, 11);
    finishSelectionScans({cache});
    model->setResidueSelectedByID(cache.id, true);
    // A successful preparation clears the earlier failure but reports no success of its own: the
    // outcome is known once handlePlanExport receives the result of the save.
    const QVariantMap prepared = presenter.preparePlanExport();
    ASSERT_TRUE(prepared[u"ok"_qs].toBool());
    EXPECT_FALSE(presenter.exportFeedback().has_value());
    EXPECT_TRUE(prepared[u"text"_qs].toString().contains(cache.path));

    struct Case
    {
        OperationPlanSaveResult result;
        const char *kind;
        QString message;
    };
    // A result has three states: a URL for a written file, a default-constructed value for a
    // cancelled export, and an unexpected value carrying the failure, whose text goes into the
    // message.
    const Case cases[]{
        {OperationPlanSaveResult(QUrl::fromLocalFile(u"/tmp/plan.txt"_qs)), "success",
         u"卸载计划已导出。残留选择、忽略规则和执行状态均未改变。"_qs},
        {OperationPlanSaveResult(), "cancelled", u"已取消导出，没有创建计划文件或更改残留选择。"_qs},
        {OperationPlanSaveResult(std::unexpected(OperationPlanSaveFailure::writeFailed(u"磁盘已满"_qs))),
         "failure", u"卸载计划未能导出：磁盘已满。"_qs},
    };
    // One presenter takes all three results in turn, so each must replace the feedback of the one
    // before; the last leaves a failure for the rescan below to clear.
    for (const Case &c : cases) {
        presenter.handlePlanExport(c.result);
        EXPECT_EQ(presenter.exportFeedbackKind(), QLatin1String(c.kind));
        EXPECT_EQ(presenter.exportFeedbackMessage(), c.message);
    }
    EXPECT_EQ(model->selectedResidueIDList(), QStringList{cache.id}) << "exporting changes no selection";

    presenter.start({});
    EXPECT_FALSE(presenter.exportFeedback().has_value());
    EXPECT_EQ(presenter.presentationKey(), u"scanning");
}
