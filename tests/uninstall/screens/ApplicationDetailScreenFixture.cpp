/*
 * Builds a small owner scene around the detail pane, hands it the uninstaller model and the ignore
 * list, and gives tests lookups, clicks, pictures and waits. open() has to run first, because it
 * creates the harness and sets the object pointers the lookups read. A click by name resolves
 * through item() to the pointer overload, which draws a frame before pressing. The waits poll with
 * QTest::qWaitFor, so the event loop keeps turning and the list's coroutines can move on.
 */
#include "ApplicationDetailScreenFixture.h"

#include "FrameCounter.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTest>

namespace {

// The fallback for application keeps that binding from reading through an unset viewModel. Tests
// reach exports and uninstalls as properties of the root item, so those names must match the
// strings they use.
const QByteArray detailScreen = R"(
import QtQuick
import Mirelune.Style
import Mirelune.Uninstall
Rectangle {
    id: owner
    property alias detail: detail
    property var viewModel
    property var ignoreList
    property var feedback: null
    property int exports: 0
    property int uninstalls: 0
    color: AppTheme.obsidian
    ApplicationDetail {
        id: detail
        x: 24
        y: 24
        width: owner.width - 48
        viewModel: owner.viewModel
        ignoreList: owner.ignoreList
        application: owner.viewModel ? owner.viewModel.selectedApplication : ({})
        exportAction: function() { owner.exports += 1 }
        exportFeedback: owner.feedback
        uninstallAction: function() { owner.uninstalls += 1 }
    }
}
)";

} // namespace

ApplicationDetailScreenFixture::ApplicationDetailScreenFixture()
{
    // list is a member of this class and does not exist yet while the base constructor runs, so
    // the constructor body is the first place where the model can be given its pointer.
    model = makeModel({}, list.get());
}

void ApplicationDetailScreenFixture::TearDown()
{
    // A test that never called open() has no harness. The warnings live in the harness and must be
    // read before the reset, and the scene goes before the base teardown because it holds plain
    // pointers to the model and the list.
    if (harness) {
        EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join(u'\n').toStdString();
        harness.reset();
    }
    UninstallerViewModelFixture::TearDown();
    // A test may end with a load or save still held. Without the release that change could not
    // finish, and the wait below would run until its timeout.
    repository->releaseLoads();
    repository->releaseSaves();
    waitUntilListSettled();
}

void ApplicationDetailScreenFixture::open(QSize size)
{
    // A test may open the pane more than once. The old scene's warnings go away with its harness,
    // so they are checked before it is replaced.
    if (harness) {
        EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join(u'\n').toStdString();
    }
    // emplace() destroys the previous harness first, so items fetched before a second open() must
    // not be used after it.
    harness.emplace();
    m_screen = harness->create(detailScreen,
                               {{QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(model.get())},
                                {QStringLiteral("ignoreList"), QVariant::fromValue<QObject *>(list.get())}},
                               size);
    ASSERT_NE(m_screen, nullptr) << harness->warnings().join(u'\n').toStdString();
    m_detail = m_screen->property("detail").value<QObject *>();
    ASSERT_NE(m_detail, nullptr);
}

QObject *ApplicationDetailScreenFixture::presenter() const
{
    return m_detail->property("presenter").value<QObject *>();
}

QVariantMap ApplicationDetailScreenFixture::content() const
{
    return m_detail->property("content").toMap();
}

QQuickItem *ApplicationDetailScreenFixture::item(const char *objectName) const
{
    // A visible match wins over a hidden one of the same name. The fallback also finds hidden
    // items, so a non-null result does not mean the item is shown; isShown() answers that.
    const QList<QQuickItem *> found = visibleItems(objectName);
    if (!found.isEmpty())
        return found.first();
    return QmlTestHarness::findItem(harness->window()->contentItem(), QString::fromLatin1(objectName));
}

QList<QQuickItem *> ApplicationDetailScreenFixture::visibleItems(const char *objectName) const
{
    QList<QQuickItem *> found;
    const QString name = QString::fromLatin1(objectName);
    // The lambda calls itself, so it needs a named std::function it can capture by reference.
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *parent) {
        for (QQuickItem *child : parent->childItems()) {
            if (child->objectName() == name && child->isVisible())
                found.append(child);
            // The walk goes on below items that do not match, since a named item can sit at any
            // depth. isVisible() takes the parents into account, so nothing under a hidden item is
            // added.
            walk(child);
        }
    };
    walk(harness->window()->contentItem());
    return found;
}

