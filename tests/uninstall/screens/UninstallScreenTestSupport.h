#pragma once

#include "ExecutionReceipt.h"
#include "QmlTestHarness.h"
#include "SettledPicture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

// Helpers of the uninstaller screen tests.
namespace UninstallScreenTestSupport {

inline QQuickItem *child(QObject *root, const char *objectName)
{
    return QmlTestHarness::findItem(root, QString::fromLatin1(objectName));
}

// A left click in the middle of `item`.
inline void click(QmlTestHarness &harness, QQuickItem *item)
{
    QTest::mouseClick(harness.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Saves what the harness's window shows, once it has settled, under the build folder's "screens".
inline void savePicture(QmlTestHarness &harness, const QString &fileName)
{
    SettledPicture::save(harness.window(), fileName);
}

// An uninstall receipt in plan order, the bundle first and leftovers after it, with the counts and
// bytes the receipt builder would give for these statuses.
inline ExecutionReceipt uninstallReceipt(QList<ExecutionReceiptItemStatus> statuses, bool userAborted = false)
{
    ExecutionReceipt receipt;
    receipt.domain = OperationPlanDomain::uninstall;
    receipt.startedAt = QDateTime(QDate(2024, 5, 3), QTime(14, 5));
    receipt.completedAt = receipt.startedAt.addSecs(4);
    receipt.expectedItemCount = statuses.size();
    receipt.wasUserAborted = userAborted;
    const QString paths[]{u"/home/u/Applications/Fixture.app"_qs,
                          u"/home/u/Library/Caches/com.example.Fixture"_qs,
                          u"/home/u/Library/Logs/com.example.Fixture"_qs,
                          u"/home/u/Library/Preferences/com.example.Fixture.plist"_qs};
    for (qsizetype k = 0; k < statuses.size(); ++k) {
        ExecutionReceiptItem item;
        item.id = QStringLiteral("item-%1").arg(k);
        item.order = k;
        item.originalPath = paths[k % 4];
        item.category = k == 0 ? OperationPlanItemCategory::applicationBundle()
                               : OperationPlanItemCategory::residue(AppResidueKind::cache);
        item.estimatedBytes = 300'000'000;
        item.status = statuses.at(k);
        item.actualBytes = statuses.at(k) == ExecutionReceiptItemStatus::succeeded ? item.estimatedBytes : 0;
        receipt.items << item;
        if (statuses.at(k) == ExecutionReceiptItemStatus::succeeded) {
            ++receipt.succeededCount;
            receipt.succeededBytes += item.actualBytes;
        }
        receipt.expectedBytes += item.estimatedBytes;
    }
    receipt.warnings = {ExecutionReceiptWarning::trashSpaceMayNotBeReleasedImmediately};
    return receipt;
}

} // namespace UninstallScreenTestSupport
