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

// Every screen the crawl reached on its last full run, by what it is called on screen: each must be
// reached again. A screen's title is its window's, then the selected section and tab, then the dialog,
// sheet or menu open over it; the tray panel is the window "Mire Lune" alone.
const QStringList requiredScreens = {
    u"Mire Lune › 本机状态"_qs,
    u"Mire Lune › 空间清理 › 可清理项目"_qs,
    u"Mire Lune › 用户与应用缓存"_qs,
    u"Mire Lune › 确认将所选文件移到废纸篓？"_qs,
    u"Mire Lune › 空间清理 › 空间分析"_qs,
    u"Mire Lune › 选择空间分析范围"_qs,
    u"Mire Lune › 预览：backup.zip"_qs,
    u"Mire Lune › 深度卸载"_qs,
    u"Mire Lune › 忽略 Bundle Identifier 完全相同的应用？"_qs,
    u"Mire Lune › 扫描证据"_qs,
    u"Mire Lune › 导出 Mire Lune 操作计划"_qs,
    u"Mire Lune › 确认卸载 Atlas Maps？"_qs,
    u"Mire Lune › 确认卸载 Fake Viewer？"_qs,
    u"Mire Lune › 仅忽略这个卸载残留候选？"_qs,
    u"Mire Lune › 忽略这个精确固定路径？"_qs,
    u"Mire Lune › 设置"_qs,
    u"Mire Lune › 清除全部 2 条空间变化记录？"_qs,
    u"Mire Lune › 无法确认通知授权状态"_qs,
    u"Mire Lune › 清空趋势数据？"_qs,
    u"Mire Lune › 确认清空全部忽略规则？"_qs,
    u"Mire Lune › 操作记录"_qs,
    u"Mire Lune › 清空全部操作记录？"_qs,
    u"Mire Lune › Mire Lune"_qs,
    u"Mire Lune › 先看清楚"_qs,
    u"Mire Lune › 权限按需"_qs,
    u"Mire Lune › 只做一件事"_qs,
    u"设置"_qs,
    u"设置 › 清除全部 2 条空间变化记录？"_qs,
    u"设置 › 无法确认通知授权状态"_qs,
    u"设置 › 清空趋势数据？"_qs,
    u"设置 › 确认清空全部忽略规则？"_qs,
    u"隐私说明"_qs,
    u"关于 Mire Lune"_qs,
    u"许可证"_qs,
    u"更新日志"_qs,
    u"Mire Lune"_qs,
};

struct CrawledScreen
{
    QString title;
    QStringList path;
    QStringList findings;
    QStringList notes;
};

// The application crawled from outside: the application built for the tests started over fixture
// homes, on the test's X server and session bus, by the crawl client (tests/e2e/crawl), which reaches
// every screen by pressing what opens screens, checks each as it opens and where the keyboard goes
// after every press, and fails on what it found there, on what it could not do (come back to a screen,
// run a check) and on the application ending unasked; the trees it read are held here to the rules
// every screen keeps, and every screen of its last full run must be reached again.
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
    for (const QString &required : requiredScreens) {
        if (std::none_of(screens.cbegin(), screens.cend(),
                         [&](const CrawledScreen &screen) { return screen.title == required; }))
            missing.append(required);
    }
    EXPECT_TRUE(missing.isEmpty()) << "screens the crawl did not reach:\n  " << missing.join(u"\n  "_qs).toStdString();
    QStringList failures;
    for (const QJsonValue failure : report.value(u"failures").toArray())
        failures.append(failure.toString());
    EXPECT_TRUE(failures.isEmpty()) << "what went wrong apart from any one screen:\n  "
                                    << failures.join(u"\n  "_qs).toStdString();
}

} // namespace
