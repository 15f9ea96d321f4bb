#pragma once

#include <QHashFunctions>
#include <QUuid>

// A screen that looks at the health model while it is shown: the dashboard page or the menu-bar
// panel, each with an identifier of its own for as long as it is shown. Plain value.
struct SystemHealthSamplingConsumer
{
    enum class Kind
    {
        dashboard,
        menuBar
    };

    Kind kind = Kind::dashboard;
    QUuid id;

    static SystemHealthSamplingConsumer dashboard(QUuid id = QUuid::createUuid())
    {
        return {Kind::dashboard, id};
    }
    static SystemHealthSamplingConsumer menuBar(QUuid id = QUuid::createUuid())
    {
        return {Kind::menuBar, id};
    }

    bool operator==(const SystemHealthSamplingConsumer &) const = default;
};
