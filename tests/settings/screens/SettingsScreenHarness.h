#pragma once

#include "QmlTestHarness.h"

#include <QQuickItem>
#include <QString>

// One permission or guide screen loaded offscreen for a test: finds its items by name, clicks them
// as a pointer would, and keeps pictures of its states. Any QML warning fails the test.
class SettingsScreenHarness
{
public:
    SettingsScreenHarness(const QByteArray &source, const QVariantMap &properties, QSize windowSize);
    ~SettingsScreenHarness();

    QObject *screen() const { return m_screen; }
    QQuickItem *item(const QString &name) const;
    // Whether the item is there and visible once the screen has settled.
    bool shows(const QString &name) const;
    void click(const QString &name);
    void savePicture(const QString &fileName);

private:
    QmlTestHarness m_harness;
    QObject *m_screen = nullptr;
};
