// A screen read through the accessibility bus and by its own walk is read at one moment: parts that
// change by themselves stand still while the bus client reads, and a real difference between what the
// bus carries and what the screen holds is reported at every reading all the same. Both are shown on
// the live main window with planted parts: a button whose description a timer changes every few
// milliseconds, and a group whose accessible interface tells the bus it holds nothing while a button
// lies inside it on the screen.

#include "AccessibilityBusWindowFixture.h"

#include <QAccessibleObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// What assistive technology gets for the planted group: a group by its name that holds nothing, as an
// interface that forgets its children would tell it.
class BusMomentChildlessGroup : public QAccessibleObject
{
public:
    explicit BusMomentChildlessGroup(QQuickItem *group) : QAccessibleObject(group) {}

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(static_cast<QQuickItem *>(object())->parentItem());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? u"只在屏幕上的一组"_qs : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override { return {}; }
};

// The element named `name` under `root`, or nullptr.
const BusElement *busMomentFind(const BusElement &root, const QString &name)
{
    if (root.name == name)
        return &root;
    for (const BusElement &child : root.children) {
        if (const BusElement *found = busMomentFind(child, name))
            return found;
    }
    return nullptr;
}

QAccessibleInterface *busMomentChildlessGroupFactory(const QString &className, QObject *object)
{
    if (className != u"QQuickItem" || object->objectName() != u"childlessGroup")
        return nullptr;
    return new BusMomentChildlessGroup(static_cast<QQuickItem *>(object));
}

// A button in the window's top corner whose description changes at every tick of a timer; and, with
// `childlessGroup`, below it a group (its interface from the factory above) with a button inside.
QByteArray busMomentPlantedParts(bool childlessGroup)
{
    QByteArray qml = R"(import QtQuick
import QtQuick.Controls
Item {
    id: planted
    z: 1000
    width: 240
    height: 120
    property int ticks: 0
    Timer {
        interval: 5
        repeat: true
        running: true
        onTriggered: planted.ticks += 1
    }
    Button {
        objectName: "plantedTicker"
        Accessible.name: "走动的按钮"
        Accessible.description: "第 " + planted.ticks + " 拍"
    }
)";
    if (childlessGroup) {
        qml += R"(
    Item {
        objectName: "childlessGroup"
        y: 60
        width: 240
        height: 60
        Accessible.role: Accessible.Grouping
        Accessible.name: "只在屏幕上的一组"
        Button {
            Accessible.name: "总线上没有的按钮"
        }
    }
)";
    }
    return qml + "}\n";
}

class AccessibilityBusMomentEndToEndTest : public AccessibilityBusWindowFixture
{
protected:
    void TearDown() override
    {
        m_planted.reset();
        QAccessible::removeFactory(busMomentChildlessGroupFactory);
        AccessibilityBusWindowFixture::TearDown();
    }

    // Plants the parts over the overview, whose health figures are sampled live beneath them, once the
    // screen has settled.
    void plant(bool childlessGroup)
    {
        ASSERT_TRUE(waitForItem("refreshButton"));
        ASSERT_TRUE(waitUntilSettled());
        QQmlComponent component(m_app->engine());
        component.setData(busMomentPlantedParts(childlessGroup), QUrl());
        m_planted.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_NE(m_planted, nullptr) << component.errorString().toStdString();
        m_planted->setParentItem(window()->contentItem());
    }

    int ticks() const { return m_planted->property("ticks").toInt(); }

    // Waits until the planted timer has ticked past `ticks`.
    bool waitForTickAfter(int ticks) const
    {
        return QTest::qWaitFor([&] { return this->ticks() > ticks; });
    }

    std::unique_ptr<QQuickItem> m_planted;
};

} // namespace

// The ticking button's description would change dozens of times while the client walks the window,
// were the timer not held: the bus and the walk read the same tick, reading after reading, and the
// timer goes on once the reading is done.
TEST_F(AccessibilityBusMomentEndToEndTest, APartThatChangesByItselfStandsStillWhileTheBusIsRead)
{
    plant(false);
    for (int reading = 1; reading <= 3; ++reading) {
        const QString state = u"reading "_qs + QString::number(reading);
        ASSERT_TRUE(waitForTickAfter(ticks())) << state.toStdString();
        const int before = ticks();
        const auto comparison = compareOnTheBus(window(), state);
        ASSERT_TRUE(comparison.has_value());
        // A QML timer signals its tick on the next turn of the event loop: one taken just before the
        // hold began lands while the client reads, and the moment is read again after it. No other
        // tick comes while the bus is read.
        EXPECT_LE(ticks(), before + 1) << state.toStdString() << ": the timer ran on while the bus was read";
        EXPECT_TRUE(comparison->differences.isEmpty())
            << state.toStdString() << ", the bus and the screen's walk differ:\n"
            << text(comparison->differences);
        const AccessibleNode *ticker = AccessibleTree::find(m_moment->walked, u"走动的按钮"_qs);
        ASSERT_NE(ticker, nullptr) << state.toStdString();
        EXPECT_EQ(ticker->description.toStdString(), "第 " + std::to_string(ticks()) + " 拍")
            << state.toStdString();
    }
    EXPECT_TRUE(waitForTickAfter(ticks())) << "the timer stands still after the reading";
}

// A button on the screen that the bus never reaches, its group's interface holding nothing, is the one
// difference reported, at every reading, while the ticking button beside it changes between readings.
TEST_F(AccessibilityBusMomentEndToEndTest, AControlTheBusNeverReachesIsReportedAtEveryReading)
{
    QAccessible::installFactory(busMomentChildlessGroupFactory);
    plant(true);
    const QString missing = u"not on the bus as push button | 总线上没有的按钮 | : "_qs;
    for (int reading = 1; reading <= 3; ++reading) {
        const QString state = u"reading "_qs + QString::number(reading);
        ASSERT_TRUE(waitForTickAfter(ticks())) << state.toStdString();
        const auto comparison = compareOnTheBus(window(), state);
        ASSERT_TRUE(comparison.has_value());
        ASSERT_EQ(comparison->differences.size(), 1) << state.toStdString() << ":\n"
                                                     << text(comparison->differences);
        EXPECT_TRUE(comparison->differences.first().startsWith(missing))
            << state.toStdString() << ": " << comparison->differences.first().toStdString();
        // The group itself is on the bus, holding nothing: only what it hides is missing.
        const BusElement *group = busMomentFind(*m_busWindow, u"只在屏幕上的一组"_qs);
        ASSERT_NE(group, nullptr) << state.toStdString();
        EXPECT_TRUE(group->children.isEmpty()) << state.toStdString();
    }
}
