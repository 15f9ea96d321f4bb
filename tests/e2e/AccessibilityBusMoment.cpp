#include "AccessibilityBusMoment.h"

#include <QQuickItem>
#include <QStringList>

#include <cstring>

namespace {

// More readings than there can be pieces of work under way as a hold begins, each of which lands once.
constexpr int busMomentReadings = 5;

// An element of the screen's walk as a line that changes whenever anything the walk reads of it does.
QString busMomentLine(const AccessibleNode &node)
{
    static_assert(sizeof(QAccessible::State) == sizeof(quint64));
    quint64 state = 0;
    std::memcpy(&state, &node.state, sizeof state);
    return QString::fromLatin1(node.item->metaObject()->className()) + u" \""_qs + node.item->objectName() +
           u"\" | "_qs + QString::number(node.role) + u" | "_qs + node.name + u" | "_qs + node.description +
           u" | states "_qs + QString::number(state, 16) + (node.exposed ? u" | exposed"_qs : QString());
}

QStringList busMomentLines(const QList<AccessibleNode> &walked)
{
    QStringList lines;
    lines.reserve(walked.size());
    for (const AccessibleNode &node : walked)
        lines.append(busMomentLine(node));
    return lines;
}

// What the walk read before the client and no longer after, and what it read after and not before.
QStringList busMomentChange(const QStringList &before, const QStringList &after)
{
    QStringList change;
    for (const QString &line : before) {
        if (!after.contains(line))
            change.append(u"before: "_qs + line);
    }
    for (const QString &line : after) {
        if (!before.contains(line))
            change.append(u"after: "_qs + line);
    }
    return change;
}

} // namespace

std::expected<AccessibilityBusMoment, QString> AccessibilityBusMoment::read(QQuickItem *root)
{
    QStringList change;
    for (int reading = 0; reading < busMomentReadings; ++reading) {
        const QStringList before = busMomentLines(AccessibleTree::collect(root));
        auto application = AccessibilityBusWalk::application();
        if (!application)
            return std::unexpected(application.error());
        QList<AccessibleNode> walked = AccessibleTree::collect(root);
        const QStringList after = busMomentLines(walked);
        if (after == before)
            return AccessibilityBusMoment{std::move(*application), std::move(walked)};
        change = busMomentChange(before, after);
        if (change.isEmpty())
            change.append(u"the same elements in another order"_qs);
    }
    return std::unexpected(u"the screen changed while the bus client read it, in each of "_qs +
                           QString::number(busMomentReadings) + u" readings; the last time:\n"_qs +
                           change.join(u'\n').left(4000));
}
