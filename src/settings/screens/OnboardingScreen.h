#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The texts and rules of the first-run guide for QML, by step index (0, 1, 2; any other index reads
// as the first screen). The composition lives in OnboardingScreenTexts. UI thread.
class OnboardingScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each fact of the permission summary as {symbol, title, detail}.
    Q_PROPERTY(QVariantList permissionFacts READ permissionFacts CONSTANT)
    Q_PROPERTY(QString permissionSummaryLabel READ permissionSummaryLabel CONSTANT)
    Q_PROPERTY(QString permissionSummaryValue READ permissionSummaryValue CONSTANT)
    Q_PROPERTY(QString permissionSummaryNote READ permissionSummaryNote CONSTANT)
    // The index of the last screen, where "跳过" leads.
    Q_PROPERTY(int lastStep READ lastStep CONSTANT)

public:
    static OnboardingScreen *create(QQmlEngine *, QJSEngine *);

    QVariantList permissionFacts() const;
    QString permissionSummaryLabel() const;
    QString permissionSummaryValue() const;
    QString permissionSummaryNote() const;
    int lastStep() const;

    Q_INVOKABLE QString title(int step) const;
    Q_INVOKABLE QString subtitle(int step) const;
    Q_INVOKABLE QString positionText(int step) const;
    // Each principle row of the screen as {id, symbol, title, statement, label}.
    Q_INVOKABLE QVariantList principles(int step) const;
    Q_INVOKABLE bool showsPermissionSummary(int step) const;
    Q_INVOKABLE bool canGoBack(int step) const;
    Q_INVOKABLE bool canSkip(int step) const;
    Q_INVOKABLE bool showsFinish(int step) const;
    Q_INVOKABLE QString backValue(int step) const;

private:
    using QObject::QObject;
};
