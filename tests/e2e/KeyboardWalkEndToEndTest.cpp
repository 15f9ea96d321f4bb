/*
 * Walks the application window by keyboard after a cleanup scan and checks the order of the Tab
 * stops, whether each one is visibly focused, and what Space and the arrows change. Object names
 * turn the focus into text labels, so a whole walk is compared as one string. The first test is a
 * single long session in which each part starts from the focus or tick the part before left. The
 * second opens the review sheet at two window sizes and checks that the sidebar footer and the
 * sheet fit.
 */
#include "ApplicationWindowFixture.h"

#include "CleanupViewModel.h"
#include "FocusScroller.h"
#include "QmlTestHarness.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::string keyboardWalkLabels(const QStringList &labels)
{
    // One joined string makes a failure show the whole order at once, not just the first stop that
    // differs.
    return labels.join(u", ").toStdString();
}

// The application window walked with the keyboard only: Tab, Shift+Tab, Space and the arrows.
class KeyboardWalkEndToEndTest : public ApplicationWindowFixture
{
protected:
    // The added files grow by 8,192 bytes each, from 60,000 for part-00 to 297,568 for part-29, so
    // no two of them share a size. They are written before either test scans, so the scan finds
    // them.
    void SetUp() override
    {
        ApplicationWindowFixture::SetUp();
        // Enough caches that the review list has to scroll to show every row.
        for (int index = 0; index < 30; ++index)
            m_caches->fileOfSize(
                QStringLiteral("com.example.viewer/part-%1.bin").arg(index, 2, 10, QLatin1Char('0')),
                60'000 + index * 8'192);
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    QQuickItem *focused() const { return window()->activeFocusItem(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window(), key, modifiers);
    }

    // The focused control by its name, after the name of the result row it belongs to.
    static QString labelOf(const QQuickItem *control)
    {
        // Called on whatever focused() returns, so a lost focus becomes a readable label in the
        // compared list.
        if (!control)
            return QStringLiteral("(nothing)");
        // Climbs from the control to the nearest item named as a result row. The same button in
        // two rows thus gets two labels, such as resultRow0/resultReview and
        // resultRow1/resultReview, and a control outside the rows keeps its plain name.
        for (const QQuickItem *row = control; row; row = row->parentItem()) {
            if (row->objectName().startsWith(u"resultRow"))
                return row->objectName() + u'/' + control->objectName();
        }
        return control->objectName();
    }
    // The file name of the review row whose tick box has the focus.
    static QString reviewRowOf(const QQuickItem *control)
    {
        // A review row is recognised by having a candidateID property at all, whatever its value.
        // Outside the list the result is an empty string.
        for (const QQuickItem *row = control; row; row = row->parentItem()) {
            if (row->property("candidateID").isValid())
                return row->property("fileName").toString();
        }
        return {};
    }
    // The focused control shows its ring and lies whole inside its views and the window.
    void expectVisibleFocus(const QQuickItem *control, const QString &what) const
    {
        // Ends this check early on a missing control, because the lines below read its size and
        // position.
        ASSERT_TRUE(control) << what.toStdString();
        const QQuickItem *ring =
            QmlTestHarness::findItem(const_cast<QQuickItem *>(control), QStringLiteral("focusRing"));
        EXPECT_TRUE(ring && ring->isVisible()) << "no ring on " << what.toStdString();
        EXPECT_TRUE(FocusScroller::isInView(control)) << what.toStdString() << " is scrolled out of its view";
        // Scene coordinates are those of the window's content. The whole rectangle must fit, so a
        // control cut off by a single edge fails even when its own view shows it fully.
        const QRectF inWindow = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
        EXPECT_TRUE(QRectF(0, 0, window()->width(), window()->height()).contains(inWindow))
            << what.toStdString() << " lies outside the window";
    }
    void openReviewOfFirstRowByKeyboard()
    {
        QQuickItem *review = itemIn("resultRow0", "resultReview");
        ASSERT_TRUE(review);
        review->forceActiveFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        ASSERT_TRUE(waitForItem("candidateList"));
        // Returns only when the sheet has stopped moving, so keys pressed next go to the sheet and
        // clicks or measurements use its final place.
        ASSERT_TRUE(waitUntilPopupSettled(item("candidateList")));
    }
};

TEST_F(KeyboardWalkEndToEndTest, TabReachesSidebarPageAndEveryReviewRowInOrderAndSpaceTicksOnlyTheFocusedRow)
{
    scanToResults();
    // The window opened with the keyboard on its first control; the round starts there.
    ASSERT_EQ(labelOf(focused()).toStdString(), "sectionRow-overview");
    // The list is seeded with the current label because no Tab leads to the first control until
    // the round closes. The callback checks ring and position at each stop on the way.
    const QStringList pageStops =
        tabRound({labelOf(focused())}, 80, labelOf,
                 [this](QQuickItem *stop, const QString &label) { expectVisibleFocus(stop, label); });
    QStringList expected{
        QStringLiteral("sectionRow-overview"),     QStringLiteral("sectionRow-cleanup"),
        QStringLiteral("sectionRow-uninstaller"),  QStringLiteral("sectionRow-settings"),
        QStringLiteral("operationHistoryEntry"),   QStringLiteral("pageSwitch_cleanableItems")};
    // Four result rows with three controls each make 12 stops. With the six before and the two
    // after, the round has 20, well under the limit of 80.
    for (int row = 0; row < 4; ++row) {
        for (const char *control : {"resultTickBox", "resultReview", "resultDisclosureToggle"})
            expected.append(u"resultRow"_qs + QString::number(row) + u'/' + QString::fromLatin1(control));
    }
    expected.append(QStringLiteral("manageIgnoreListButton"));
    expected.append(QStringLiteral("restartScanButton")); // export and the move wait for a tick
    EXPECT_EQ(keyboardWalkLabels(pageStops), keyboardWalkLabels(expected));

    // Shift+Tab walks back the same way.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    // The round came back to its first stop, so one step backwards wraps to the last one.
    EXPECT_EQ(labelOf(focused()).toStdString(), "restartScanButton");
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(labelOf(focused()).toStdString(), "manageIgnoreListButton");
    expectVisibleFocus(focused(), QStringLiteral("manageIgnoreListButton"));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(labelOf(focused()).toStdString(), "resultRow3/resultDisclosureToggle");
    expectVisibleFocus(focused(), QStringLiteral("resultRow3/resultDisclosureToggle"));

    itemIn("resultRow0", "resultReview")->forceActiveFocus(Qt::TabFocusReason);
    savePicture(QStringLiteral("keyboard-1-page-focused-button.png"));

    // In the review sheet, Tab goes through the sheet's controls and then each row in list order.
    openReviewOfFirstRowByKeyboard();
    // The first result is the one behind resultRow0, whose review was just opened. Its visible
    // candidates give the order the sheet's rows must follow.
    const CleanupScanResult caches = viewModel()->report()->results.first();
    QStringList rowOrder;
    for (const CleanupFileCandidate &candidate : viewModel()->visibleCandidates(caches))
        rowOrder.append(QFileInfo(candidate.path()).fileName());
    // SetUp adds 30 files, so two more come from the base fixture. The index arithmetic further
    // down rests on this count.
    ASSERT_EQ(rowOrder.size(), 32);
    QStringList sheetStops;
    QStringList rowsReached;
    // Ends when the first label comes round again, leaving the focus on that control. The tick
    // boxes share one label, which is harmless because the first stop is a button that occurs
    // once.
    for (int step = 0; step < 60; ++step) {
        press(Qt::Key_Tab);
        if (!sheetStops.isEmpty() && labelOf(focused()) == sheetStops.first())
            break;
        sheetStops.append(labelOf(focused()));
        expectVisibleFocus(focused(), labelOf(focused()));
        if (focused()->objectName() == u"candidateCheckBox")
            rowsReached.append(reviewRowOf(focused()));
    }
    EXPECT_EQ(keyboardWalkLabels(sheetStops.mid(0, 3)), "doneButton, searchField, selectAllButton");
    EXPECT_EQ(keyboardWalkLabels(rowsReached), keyboardWalkLabels(rowOrder));
    // Three controls and 32 rows make 35 stops, so the limit of 60 leaves room for a stop too many
    // to show up.
    EXPECT_EQ(sheetStops.size(), 3 + rowOrder.size())
        << "the actions wait for a highlight: " << keyboardWalkLabels(sheetStops);

    // From "完成", Tab enters the list at the row focused last; Shift+Tab walks back up to the 21st
    // row, which lies below the list's first screen. Space ticks it and no other.
    ASSERT_EQ(labelOf(focused()).toStdString(), "doneButton");
    for (int step = 0; step < 3; ++step)
        press(Qt::Key_Tab);
    EXPECT_EQ(reviewRowOf(focused()).toStdString(), rowOrder.last().toStdString());
    // From the last row at index 31, 32 - 21 = 11 steps back lead to index 20, the 21st row.
    for (int step = 0; step < rowOrder.size() - 21; ++step)
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(reviewRowOf(focused()).toStdString(), rowOrder.at(20).toStdString());
    expectVisibleFocus(focused(), rowOrder.at(20));
    // A content offset above zero shows that the list itself scrolled to bring the focused row
    // into view.
    EXPECT_GT(item("candidateList")->property("contentY").toReal(), 0.0);
    press(Qt::Key_Space);
    const QStringList ticked = viewModel()->selectedCandidateIDSet().ids();
    // The size is checked first, since first() below needs a list that is not empty.
    ASSERT_EQ(ticked.size(), 1);
    EXPECT_EQ(viewModel()->visibleCandidates(caches).at(20).id(), ticked.first());
    savePicture(QStringLiteral("keyboard-2-review-focused-row.png"));

    // The arrows move the focus and the highlight together, never the ticks.
    press(Qt::Key_Down);
    EXPECT_EQ(reviewRowOf(focused()).toStdString(), rowOrder.at(21).toStdString());
    expectVisibleFocus(focused(), rowOrder.at(21));
    // The inspector appearing is the sign that the arrow also highlighted the row; the count after
    // it shows that no tick was added.
    EXPECT_TRUE(QTest::qWaitFor([&] { return item("inspector") && item("inspector")->isVisible(); }));
    EXPECT_EQ(viewModel()->selectedCandidateIDSet().size(), 1);

    // The confirmation opened from the keyboard shows where its focus is: on "取消".
    press(Qt::Key_Escape);
    // The sheet must be gone before the page's button takes the focus and Space. That button is
    // usable because of the one tick made in the sheet.
    ASSERT_TRUE(waitUntilHidden("candidateList"));
    item("moveToTrashButton")->forceActiveFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitForItem("confirmationCancel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("confirmationCancel")->hasActiveFocus(); }));
    expectVisibleFocus(item("confirmationCancel"), QStringLiteral("confirmationCancel"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntilHidden("confirmationCancel"));
    // Dismissing the confirmation with Escape has to lead back to the results, with no move begun.
    EXPECT_EQ(pageKey(), QStringLiteral("results"));
}

TEST_F(KeyboardWalkEndToEndTest, AtItsMinimumSizeTheWindowShowsTheWholeSidebarAndTheSheetInside)
{
    scanToResults();
    auto *menuBar = window()->property("menuBar").value<QQuickItem *>();
    ASSERT_TRUE(menuBar);
    // Both sizes are read before the first pass, so the resizing inside the loop cannot change
    // them.
    for (const QSize size : {window()->size(), QSize(window()->minimumWidth(), window()->minimumHeight())}) {
        window()->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("detailLoader")->width() >= 760; }));
        // The width condition may already hold before the new size has been laid out, so a short
        // pause follows it.
        QTest::qWait(50);
        const QString at = QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
        EXPECT_GE(item("detailLoader")->height(), 590) << at.toStdString();
        QQuickItem *notice = item("privacyNoticeText");
        const QRectF noticeArea = notice->mapRectToScene(QRectF(0, 0, notice->width(), notice->height()));
        EXPECT_LE(noticeArea.bottom(), window()->height())
            << "the sidebar footer is cut at " << at.toStdString();
        // The bottom edge alone would not reveal clipped text; the item must also be as tall as
        // the text it contains.
        EXPECT_GE(notice->height(), notice->property("contentHeight").toReal()) << at.toStdString();
        if (size == window()->size() && size.height() == window()->minimumHeight())
            savePicture(QStringLiteral("keyboard-3-minimum-size.png"));

        openReviewOfFirstRowByKeyboard();
        QQuickItem *sheet = popupHolding(item("candidateList"));
        ASSERT_TRUE(sheet);
        const QRectF sheetArea = sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height()));
        // The menu bar takes up the top of the window, so its height is the smallest y the sheet
        // may start at.
        EXPECT_GE(sheetArea.top(), menuBar->height())
            << "the sheet covers the menu bar at " << at.toStdString();
        EXPECT_TRUE(QRectF(0, 0, window()->width(), window()->height()).contains(sheetArea))
            << at.toStdString();
        if (size.height() == window()->minimumHeight())
            savePicture(QStringLiteral("keyboard-4-minimum-size-review.png"));
        // The sheet is closed within the pass, because the next size opens it again from the page.
        press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntilHidden("candidateList"));
    }
}

} // namespace
