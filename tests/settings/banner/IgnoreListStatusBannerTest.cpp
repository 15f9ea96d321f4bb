/*
 * Checks the ignore-list banner first as plain data and then as a drawn QML item. The data test
 * maps a load state and a count to symbol, tone, title and message. The screen test loads a small
 * QML page into the harness, changes the page's properties case by case, and reads texts, colours
 * and positions back from the banner's items. One page serves all the cases, so its press counter
 * runs on from case to case, and the accessibility checks see the state that the last case left
 * behind.
 */
#include "../screens/SettingsScreenHarness.h"
#include "AccessibleTree.h"
#include "ChineseLocale.h"
#include "IgnoreListStatusBannerText.h"

#include <QColor>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

const QString readyMessage =
    u"忽略只作用于扫描完成后的展示和操作层；上方原始候选统计与扫描覆盖没有被改写。"_qs;
const QString loadingMessage =
    u"加载完成前不会把任何项目加入执行选择。原始扫描报告、Coverage 与权限问题保持不变。"_qs;
// Both tests expect this title, whatever the failure message says.
const QString failedTitle = u"忽略列表不可用，选择与执行已暂停"_qs;

// The page's own properties feed the banner through bindings, so the test can switch state without
// touching the banner. No height is given, which leaves the banner free to grow with its text. The
// managed counter goes up by one whenever the banner asks to open the list.
const QByteArray bannerScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.IgnoreBanner
Item {
    id: screen
    property string state: "loading"
    property string message
    property real count: 0
    property int managed: 0
    AuroraBackground { anchors.fill: parent }
    IgnoreListStatusBanner {
        objectName: "banner"
        x: 24
        y: 24
        width: 640
        loadState: screen.state
        failureMessage: screen.message
        ignoredCount: screen.count
        onManageAction: screen.managed += 1
    }
}
)";

} // namespace

TEST(IgnoreListStatusBannerText, ShowsEachStateWithItsSymbolToneAndTexts)
{
    ChineseLocale chinese;
    const struct
    {
        const char *name;
        IgnoreListLoadState state;
        // The count appears in the ready state alone: the 7 while loading and the 3 after a
        // failure leave no trace in the expected texts. When ready, 12345 is shown as 12,345, and
        // 0 is still stated.
        qint64 count;
        IgnoreListStatusBannerText expected;
    } cases[] = {
        {"loading",
         IgnoreListLoadState::loading(),
         7,
         {u"hourglass"_qs, u"warning"_qs, u"正在加载忽略列表"_qs, loadingMessage}},
        {"ready with nothing hidden",
         IgnoreListLoadState::ready(),
         0,
         {u"eye.slash.fill"_qs, u"accent"_qs, u"本次展示已精确忽略 0 项"_qs, readyMessage}},
        {"ready with a grouped count",
         IgnoreListLoadState::ready(),
         12345,
         {u"eye.slash.fill"_qs, u"accent"_qs, u"本次展示已精确忽略 12,345 项"_qs, readyMessage}},
        {"failed with its message",
         IgnoreListLoadState::failed(u"规则文件已损坏。"_qs),
         3,
         {u"exclamationmark.shield.fill"_qs, u"danger"_qs, failedTitle, u"规则文件已损坏。"_qs}},
        {"failed with an empty message",
         IgnoreListLoadState::failed(QString()),
         0,
         {u"exclamationmark.shield.fill"_qs, u"danger"_qs, failedTitle, QString()}},
    };
    // The name is printed with a failure, as the loop would otherwise not tell which state went
    // wrong.
    for (const auto &c : cases)
        EXPECT_EQ(IgnoreListStatusBannerText::of(c.state, c.count), c.expected) << c.name;
}

