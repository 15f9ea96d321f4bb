/*
 * Loads the cleanup page widgets into a real window from one inline QML screen and inspects the
 * items they create. The C++ side reaches the widgets through the root's aliases and through
 * object names, changes properties or clicks, and then reads back text, geometry and colour. Both
 * tests finish by requiring that the harness collected no QML warnings, so a broken binding fails
 * them even if the visible values are right.
 */
#include "AccessibilityPreferences.h"
#include "FileCandidateRowText.h"
#include "QmlTestHarness.h"
#include "WidgetScreenSupport.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace WidgetScreenSupport;

namespace {

// Several texts contain tags such as <b> and <i> on purpose: shown as rich text they would vanish,
// shown as plain text they stay readable. The summary metric is held to a width of 120 so that a
// long value has to shrink. The aliases make the inner items readable as properties of the root.
const QByteArray pageScreen = R"(
import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Cleanup.Widgets
Item {
    property alias status: status
    property alias metric: metric
    property alias summary: summary
    property alias datedRow: datedRow
    property alias undatedRow: undatedRow
    property var datedFile
    property var undatedFile
    ColumnLayout {
        width: 640
        spacing: 12
        FeatureHeader {
            Layout.fillWidth: true
            eyebrow: "Safe cleanup · 可恢复"; title: "可清理项目"
            description: "扫描后逐项选择；确认后移入废纸篓。"; symbol: "internaldrive.fill"; tint: AppTheme.accent
        }
        SafetyBanner {
            Layout.fillWidth: true
            title: "只移入废纸篓"; message: "<b>不会</b>永久删除任何文件。"; symbol: "checkmark.shield.fill"
        }
        ScanStatusCard {
            id: status
            Layout.fillWidth: true
            title: "扫描已取消"; message: "/home/u/<i>Library</i>"; symbol: "xmark.circle.fill"
            tint: AppTheme.warning; actionTitle: "重新扫描"
        }
        RowLayout {
            Layout.fillWidth: true
            ScanMetric { id: metric; title: "已检查文件"; value: "12"; symbol: "doc" }
            SummaryMetric { id: summary; Layout.maximumWidth: 120; title: "可回收"; value: "0.01 GB" }
        }
        FileCandidateRow { id: datedRow; Layout.fillWidth: true; file: datedFile }
        FileCandidateRow { id: undatedRow; Layout.fillWidth: true; file: undatedFile }
        RowLayout {
            RiskBadge { objectName: "safeBadge"; risk: "安全清理" }
            RiskBadge { objectName: "reviewBadge"; risk: "建议确认" }
            RiskBadge { objectName: "cautionBadge"; risk: "谨慎处理" }
        }
    }
}
)";

// The path has a folder of 40 letters and a file name of more than 120, enough to need over two
// lines in a 640 wide column. Without a date the row value has no modifiedAt entry, which is the
// case the undated row shows.
QVariantMap files(bool dated)
{
    CleanupFileCandidate file;
    file.setPath(QStringLiteral("/home/u/Library/Caches/") + QString(40, u'd') + QStringLiteral("/") +
                 QString(120, u'f') + QStringLiteral("/<b>cache</b>.db"));
    file.setAllocatedBytes(12'000'000);
    if (dated)
        file.setModifiedAt(QDateTime(QDate(2024, 5, 3), QTime(14, 5)));
    return FileCandidateRowText::rowValue(file);
}

// Goes through the property system because the badge is a QML type without a C++ class to call
// here.
QColor colorOf(QQuickItem *item)
{
    return item->property("tint").value<QColor>();
}

} // namespace

