/*
 * Checks the plain data side of uninstalling without touching the disk: the order of application
 * lists, the folders a scan configuration chooses or leaves out, and the access issue texts the
 * three reports draw from their coverage records. Small helpers build applications and issues with
 * just the fields a case needs, and the tables compare whole lists, so both content and order
 * count. The sorting test changes the process-wide default locale and puts it back at its end.
 */
#include "AppAssociationReport.h"
#include "ApplicationScanConfiguration.h"
#include "ApplicationScanReport.h"
#include "ApplicationSortOption.h"
#include "ResidueScanReport.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

InstalledApplication sortedApplication(const char *name, qint64 bytes = 0, qint64 seconds = 0,
                                       qint64 nanoseconds = 0, const char *path = "")
{
    InstalledApplication application;
    application.name = QString::fromUtf8(name);
    application.path = QString::fromUtf8(path);
    application.allocatedBytes = bytes;
    application.modifiedSeconds = seconds;
    application.modifiedNanoseconds = nanoseconds;
    return application;
}

// A path, where one is given, replaces the name as the label. That tells apart applications with
// equal names, which the cases about ties need.
QStringList sortedApplicationLabels(const QList<InstalledApplication> &applications)
{
    QStringList labels;
    for (const InstalledApplication &application : applications)
        labels.append(application.path.isEmpty() ? application.name : application.path);
    return labels;
}

// The number goes into both path and message, so a text such as "/p4：m4" can be traced back to the
// issue it came from.
ScanIssue accessIssueSample(int number, bool projects, bool withPath = true)
{
    ScanIssue issue;
    if (withPath)
        issue.path = u"/p"_qs + QString::number(number);
    issue.message = u"m"_qs + QString::number(number);
    issue.projectsToLegacyAccessIssues = projects;
    return issue;
}

} // namespace

TEST(ApplicationSortOption, OrdersByNameSizeOrSecondAndKeepsTiesInInputOrder)
{
    // Names are compared by the rules of a locale, so the default is pinned to give the same order
    // on every machine. It must be set before the sorting below runs.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // By value, 2 comes before 10, where a comparison character by character would put "App 10"
    // ahead of "App 2". In the size case three applications have 50 bytes: the name puts both "Tie
    // a" before "Tie b", and the two equal names stay as they came in.
    const struct
    {
        const char *name;
        ApplicationSortOption option;
        QList<InstalledApplication> input;
        QStringList expected;
    } table[]{
        {"digit runs by value",
         ApplicationSortOption::name,
         {sortedApplication("App 10"), sortedApplication("App 2"), sortedApplication("App 1")},
         {u"App 1"_qs, u"App 2"_qs, u"App 10"_qs}},
        {"letter case ignored, equal names keep input order",
         ApplicationSortOption::name,
         {sortedApplication("beta", 0, 0, 0, "/b1"), sortedApplication("Alpha", 0, 0, 0, "/a"),
          sortedApplication("Beta", 0, 0, 0, "/b2"), sortedApplication("beta", 0, 0, 0, "/b3")},
         {u"/a"_qs, u"/b1"_qs, u"/b2"_qs, u"/b3"_qs}},
        {"an empty name first",
         ApplicationSortOption::name,
         {sortedApplication("Zed"), sortedApplication("")},
         {u""_qs, u"Zed"_qs}},
        {"largest first, equal sizes by name, then input order",
         ApplicationSortOption::size,
         {sortedApplication("Small", 10), sortedApplication("Tie b", 50), sortedApplication("Tie a", 50),
          sortedApplication("Big", 90), sortedApplication("Tie a", 50, 0, 0, "/second-tie-a")},
         {u"Big"_qs, u"Tie a"_qs, u"/second-tie-a"_qs, u"Tie b"_qs, u"Small"_qs}},
        {"most recent second first, nanoseconds ignored",
         ApplicationSortOption::modified,
         {sortedApplication("Old", 0, 100), sortedApplication("Zulu", 0, 200, 1),
          sortedApplication("Alpha", 0, 200, 999), sortedApplication("New", 0, 300)},
         {u"New"_qs, u"Alpha"_qs, u"Zulu"_qs, u"Old"_qs}},
    };
    for (const auto &row : table)
        EXPECT_EQ(sortedApplicationLabels(ApplicationSorting::sorted(row.input, row.option)), row.expected)
            << row.name;
    // Later tests in the same process would otherwise inherit the pinned locale. The checks above
    // are not fatal, so a failed row still gets here.
    QLocale::setDefault(QLocale::system());
}

