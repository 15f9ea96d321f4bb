/*
 * Runs a Python client as a child process that reads this very process over the accessibility bus,
 * then turns the JSON it prints into a tree of BusElement values. The parent has to keep its event
 * loop turning meanwhile, because it answers the client's questions itself. The remaining
 * functions search or print such a tree, and the pointers they return lead into the tree passed
 * in, so that tree must outlive them.
 */
#include "AccessibilityBusWalk.h"

#include "ScreenHold.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <chrono>
#include <tuple>

namespace {

void busElementOutline(const BusElement &element, int depth, QString &out)
{
    out += QString(depth * 2, u' ') + element.role + u" | " + element.name + u" | " + element.description + u" | " +
           element.states.join(u',') + u'\n';
    for (const BusElement &child : element.children)
        busElementOutline(child, depth + 1, out);
}

} // namespace

std::expected<BusElement, QString> AccessibilityBusWalk::application()
{
    QProcess client;
    QEventLoop loop;
    QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
    // A process that fails to start never emits finished, so without this the loop would turn
    // until the time limit. A crash needs nothing here, as finished follows it.
    QObject::connect(&client, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    // The client reads element by element while this process answers, so everything that moves by
    // itself stands until it has finished: the tree it prints is one moment of the screens.
    ScreenHold hold;
    client.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(MIRELUNE_ACCESSIBILITY_BUS_WALK),
                  QString::number(QCoreApplication::applicationPid())});
    // Only a client that hangs meets this limit: it fails the test with the client's words rather than
    // leaving it to the test's own time limit.
    std::ignore = hold.exec(loop, std::chrono::minutes(3));
    // The result of exec is ignored above because the process state already tells a timeout from a
    // finished client. Waiting after the kill lets the process end before its error output is read
    // and the QProcess is destroyed.
    if (client.state() != QProcess::NotRunning) {
        client.kill();
        client.waitForFinished();
        return std::unexpected(u"the bus client did not finish: "_qs + QString::fromUtf8(client.readAllStandardError()));
    }
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return std::unexpected(u"the bus client failed ("_qs + client.errorString() + u"): "_qs +
                               QString::fromUtf8(client.readAllStandardError()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(client.readAllStandardOutput(), &error);
    if (!document.isObject())
        return std::unexpected(u"the bus client printed no tree: "_qs + error.errorString());
    return fromJson(document.object());
}

BusElement AccessibilityBusWalk::fromJson(const QJsonObject &object)
{
    // The values follow the order in which BusElement declares its fields, so the two must change
    // together. A missing key gives an empty string.
    BusElement element{object.value(u"role").toString(), object.value(u"name").toString(),
                       object.value(u"description").toString(), {}, {}, object.value(u"text").toString(), {}};
    for (const QJsonValue state : object.value(u"states").toArray())
        element.states.append(state.toString());
    for (const QJsonValue child : object.value(u"children").toArray())
        element.children.append(fromJson(child.toObject()));
    const QJsonArray extents = object.value(u"extents").toArray();
    // A null or missing value becomes an empty array, so the element keeps its empty rectangle.
    if (extents.size() == 4)
        element.extents = QRect(extents.at(0).toInt(), extents.at(1).toInt(), extents.at(2).toInt(), extents.at(3).toInt());
    return element;
}

const BusElement *AccessibilityBusWalk::window(const BusElement &application, const QString &title)
{
    for (const BusElement &candidate : application.children) {
        if (candidate.name == title && candidate.has("visible") && candidate.has("showing"))
            return &candidate;
    }
    return nullptr;
}

const BusElement *AccessibilityBusWalk::focused(const BusElement &root)
{
    // Children are asked before the element itself, so with a focused scope around a focused
    // button, the button is returned.
    for (const BusElement &child : root.children) {
        if (const BusElement *found = focused(child))
            return found;
    }
    return root.has("focused") ? &root : nullptr;
}

QString AccessibilityBusWalk::outline(const BusElement &root)
{
    QString out;
    busElementOutline(root, 0, out);
    return out;
}