TEST(IgnoreListStatusBannerScreen, DrawsEveryStateAndLeadsToTheListFromEach)
{
    ChineseLocale chinese;
    // The width of 688 is the banner's 640 plus a margin of 24 on either side.
    SettingsScreenHarness harness(bannerScreen, {}, QSize(688, 260));
    QObject *screen = harness.screen();
    // The tones are written out as numbers here, so a changed colour in the style shows up as a
    // difference.
    const QColor warning = QColor::fromRgbF(0.95f, 0.79f, 0.44f);
    const QColor accent = QColor::fromRgbF(0.44f, 0.91f, 0.95f);
    const QColor danger = QColor::fromRgbF(1.0f, 0.51f, 0.56f);
    // Long enough to wrap, each sentence its own.
    QString longFailure;
    // Five sentences, for versions 2 to 6, make a message that cannot fit on one line at this
    // width.
    for (int version = 2; version <= 6; ++version)
        longFailure +=
            u"规则文件 /home/u/.local/share/Mire Lune/ignore-rules.json 的布局版本 %1 无法识别。"_qs.arg(
                version);
    const struct
    {
        const char *state;
        QString message;
        // A double, to match the real property on the page.
        double count;
        QString title;
        QColor tone;
        const char *picture;
    } cases[] = {
        {"loading", {}, 0, u"正在加载忽略列表"_qs, warning, "ignore-banner-loading.png"},
        {"ready", {}, 0, u"本次展示已精确忽略 0 项"_qs, accent, "ignore-banner-ready-0.png"},
        {"ready", {}, 12345, u"本次展示已精确忽略 12,345 项"_qs, accent, "ignore-banner-ready-12345.png"},
        {"failed", {}, 0, failedTitle, danger, "ignore-banner-failed-empty.png"},
        {"failed", longFailure, 0, failedTitle, danger, "ignore-banner-failed-long.png"},
    };
    QQuickItem *banner = harness.item(u"banner"_qs);
    ASSERT_NE(banner, nullptr);
    // The page is reused, so its counter is never reset. The expected value therefore goes from 1
    // to 5 across the cases.
    int presses = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.picture);
        screen->setProperty("state", QString::fromLatin1(c.state));
        screen->setProperty("message", c.message);
        screen->setProperty("count", c.count);
        EXPECT_EQ(harness.item(u"bannerTitle"_qs)->property("text").toString(), c.title);
        EXPECT_TRUE(harness.shows(u"bannerMessage"_qs)) << "the message line stays, even empty";
        // Comparing rgb() values rounds both colours to eight bits a channel, so tiny
        // floating-point differences do not matter.
        EXPECT_EQ(harness.item(u"bannerSymbol"_qs)->property("color").value<QColor>().rgb(), c.tone.rgb());
        const QColor background = banner->property("color").value<QColor>();
        // The background is the tone itself, made almost transparent. The colour is rebuilt
        // without its alpha to compare the tone, and the alpha is then checked by itself against
        // 0.09.
        EXPECT_EQ(QColor(background.red(), background.green(), background.blue()).rgb(), c.tone.rgb());
        EXPECT_NEAR(background.alphaF(), 0.09, 0.01);
        harness.savePicture(QString::fromLatin1(c.picture));

        const QQuickItem *button = harness.item(u"manageIgnoreListButton"_qs);
        EXPECT_TRUE(button->isEnabled());
        // The button's left edge is converted to banner coordinates and must lie beyond the
        // middle, which is 320 of 640.
        EXPECT_GT(button->mapToItem(banner, QPointF()).x(), banner->width() / 2)
            << "the button keeps to the right";
        EXPECT_LT(button->mapToItem(banner, QPointF()).y(), 24) << "and to the top";
        harness.click(u"manageIgnoreListButton"_qs);
        EXPECT_EQ(screen->property("managed").toInt(), ++presses);
    }
    // This relies on the long failure being the last case, since its message is still on the page
    // after the loop.
    EXPECT_GT(banner->height(), 100) << "the long failure wraps and makes the banner taller";

    AccessibleTree::activate();
    const QStringList problems = AccessibleTree::problems(banner);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    const QList<AccessibleNode> nodes = AccessibleTree::collect(banner);
    EXPECT_NE(AccessibleTree::find(nodes, u"打开设置中的忽略列表"_qs, QAccessible::Button), nullptr);
    // The last case was a failure, so this is the title to look for.
    EXPECT_NE(AccessibleTree::find(nodes, failedTitle), nullptr) << "the title is read on its own";
}
