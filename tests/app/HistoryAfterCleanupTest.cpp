#include "CleanupCompletionPresenter.h"
#include "CleanupViewModel.h"
#include "ExecutionReceiptPresenter.h"
#include "FileTreeBuilder.h"
#include "IgnoreListStore.h"
#include "MireluneApp.h"
#include "QmlTestHarness.h"
#include "TemporaryHome.h"
#include "TestPictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

} // namespace

// A cleanup run in the application over a temporary home, through the view model the application
// hands a cleanable-items page: one of three cached files disappears between the scan and the run, so
// the receipt holds a success count and a miss. The history page, built from the application's own
// history source, then lists the run with the counts its completion card shows.
TEST(HistoryAfterCleanup, HistoryPageListsTheRunWithTheCountsOfItsCompletionCard)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    TemporaryHome home;
    const StandardLocations locations = home.locations();
    FileTreeBuilder(locations.userCachesDirectory())
        .fileOfSize(QStringLiteral("app/one.cache"), 4096)
        .fileOfSize(QStringLiteral("app/two.cache"), 8192)
        .fileOfSize(QStringLiteral("tool/three.cache"), 16384);

    MireluneApp app;
    QObject page;
    CleanupViewModel *model = app.environment()->createCleanupViewModel(&page);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->ignoreList().isOperational(); }, 10000));
    model->startScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->phase() == CleanupViewModel::Phase::completed; }, 20000));
    const CleanupScanResult caches = model->results().at(0);
    ASSERT_EQ(caches.candidates.size(), 3);
    model->setSelected(true, caches);
    ASSERT_TRUE(QFile::remove(locations.userCachesDirectory() + u"/app/one.cache"));
    model->startCleanup();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return model->cleanupPhase() == CleanupViewModel::CleanupPhase::completed; }, 20000));
    ASSERT_TRUE(model->lastExecutionReceipt().has_value()) << model->receiptBuildErrorText().toStdString();
    EXPECT_TRUE(model->historySaveWarningText().isEmpty()) << model->historySaveWarningText().toStdString();
    const QVariant receipt = QVariant::fromValue(*model->lastExecutionReceipt());
    EXPECT_EQ(model->lastExecutionReceipt()->succeededCount, 2);

    // What the completion card shows: its sentence and the receipt summary's count per status.
    CleanupCompletionPresenter card;
    card.setReceipt(receipt);
    EXPECT_EQ(card.detail(), u"计划 3 项，成功移入废纸篓 2 项。"_qs);
    ExecutionReceiptPresenter summary;
    summary.setReceipt(receipt);
    QHash<QString, QString> counts;
    for (const QVariant &cell : summary.statusCells())
        counts.insert(cell.toMap().value(QStringLiteral("status")).toString(),
                      cell.toMap().value(QStringLiteral("countText")).toString());
    ASSERT_EQ(counts.size(), 5);
    const QString cardStatusLine = u"成功 %1 · 失败 %2 · 跳过 %3 · 中止 %4 · 未执行 %5"_qs.arg(
        counts.value(u"succeeded"_qs), counts.value(u"failed"_qs), counts.value(u"skipped"_qs),
        counts.value(u"aborted"_qs), counts.value(u"notExecuted"_qs));

    // The history page of the application lists that run first, with the same counts and capacity.
    QmlTestHarness harness;
    QObject *historyPage = harness.create(
        "import Mirelune.History\nOperationHistoryView {}\n",
        {{QStringLiteral("source"), QVariant::fromValue(app.environment()->operationHistory())}});
    ASSERT_NE(historyPage, nullptr);
    harness.window()->setColor(QColor(0x07, 0x09, 0x16));
    QObject *viewModel = historyPage->property("viewModel").value<QObject *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewModel->property("loadState").toString() == u"loaded"; }, 10000));
    const QVariantList rows = historyPage->property("presenter").value<QObject *>()->property("rows").toList();
    ASSERT_EQ(rows.size(), 1);
    const QVariantMap row = rows[0].toMap();
    EXPECT_EQ(row.value(QStringLiteral("domainTitle")).toString(), u"磁盘清理"_qs);
    EXPECT_EQ(row.value(QStringLiteral("statusLine")).toString(), cardStatusLine);
    EXPECT_EQ(row.value(QStringLiteral("succeededText")).toString(), u"实际成功 "_qs + summary.succeededBytesText());
    EXPECT_TRUE(row.value(QStringLiteral("complete")).toBool());

    // Its detail is the frozen plan with the receipt rebuilt from the stored record.
    const QVariantMap detail = historyPage->property("presenter").value<QObject *>()->property("detail").toMap();
    EXPECT_TRUE(detail.value(QStringLiteral("showsPlan")).toBool());
    EXPECT_EQ(detail.value(QStringLiteral("receipt")), receipt);
    EXPECT_EQ(detail.value(QStringLiteral("items")).toList().size(), 3);

    const QImage image = harness.window()->grabWindow();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(testPicturePath(QStringLiteral("HistoryAfterCleanup.png"))));
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join(u'\n').toStdString();
    QLocale::setDefault(QLocale::c());
}