TEST(PageWidgetsScreen, ShowTheirTextsAsPlainTextWithoutWarnings)
{
    QmlTestHarness harness;
    QObject *root = harness.create(pageScreen, {{QStringLiteral("datedFile"), files(true)},
                                                {QStringLiteral("undatedFile"), files(false)}});
    ASSERT_TRUE(root);
    // The click below is delivered to the window, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(harness.window()));

    EXPECT_TRUE(findText(root, QStringLiteral("SAFE CLEANUP · 可恢复")));
    expectOnlyPlainText(root);

    auto *status = root->property("status").value<QQuickItem *>();
    // The signal is declared in QML and has no C++ member to point at, so the spy needs the string
    // form.
    QSignalSpy action(status, SIGNAL(action()));
    QQuickItem *button = QmlTestHarness::findItem(status, QStringLiteral("scanStatusAction"));
    ASSERT_TRUE(button);
    // The click wants window coordinates, so a point 10 pixels inside the button is mapped to the
    // scene first.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, button->mapToScene(QPointF(10, 10)).toPoint());
    EXPECT_EQ(action.size(), 1);

    // The date line is there only for a file with a date; a long path is cut after two lines.
    auto *datedRow = root->property("datedRow").value<QQuickItem *>();
    auto *undatedRow = root->property("undatedRow").value<QQuickItem *>();
    EXPECT_TRUE(QmlTestHarness::findItem(datedRow, QStringLiteral("fileCandidateModified"))->isVisible());
    EXPECT_FALSE(QmlTestHarness::findItem(undatedRow, QStringLiteral("fileCandidateModified"))->isVisible());
    QQuickItem *path = QmlTestHarness::findItem(datedRow, QStringLiteral("fileCandidatePath"));
    const qreal lineHeight = path->property("lineHeight").toReal();
    // The two checks belong together. The content needs more than two and a half lines, which
    // proves the path is long enough to be cut, while the item itself is at most two lines high,
    // with one pixel allowed for rounding.
    EXPECT_GT(path->property("contentHeight").toReal(), 2.5 * lineHeight);
    EXPECT_LE(path->height(), 2 * lineHeight + 1);
    // 12,000,000 bytes in decimal units: 12,000,000 / 1,000,000,000 = 0.012.
    EXPECT_EQ(QmlTestHarness::findItem(datedRow, QStringLiteral("fileCandidateSize"))->property("text").toString(),
              u"0.012 GB");

    // Each badge in the colour of its risk, at 11 % behind.
    const QStringList tones{QStringLiteral("healthy"), QStringLiteral("warning"), QStringLiteral("danger")};
    const QStringList names{QStringLiteral("safeBadge"), QStringLiteral("reviewBadge"), QStringLiteral("cautionBadge")};
    // The lists of names and tones run in the same order, so index i picks a badge and the tone it
    // must have.
    for (int i = 0; i < 3; ++i) {
        QQuickItem *badge = QmlTestHarness::findItem(root, names[i]);
        ASSERT_TRUE(badge);
        const QColor tint = colorOf(badge);
        const QColor fill = badge->property("color").value<QColor>();
        // rgb() leaves the alpha out, so this compares the hue alone; the transparency is checked
        // on the next line with some room, since a colour channel may be stored in coarse steps.
        EXPECT_EQ(fill.rgb(), tint.rgb());
        EXPECT_NEAR(fill.alphaF(), 0.11, 0.01);
        EXPECT_EQ(badge->property("badge").toMap().value(QStringLiteral("tone")).toString(), tones[i]);
    }

    // A long value stays on one line, no smaller than three quarters of its size.
    auto *summary = root->property("summary").value<QQuickItem *>();
    // The value is set after creation, so the fit is also tested for a change at run time and not
    // just for the first layout.
    summary->setProperty("value", QStringLiteral("1,234,567,890.12 TB"));
    QQuickItem *value = QmlTestHarness::findItem(summary, QStringLiteral("summaryMetricValue"));
    // Text is laid out again in a later frame, so the line count is polled instead of read
    // straight away.
    EXPECT_TRUE(QTest::qWaitFor([&] { return value->property("lineCount").toInt() == 1; }, 1000));
    EXPECT_GE(value->property("minimumPixelSize").toInt(), 12);
    EXPECT_EQ(value->property("maximumLineCount").toInt(), 1);

    // Checked last so that warnings caused by the click and the changed value are caught along
    // with those from loading.
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}

TEST(PageWidgetsScreen, MetricValueRollsOnlyWhenItChanges)
{
    QmlTestHarness harness;
    QObject *root = harness.create(pageScreen, {{QStringLiteral("datedFile"), files(true)},
                                                {QStringLiteral("undatedFile"), files(false)}});
    ASSERT_TRUE(root);
    auto *metric = root->property("metric").value<QQuickItem *>();
    QQuickItem *value = QmlTestHarness::findItem(metric, QStringLiteral("scanMetricValue"));
    ASSERT_TRUE(value);
    // The value given at creation appears without a roll.
    EXPECT_FALSE(value->property("transitioning").toBool());

    // Assigning the value it already has must not start a roll either.
    metric->setProperty("value", QStringLiteral("12"));
    EXPECT_FALSE(value->property("transitioning").toBool());

    metric->setProperty("value", QStringLiteral("13"));
    EXPECT_TRUE(value->property("transitioning").toBool());
    // The new text is in place as soon as the roll starts, so a reader of shownText does not have
    // to wait for the animation.
    EXPECT_EQ(value->property("shownText").toString(), u"13");
    // The roll ends with its last frame, however slowly the frames come.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !value->property("transitioning").toBool(); }));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
}
