/*
 * Drives the uninstaller page as a user would, by clicks and keys on items found by object name,
 * and reads the outcome back from the page's properties and its view model. A test scans first,
 * then ticks leftovers or exports a plan, and confirms last, since each step needs the screen the
 * one before it leaves. Every step polls for its result instead of sleeping. ASSERT_ returns from
 * the step alone, so the calling test runs on after a failed one.
 */
#include "UninstallerWindowFixture.h"

#include "AppNavigationState.h"
#include "OperationPlanSaveSession.h"
#include "QmlTestHarness.h"
#include "UninstallerViewModel.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

QObject *UninstallerWindowFixture::page() const
{
    return item("uninstallerView");
}

UninstallerViewModel *UninstallerWindowFixture::model() const
{
    // Null while the page is not there, so polls that start early test the pointer before using
    // it.
    return page() ? page()->property("viewModel").value<UninstallerViewModel *>() : nullptr;
}

QString UninstallerWindowFixture::sectionKey() const
{
    return page() ? page()->property("presentationKey").toString() : QString();
}

QString UninstallerWindowFixture::library(const QString &inside) const
{
    return m_home.locations().libraryDirectory() + u'/' + inside;
}

void UninstallerWindowFixture::scanAndSelect(const QString &name, const QString &pictures)
{
    m_app->navigation()->request(AppSection::uninstaller);
    ASSERT_TRUE(waitForItem("startApplicationScanButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model() && model()->ignoreList().isOperational(); }, 10000));
    if (!pictures.isEmpty())
        savePicture(pictures + u"-1-introduction.png");
    click(item("startApplicationScanButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionKey() == u"browser"; }, 30000)) << sectionKey().toStdString();
    // No row is clicked here: `name` has to be the application the page selects by itself after a
    // scan, or this wait runs out after 30 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gathered(name); }, 30000));
    if (!pictures.isEmpty())
        savePicture(pictures + u"-2-selected.png");
}

bool UninstallerWindowFixture::gathered(const QString &name) const
{
    // Needs a loaded page, as model() is used unchecked. The name alone is not enough: both phases
    // must be completed and the footprint report present.
    const auto selected = model()->selectedApplication();
    return selected && selected->name == name &&
           model()->residuePhase() == UninstallerViewModel::ResiduePhase::completed &&
           model()->associationPhase() == UninstallerViewModel::AssociationPhase::completed &&
           model()->footprintReport();
}

QQuickItem *UninstallerWindowFixture::leftoverRow(const QString &path) const
{
    // Breadth first from the window's content; `path` must equal the row's whole path, and null
    // means no row shows it.
    QList<QQuickItem *> pending{window()->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *next = pending.takeFirst();
        if (next->objectName() == u"residueRow" &&
            next->property("residue").toMap().value(u"path"_qs).toString() == path)
            return next;
        pending.append(next->childItems());
    }
    return nullptr;
}

void UninstallerWindowFixture::tickLeftover(const QString &path)
{
    QQuickItem *tick = QmlTestHarness::findItem(leftoverRow(path), u"residueTickBox"_qs);
    ASSERT_NE(tick, nullptr) << path.toStdString();
    reveal(tick);
    click(tick);
}

void UninstallerWindowFixture::exportPlanTo(const QString &file)
{
    reveal(item("exportPlanButton"));
    click(item("exportPlanButton"));
    QObject *exportUI = page()->property("exportUI").value<QObject *>();
    // The session is looked up afresh on each poll, as it may appear only after the click.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto *session = exportUI->findChild<OperationPlanSaveSession *>();
        return session && session->pending();
    }));
    // No desktop portal here: the own save panel, answered through its controls.
    ASSERT_TRUE(waitForItem("folderChooserFileName"));
    ASSERT_TRUE(waitUntilPopupSettled(item("folderChooserFileName")));
    const QFileInfo target(file);
    QQuickItem *path = item("folderChooserPath");
    path->setProperty("text", target.path());
    path->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window(), Qt::Key_Return);
    // For a target of /tmp/x/plan.json this waits for the text to start with "将保存为 /tmp/x/"; only
    // then is plan.json filled in and accepted.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return item("folderChooserSelection")
            ->property("text")
            .toString()
            .startsWith(u"将保存为 " + target.path() + u'/');
    }));
    item("folderChooserFileName")->setProperty("text", target.fileName());
    click(item("folderChooserAccept"));
    ASSERT_TRUE(waitUntilHidden("folderChooserFileName"));
}

void UninstallerWindowFixture::confirmUninstall()
{
    reveal(item("uninstallButton"));
    click(item("uninstallButton"));
    ASSERT_TRUE(waitForItem("confirmationMoveToTrash"));
    ASSERT_TRUE(waitUntilPopupSettled(item("confirmationMoveToTrash")));
    click(item("confirmationMoveToTrash"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sectionKey() == u"completion"; }, 30000)) << sectionKey().toStdString();
    ASSERT_TRUE(waitForItem("uninstallCompletionCard"));
}