TEST(ApplicationScanConfiguration, RootListsNameTheChosenFoldersAndTheOnesLeftOut)
{
    StandardLocations locations(u"/home/u"_qs, u"/d"_qs, u"/c"_qs, u"/k"_qs);
    locations.setSystemApplicationsDirectory(u"/sys/Applications"_qs);
    const QString system = u"/sys/Applications"_qs;
    const QString user = u"/home/u/Applications"_qs;
    // With neither flag set the system folder is scanned all the same and the user's is reported
    // as left out, exactly as with the system flag alone. In each row the two lists together name
    // both folders once.
    const struct
    {
        bool includeSystem;
        bool includeUser;
        QStringList roots;
        QStringList notSelected;
    } table[]{
        {true, true, {system, user}, {}},
        {true, false, {system}, {user}},
        {false, true, {user}, {system}},
        {false, false, {system}, {user}},
    };
    for (const auto &row : table) {
        ApplicationScanConfiguration configuration;
        configuration.includeSystemApplications = row.includeSystem;
        configuration.includeUserApplications = row.includeUser;
        EXPECT_EQ(configuration.applicationRoots(locations), row.roots)
            << row.includeSystem << row.includeUser;
        EXPECT_EQ(configuration.notSelectedApplicationRoots(locations), row.notSelected)
            << row.includeSystem << row.includeUser;
    }
    EXPECT_EQ(StandardLocations::live().systemApplicationsDirectory(), u"/Applications"_qs);
}

TEST(UninstallScanReports, AccessIssueTextsKeepOnlyProjectingIssuesUpToEachReportsCap)
{
    // Two records; the issues alternate between projecting and not, 40 projecting in all.
    QList<ScanCoverage> coverage(2);
    // Issues 0 to 39 go to the first record and 40 to 79 to the second, and the even ones project,
    // which gives 20 per record.
    for (int i = 0; i < 80; ++i)
        coverage[i / 40].issues.append(accessIssueSample(i, i % 2 == 0));
    QStringList expected;
    for (int i = 0; i < 80; i += 2)
        expected.append(u"/p"_qs + QString::number(i) + u'：' + u"m"_qs + QString::number(i));

    const ApplicationScanReport applications{{}, coverage, {}, {}};
    const ResidueScanReport residues{{}, coverage};
    const AppAssociationReport associations{{}, coverage};
    // The cap applies after the filter: 30 texts need the 20 of the first record and 10 of the
    // second, ending with issue 58. Capping the raw issues first would leave 15.
    EXPECT_EQ(applications.accessIssues(), expected.mid(0, 30));
    // 20 texts are used up by the first record, ending with issue 38.
    EXPECT_EQ(residues.accessIssues(), expected.mid(0, 20));
    EXPECT_EQ(associations.accessIssues(), expected.mid(0, 20));

    // A short list: what does not project never appears; an issue without a path is its message.
    QList<ScanCoverage> few(1);
    few[0].issues = {accessIssueSample(1, false), accessIssueSample(2, true, false),
                     accessIssueSample(3, true)};
    // Issue 1 does not project and drops out, issue 2 has no path and gives its bare message, and
    // issue 3 gives path, full-width colon and message.
    EXPECT_EQ((ResidueScanReport{{}, few}.accessIssues()), (QStringList{u"m2"_qs, u"/p3：m3"_qs}));
}
