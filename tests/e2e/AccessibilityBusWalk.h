#pragma once

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <expected>

// One element of a program's windows as the desktop's accessibility bus hands it to a screen reader:
// the bus's role name ("push button", "label", ...), its name, description and states ("focused",
// "checked", "visible", ...), the elements inside it and, for a text area, the text it holds; where
// the client read it, also where it is on the screen (empty for a hidden element).
struct BusElement
{
    QString role;
    QString name;
    QString description;
    QStringList states;
    QList<BusElement> children;
    QString text = {};
    QRect extents = {};

    bool has(const char *state) const { return states.contains(QLatin1StringView(state)); }
};

// This test process read through the desktop's accessibility bus by a client of the bus
// (tests/e2e/accessibility-bus-walk.py, run by the system's Python), as a screen reader reads it.
// Needs the bus launcher's session and Qt's bridge to the bus on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON);
// the test program is started inside both (tests/e2e/CMakeLists.txt).
namespace AccessibilityBusWalk {

// The application as the bus gives it: its windows and everything in them. The client asks this
// process while it walks, so the event loop runs until the client has finished, with the screens held
// still (ScreenHold): what it gives is one moment. An error says why the client gave no tree.
std::expected<BusElement, QString> application();

// An element and those inside it from the JSON a bus client prints: {"role", "name", "description",
// "states", "children"} and, where given, "text" and "extents" ([x, y, width, height] or null).
BusElement fromJson(const QJsonObject &object);

// The shown window of `application` named `title`, or nullptr.
const BusElement *window(const BusElement &application, const QString &title);

// The element under `root` (itself included) that has the keyboard focus, or nullptr. A focus scope
// holding the focused control reads as focused too: the deepest focused element is the one.
const BusElement *focused(const BusElement &root);

// `root` and the elements under it, one per line, indented by depth: role | name | description.
QString outline(const BusElement &root);

} // namespace AccessibilityBusWalk
