#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The texts and rules of the permission strip and the permission settings section for QML, by the
// stored words of kinds and statuses ("fullDiskAccess", "denied"); an unknown word reads as the
// first kind or as "unknown". The composition lives in PermissionScreenTexts. UI thread.
class PermissionScreen : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The kinds in the order every screen lists them.
    Q_PROPERTY(QStringList kinds READ kinds CONSTANT)
    Q_PROPERTY(QString recheckTitle READ recheckTitle CONSTANT)
    Q_PROPERTY(QString recheckLabel READ recheckLabel CONSTANT)
    Q_PROPERTY(QString recheckHint READ recheckHint CONSTANT)
    Q_PROPERTY(QString recheckHelp READ recheckHelp CONSTANT)
    Q_PROPERTY(QString stripRowHint READ stripRowHint CONSTANT)
    Q_PROPERTY(QString sectionRequestHint READ sectionRequestHint CONSTANT)

public:
    static PermissionScreen *create(QQmlEngine *, QJSEngine *);

    QStringList kinds() const;
    QString recheckTitle() const;
    QString recheckLabel() const;
    QString recheckHint() const;
    QString recheckHelp() const;
    QString stripRowHint() const;
    QString sectionRequestHint() const;

    Q_INVOKABLE QString kindTitle(const QString &kind) const;
    Q_INVOKABLE QString statusTitle(const QString &status) const;
    Q_INVOKABLE QString ifNotGranted(const QString &kind) const;
    Q_INVOKABLE QString requestTitle(const QString &kind) const;
    Q_INVOKABLE QString recheckValue(const QString &fullDiskAccessStatus,
                                     const QString &notificationStatus) const;
    Q_INVOKABLE bool stripOffersRequest(const QString &status) const;
    Q_INVOKABLE QString stripRowLabel(const QString &kind) const;
    Q_INVOKABLE QString stripRowValue(const QString &kind, const QString &status) const;
    Q_INVOKABLE QString stripRequestLabel(const QString &kind) const;
    Q_INVOKABLE QString sectionRowLabel(const QString &kind) const;
    Q_INVOKABLE QString sectionRowValue(const QString &kind, const QString &status) const;
    Q_INVOKABLE QString sectionRequestLabel(const QString &kind) const;
    Q_INVOKABLE QStringList explanationLines(const QString &kind) const;

private:
    using QObject::QObject;
};
