#pragma once

#include "UpdateFlowModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the About page shows of its update flow model, as properties the page binds to: the check
// button's rule, the status line and the caption under it, the progress bar's value and total, the
// install confirmation's message and the texts of the bundled resource sheets. Follows the model's
// published state; holds none of its own. Made by the About page; UI thread.
class AboutPagePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UpdateFlowModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString phaseKind READ phaseKind NOTIFY stateChanged)
    Q_PROPERTY(bool isCheckEnabled READ isCheckEnabled NOTIFY stateChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY stateChanged)
    Q_PROPERTY(QString detailLine READ detailLine NOTIFY stateChanged)
    Q_PROPERTY(double progressValue READ progressValue NOTIFY stateChanged)
    Q_PROPERTY(double progressTotal READ progressTotal NOTIFY stateChanged)
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY stateChanged)
    Q_PROPERTY(bool isRelaunching READ isRelaunching NOTIFY stateChanged)
    Q_PROPERTY(bool relaunchFailed READ relaunchFailed NOTIFY stateChanged)
    Q_PROPERTY(QString relaunchFailure READ relaunchFailure CONSTANT)
    Q_PROPERTY(QString pendingLine READ pendingLine NOTIFY stateChanged)
    Q_PROPERTY(QString versionLine READ versionLine NOTIFY modelChanged)
    Q_PROPERTY(QString channelLine READ channelLine NOTIFY modelChanged)
    Q_PROPERTY(QString copyright READ copyright NOTIFY modelChanged)

public:
    explicit AboutPagePresenter(QObject *parent = nullptr);

    UpdateFlowModel *model() const { return m_model; }
    void setModel(UpdateFlowModel *model);

    QString phaseKind() const;
    bool isCheckEnabled() const;
    QString statusLine() const;
    QString detailLine() const;
    double progressValue() const;
    double progressTotal() const;
    QString confirmationMessage() const;
    bool isRelaunching() const;
    bool relaunchFailed() const;
    QString relaunchFailure() const;
    // While an installed update waits for "重新打开" and the update area does not show it already;
    // empty otherwise.
    QString pendingLine() const;
    QString versionLine() const;
    // Empty when the build has no channel line.
    QString channelLine() const;
    QString copyright() const;

    // The model's bundle's "<resourceName>.txt", or the notice that it is missing.
    Q_INVOKABLE QString sheetText(const QString &resourceName) const;

Q_SIGNALS:
    void modelChanged();
    void stateChanged();

private:
    UpdatePhase phase() const;

    QPointer<UpdateFlowModel> m_model;
};
