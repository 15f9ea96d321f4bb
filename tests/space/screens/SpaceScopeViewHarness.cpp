/*
 * Puts the scope column on an exposed test window, over a folder tree on disk, and gives tests
 * calls to find, click and read its parts. The constructor builds the models first and hands them
 * to the view as raw pointers; m_qml is declared after them, so it is destroyed before them.
 * Clicks and key presses end by processing pending events, so a test can look at the result
 * straight after. Lookups read the live items each time and cache nothing.
 */
#include "SpaceScopeViewHarness.h"

#include "ControlAccessibleInterface.h"
#include "ReturnKeyPress.h"
#include "TextAccessibility.h"
#include "SpaceAnalysisScopeValidator.h"
#include "StandardLocations.h"

#include "AccessibleTree.h"
#include "SpaceAnalysisOutcomeBuilder.h"
#include "TestPictures.h"

#include <QAccessible>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

QFuture<SpaceAnalysisDirectoryChoice> SpaceScopeScriptedChooser::chooseDirectories()
{
    // With the script used up the answer is a cancelled choice, so an unplanned request still
    // completes instead of waiting. Choices are taken from the front, in the order they stand in
    // the script.
    SpaceAnalysisDirectoryChoice choice = SpaceAnalysisDirectoryChoice::cancelled();
    if (!script.empty()) {
        choice = script.front();
        script.pop_front();
    }
    return QtFuture::makeReadyFuture(choice);
}

SpaceScopeViewHarness::SpaceScopeViewHarness(std::shared_ptr<SpaceAnalysisDirectoryChoosing> chooser,
                                             QObject *liveChooser, QSize windowSize)
{
    files.directory(QStringLiteral("home/Downloads")).directory(QStringLiteral("home/Documents"));
    const StandardLocations locations(home(), temporary.path() + u"/data", temporary.path() + u"/cache",
                                      temporary.path() + u"/config");
    // A chooser passed in takes the place of `scripted`, and this model then never draws from the
    // script.
    scopes = std::make_unique<SpaceAnalysisScopeViewModel>(
        locations, std::make_shared<SpaceAnalysisScopeValidator>(QSet<QString>{}),
        chooser ? std::move(chooser) : scripted, announcer);
    results = std::make_unique<SpaceAnalysisResultsViewModel>(scanner, nullptr);
    // Disabled controls read as disabled, as in the application.
    ControlAccessibleInterface::install();
    ReturnKeyPress::install();
    TextAccessibility::install();
    m_view = m_qml.create("import Mirelune.Space\nSpaceAnalysisScopeView {}\n",
                          {{QStringLiteral("scopeModel"), QVariant::fromValue<QObject *>(scopes.get())},
                           {QStringLiteral("resultsModel"), QVariant::fromValue<QObject *>(results.get())},
                           {QStringLiteral("directoryChooser"), QVariant::fromValue(liveChooser)}},
                          windowSize);
    EXPECT_TRUE(m_view);
    // A gtest ASSERT cannot stand in a constructor, so a view that fails to load is only recorded
    // above and m_view stays null.
    if (m_view) {
        // As in the page: the column's own height, over the application's dark backdrop.
        auto *column = qobject_cast<QQuickItem *>(m_view);
        column->setWidth(340);
        column->setHeight(column->implicitHeight());
        // The column is also the context object, so the connection ends with it and the lambda
        // cannot run on a deleted item.
        QObject::connect(column, &QQuickItem::implicitHeightChanged, column,
                         [column] { column->setHeight(column->implicitHeight()); });
        m_qml.window()->setColor(QColor::fromRgbF(0.025f, 0.035f, 0.09f));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_qml.window()));
        AccessibleTree::activate();
    }
}

SpaceScopeViewHarness::~SpaceScopeViewHarness()
{
    // Every scan ends, so no awaiting task is left behind.
    for (qsizetype i = 0; i < qsizetype(scanner->calls.size()); ++i)
        scanner->finish(i, SpaceAnalysisOutcomeBuilder().scope(home()).build());
    // The models are members and still exist here, so events queued by the finished scans are
    // delivered before the models are destroyed.
    QCoreApplication::processEvents();
}

QQuickItem *SpaceScopeViewHarness::item(const QString &objectName) const
{
    // A missing item fails the test here. shown() searches directly instead, because there absence
    // is a valid answer.
    QQuickItem *found = QmlTestHarness::findItem(m_view, objectName);
    EXPECT_TRUE(found) << objectName.toStdString();
    return found;
}

QQuickItem *SpaceScopeViewHarness::windowItem(const QString &objectName) const
{
    return QmlTestHarness::findItem(m_qml.window()->contentItem(), objectName);
}

QQuickItem *SpaceScopeViewHarness::rowItem(int row, const QString &objectName) const
{
    QQuickItem *list = item(QStringLiteral("selectedScopeList"));
    if (!list)
        return nullptr;
    // A list view gives null for a row whose delegate it has not created, such as one scrolled far
    // out of sight.
    QQuickItem *rowItem = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, rowItem), Q_ARG(int, row));
    EXPECT_TRUE(rowItem) << "row " << row;
    return QmlTestHarness::findItem(rowItem, objectName);
}

void SpaceScopeViewHarness::click(QQuickItem *target)
{
    ASSERT_TRUE(target);
    m_qml.window()->requestActivate();
    // The click is sent in window coordinates. An unscaled 100 by 40 item at (20, 60) is clicked
    // at (70, 80).
    const QPointF middle = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(m_qml.window(), Qt::LeftButton, Qt::NoModifier, middle.toPoint());
    QCoreApplication::processEvents();
}

void SpaceScopeViewHarness::pressReturn()
{
    // The key goes to the window, which passes it to the item with active focus, so the focus has
    // to be set first.
    QTest::keyClick(m_qml.window(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

bool SpaceScopeViewHarness::enabled(const QString &objectName) const
{
    QQuickItem *found = item(objectName);
    // isEnabled() also counts disabled ancestors. A missing item gives false too, but item() has
    // failed the test by then.
    return found && found->isEnabled();
}

QString SpaceScopeViewHarness::description(const QString &objectName) const
{
    QQuickItem *found = item(objectName);
    if (!found)
        return {};
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(found);
    return spoken ? spoken->text(QAccessible::Description) : QString();
}

QString SpaceScopeViewHarness::text(const QString &objectName) const
{
    QQuickItem *found = item(objectName);
    return found ? found->property("text").toString() : QString();
}

bool SpaceScopeViewHarness::shown(const QString &objectName) const
{
    QQuickItem *found = QmlTestHarness::findItem(m_view, objectName);
    return found && found->isVisible();
}

QStringList SpaceScopeViewHarness::scopePaths() const
{
    QStringList paths;
    for (const SpaceAnalysisScope &scope : scopes->selectedScopes())
        paths.append(scope.path);
    return paths;
}

void SpaceScopeViewHarness::savePicture(const QString &fileName)
{
    const QImage picture = m_qml.window()->grabWindow();
    EXPECT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(testPicturePath(fileName)));
}
