#include "AccessibilityBusWalk.h"
#include "AccessibilityCrawlHome.h"
#include "AccessibilityCrawlRules.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The screens a user of the application meets, by what they are called on screen: each must be among
// those the crawl reached. A screen's title is its window's, then the selected section and tab, then
// the dialog open over it; a name here is a whole title or the end of one.
const QStringList namedScreens = {
    u"Mire Lune › 本机状态"_qs,
    u"Mire Lune › 空间清理 › 可清理项目"_qs,
    u"Mire Lune › 空间清理 › 空间分析"_qs,
    u"Mire Lune › 深度卸载"_qs,
    u"Mire Lune › 设置"_qs,
    u"Mire Lune › 操作记录"_qs,
    u"关于 Mire Lune"_qs,
    u"隐私说明"_qs,
    u"先看清楚"_qs,
};

struct CrawledScreen
{
    QString title;
    QStringList path;
    QStringList findings;
    QStringList notes;
};

bool crawlNamesScreen(const QString &title, const QString &named)
{
    return title == named || title.endsWith(u" › "_qs + named);
}

// The application crawled from outside: the real executable started over fixture homes, on the test's
// X server and session bus, by the crawl client (tests/e2e/crawl), which reaches every screen by
// pressing what opens screens and checks each as it opens; the trees it read are held here to the
// rules every screen keeps.
class AccessibilityCrawlEndToEndTest : public ::testing::Test
{
protected:
    // Runs the crawl over the starts given as (home, fixture) pairs and reads its report.
    QJsonObject crawl(const QList<const AccessibilityCrawlHome *> &starts)
    {
        QStringList arguments{QStringLiteral(MIRELUNE_ACCESSIBILITY_CRAWL),
                              QStringLiteral("--executable"), QStringLiteral(MIRELUNE_APPLICATION_EXECUTABLE),
                              QStringLiteral("--work"), m_work.path(),
                              QStringLiteral("--report"), m_work.filePath(QStringLiteral("report.json"))};
        for (const AccessibilityCrawlHome *start : starts)
            arguments << QStringLiteral("--start") << start->home() + u'=' + start->fixture();
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(QStringLiteral("/usr/bin/python3"), arguments);
        // The crawl waits for every screen it opens to settle; this limit is only met by a client that
        // hangs, and says so rather than leaving it to the test's own limit.
        const bool finished = client.waitForFinished(25 * 60 * 1000);
        if (!finished) {
            client.kill();
            client.waitForFinished();
        }
        const QByteArray printed = client.readAllStandardOutput();
        std::cout << printed.constData();
        EXPECT_TRUE(finished) << "the crawl did not finish";
        EXPECT_EQ(client.exitCode(), 0) << "the crawl failed";
        QFile report(m_work.filePath(QStringLiteral("report.json")));
        EXPECT_TRUE(report.open(QIODevice::ReadOnly)) << "the crawl wrote no report";
        return QJsonDocument::fromJson(report.readAll()).object();
    }

    // Every screen of the report with what the crawl found at its opening and what its trees break of
    // the rules; a break already told on an earlier screen is not told again.
    static QList<CrawledScreen> screensOf(const QJsonObject &report)
    {
        QList<CrawledScreen> screens;
        QSet<QString> told;
        for (const QJsonValue value : report.value(u"screens").toArray()) {
            const QJsonObject screen = value.toObject();
            CrawledScreen crawled{screen.value(u"title").toString(), {}, {}, {}};
            for (const QJsonValue step : screen.value(u"path").toArray())
                crawled.path.append(step.toString());
            for (const QJsonValue finding : screen.value(u"findings").toArray()) {
                const QJsonObject found = finding.toObject();
                crawled.findings.append(found.value(u"where").toString() + u": "_qs + found.value(u"what").toString());
            }
            for (const QJsonValue tree : screen.value(u"trees").toArray()) {
                const BusElement window = AccessibilityBusWalk::fromJson(tree.toObject());
                for (const QString &problem : AccessibilityCrawlRules::problems(window)) {
                    if (!told.contains(problem)) {
                        told.insert(problem);
                        crawled.findings.append(problem);
                    }
                }
            }
            for (const QJsonValue note : screen.value(u"notes").toArray())
                crawled.notes.append(note.toString());
            screens.append(crawled);
        }
        return screens;
    }

    QTemporaryDir m_work;
};

TEST_F(AccessibilityCrawlEndToEndTest, EveryScreenOpensOnASafeFocusWithItsRingAndReadsEachTextOnce)
{
    const QString bus = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    const AccessibilityCrawlHome normal(bus, TemporaryHome::FirstRunGuide::finished);
    const AccessibilityCrawlHome firstRun(bus, TemporaryHome::FirstRunGuide::neverFinished);
    const QJsonObject report = crawl({&normal, &firstRun});
    ASSERT_TRUE(report.value(u"failure").isNull()) << report.value(u"failure").toString().toStdString();

    const QList<CrawledScreen> screens = screensOf(report);
    std::cout << "The crawl reached " << screens.size() << " screens in " << report.value(u"seconds").toDouble()
              << " s over " << report.value(u"starts").toInt() << " starts of the application:\n";
    for (const CrawledScreen &screen : screens) {
        std::cout << "  " << screen.title.toStdString() << "    (" << screen.path.join(u" → ").toStdString()
                  << ")\n";
        for (const QString &note : screen.notes)
            std::cout << "      note: " << note.toStdString() << '\n';
    }
    for (const CrawledScreen &screen : screens) {
        EXPECT_TRUE(screen.findings.isEmpty())
            << screen.title.toStdString() << " (reached by " << screen.path.join(u" → ").toStdString()
            << "):\n  " << screen.findings.join(u"\n  "_qs).toStdString();
    }
    QStringList missing;
    for (const QString &named : namedScreens) {
        if (std::none_of(screens.cbegin(), screens.cend(),
                         [&](const CrawledScreen &screen) { return crawlNamesScreen(screen.title, named); }))
            missing.append(named);
    }
    EXPECT_TRUE(missing.isEmpty()) << "screens the crawl did not reach:\n  " << missing.join(u"\n  "_qs).toStdString();
}

} // namespace
