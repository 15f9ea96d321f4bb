/*
 * Finds and operates the controls of the space-analysis page for the tests built on it. The view
 * models are fetched from the application's environment at each call rather than stored. Scrolling
 * underlies the rest: clickInView scrolls before it clicks, and scanChosenFolders presses the
 * start button that way before it waits for the result.
 */
#include "SpaceAnalysisWindowFixture.h"

#include "AppEnvironment.h"
#include "AppNavigationState.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceAnalysisScopeViewModel.h"
#include "SpaceAnalysisTrashViewModel.h"

#include <QQuickItem>
#include <QTest>

#include <algorithm>

SpaceAnalysisResultsViewModel *SpaceAnalysisWindowFixture::results() const
{
    return m_app->environment()->spaceAnalysisResults();
}

SpaceAnalysisScopeViewModel *SpaceAnalysisWindowFixture::scopes() const
{
    return m_app->environment()->spaceAnalysisScope();
}

SpaceAnalysisTrashViewModel *SpaceAnalysisWindowFixture::trash() const
{
    return m_app->environment()->spaceAnalysisTrash();
}

void SpaceAnalysisWindowFixture::openSpaceAnalysisPage()
{
    m_app->navigation()->request(AppSection::cleanup);
    ASSERT_TRUE(waitForItem("pageSwitch_spaceAnalysis"));
    click(item("pageSwitch_spaceAnalysis"));
    ASSERT_TRUE(waitForItem("commonScopeGrid"));
}

QQuickItem *SpaceAnalysisWindowFixture::shownItem(const char *name) const
{
    // Breadth-first from the window's content. A hidden item is dropped with its whole subtree, so
    // a namesake on a hidden page is never reached.
    QList<QQuickItem *> pending{window()->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *current = pending.takeFirst();
        if (!current->isVisible())
            continue;
        if (current->objectName() == QLatin1String(name))
            return current;
        pending.append(current->childItems());
    }
    return nullptr;
}

QQuickItem *SpaceAnalysisWindowFixture::commonScope(const QString &name) const
{
    // Buttons are numbered from 0 without gaps, so the first missing number ends the search with
    // null.
    for (int index = 0;; ++index) {
        QQuickItem *button = item(u"commonScope_%1"_qs.arg(index));
        if (!button)
            return nullptr;
        if (button->property("text").toString() == name)
            return button;
    }
}

void SpaceAnalysisWindowFixture::scrollIntoView(QQuickItem *target)
{
    ASSERT_NE(target, nullptr);
    QQuickItem *scroller = target->parentItem();
    // A list that stands at its full height inside the page does not scroll itself.
    while (scroller && !(scroller->inherits("QQuickFlickable") && scroller->property("interactive").toBool()))
        scroller = scroller->parentItem();
    ASSERT_NE(scroller, nullptr);
    QQuickItem *content = scroller->property("contentItem").value<QQuickItem *>();
    const qreal top = target->mapToItem(content, QPointF()).y();
    const qreal maximum = std::max(0.0, scroller->property("contentHeight").toReal() - scroller->height());
    // Leaves 80 pixels above the target within the scroll range. With content 1200 high in a view
    // of 700 the maximum is 500: a top of 500 gives 420, 30 gives 0 and 900 gives 500.
    scroller->setProperty("contentY", std::clamp(top - 80, 0.0, maximum));
    // Lets the event loop run so that the new position takes effect before a click.
    QTest::qWait(50);
}

void SpaceAnalysisWindowFixture::clickInView(QQuickItem *target)
{
    scrollIntoView(target);
    click(target);
}

void SpaceAnalysisWindowFixture::scanChosenFolders()
{
    clickInView(item("startScan"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return results()->phaseId() == u"finished"; }, 60000))
        << results()->phaseId().toStdString();
}
