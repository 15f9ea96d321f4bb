#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The privacy page's claims for QML, composed by PrivacyDisclosure and PrivacyScreenTexts. UI thread.
class PrivacyScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each claim in order as {id, claim, verifiableFact, howToVerify, accessibleLabel, accessibleValue}.
    Q_PROPERTY(QVariantList claims READ claims CONSTANT)

public:
    static PrivacyScreen *create(QQmlEngine *, QJSEngine *);

    QVariantList claims() const;

private:
    using QObject::QObject;
};