QQuickItem *ApplicationDetailScreenFixture::residueRow(const QString &path) const
{
    for (QQuickItem *row : visibleItems("residueRow")) {
        if (row->property("residue").toMap().value(QStringLiteral("path")).toString() == path)
            return row;
    }
    return nullptr;
}

QQuickItem *ApplicationDetailScreenFixture::inResidueRow(const QString &path, const char *objectName) const
{
    QQuickItem *row = residueRow(path);
    return row ? QmlTestHarness::findItem(row, QString::fromLatin1(objectName)) : nullptr;
}

bool ApplicationDetailScreenFixture::isShown(const char *objectName) const
{
    return !visibleItems(objectName).isEmpty();
}

void ApplicationDetailScreenFixture::click(const char *objectName)
{
    QQuickItem *target = item(objectName);
    ASSERT_NE(target, nullptr) << objectName;
    click(target);
}

void ApplicationDetailScreenFixture::settle()
{
    // A rendered frame has run the layouts' polish, so every item stands where it is drawn.
    const FrameCounter frames(harness->window());
    // An idle window may draw nothing by itself, so a frame is requested. The counter already
    // exists at this point, so that frame is counted.
    harness->window()->update();
    EXPECT_TRUE(QTest::qWaitFor([&frames] { return frames.frames() > 0; }));
}

void ApplicationDetailScreenFixture::click(QQuickItem *target)
{
    settle();
    // Checked after settle(), because the event loop ran there and bindings may have changed the
    // item since the caller looked it up.
    ASSERT_TRUE(target->isVisible() && target->isEnabled()) << target->objectName().toStdString();
    UninstallScreenTestSupport::click(*harness, target);
}

void ApplicationDetailScreenFixture::picture(const QString &fileName)
{
    // Once both scans of the selection are over, the footprint is summed on the worker pool; until
    // then its panel says it is summing.
    if (model->residuePhase() == UninstallerViewModel::ResiduePhase::completed &&
        model->associationPhase() != UninstallerViewModel::AssociationPhase::scanning) {
        // While a scan is still held no wait starts, so progress pictures are taken at once. A
        // disabled association scan counts as over, since only the scanning phase is excluded.
        EXPECT_TRUE(QTest::qWaitFor([this] { return model->hasFootprintReport(); }))
            << fileName.toStdString();
    }
    UninstallScreenTestSupport::savePicture(*harness, fileName);
}

QObject *ApplicationDetailScreenFixture::popup(const char *objectName) const
{
    // findChild() follows QObject ownership and not the visual tree that visibleItems() walks, so
    // a popup drawn outside the pane's own items is still found.
    return m_detail->findChild<QObject *>(QString::fromLatin1(objectName));
}

bool ApplicationDetailScreenFixture::isOpen(const char *objectName) const
{
    const QObject *found = popup(objectName);
    return found && found->property("opened").toBool();
}

void ApplicationDetailScreenFixture::addRuleToList(const IgnoreRule &rule)
{
    bool added = false;
    // The lambda captures nothing on purpose: captures would die with the temporary lambda at the
    // end of this statement, while parameters live in the coroutine frame until it ends.
    [](IgnoreListStore &store, IgnoreRule newRule, bool &done) -> QCoro::Task<> {
        co_await store.add(std::move(newRule));
        done = true;
    }(*list, rule, added);
    ASSERT_TRUE(QTest::qWaitFor([&] { return added; }));
}

void ApplicationDetailScreenFixture::removeAllRules()
{
    list->startClearAll();
    // An empty list may still be saving, and a list that is not mutating may still hold rules, so
    // both conditions are needed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !list->isMutating() && list->rules().isEmpty(); }));
}

bool ApplicationDetailScreenFixture::waitUntilListSettled()
{
    // Returns true at once when no change is pending, and false when the wait times out.
    return QTest::qWaitFor([this] { return !list->isMutating(); });
}
