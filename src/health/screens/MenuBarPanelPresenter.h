#pragma once

#include "AppSettings.h"
#include "HealthSamplingRegistration.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemHealthSamplingConsumer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The menu-bar panel's reading of the shared health model and the refresh settings, and its sampling
// registration. While `shown` it is one consumer of the model, under an identity made once with the
// presenter (so a panel always deregisters the consumer it registered); it registers again whenever
// the refresh settings change while shown, and deregisters when hidden. Everything else it publishes
// is derived afresh from the model at each change (MenuBarPanelTexts).
//
// Created by the panel; UI thread only. Never writes the model's state.
class MenuBarPanelPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemHealthDashboardViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(AppSettings *settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)

    Q_PROPERTY(int healthScore READ healthScore NOTIFY presentationChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY presentationChanged)
    Q_PROPERTY(QString scoreAccessibleLabel READ scoreAccessibleLabel NOTIFY presentationChanged)
    Q_PROPERTY(QString scoreBasis READ scoreBasis NOTIFY presentationChanged)
    Q_PROPERTY(QString sustainedLoadTitle READ sustainedLoadTitle NOTIFY presentationChanged)
    Q_PROPERTY(bool sustainedLoadIsHigh READ sustainedLoadIsHigh NOTIFY presentationChanged)
    Q_PROPERTY(QString processorLoadText READ processorLoadText NOTIFY presentationChanged)
    // Oldest first, as many as the trend series holds.
    Q_PROPERTY(QVariantList processorTrend READ processorTrend NOTIFY presentationChanged)
    Q_PROPERTY(QVariantList networkTrend READ networkTrend NOTIFY presentationChanged)
    // MenuMetricCardFields::toVariantMap() of each card.
    Q_PROPERTY(QVariantMap diskCard READ diskCard NOTIFY presentationChanged)
    Q_PROPERTY(QVariantMap memoryCard READ memoryCard NOTIFY presentationChanged)
    Q_PROPERTY(QVariantMap batteryCard READ batteryCard NOTIFY presentationChanged)
    Q_PROPERTY(bool networkConnected READ networkConnected NOTIFY presentationChanged)
    Q_PROPERTY(QString networkTitle READ networkTitle NOTIFY presentationChanged)
    Q_PROPERTY(QString networkStatus READ networkStatus NOTIFY presentationChanged)
    Q_PROPERTY(QString networkSymbol READ networkSymbol NOTIFY presentationChanged)
    Q_PROPERTY(QString uploadText READ uploadText NOTIFY presentationChanged)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY presentationChanged)
    Q_PROPERTY(QString networkInterfaceLine READ networkInterfaceLine NOTIFY presentationChanged)
    Q_PROPERTY(QString externalDriveDetail READ externalDriveDetail NOTIFY presentationChanged)
    Q_PROPERTY(QString suggestionTitle READ suggestionTitle NOTIFY presentationChanged)
    Q_PROPERTY(QString suggestionText READ suggestionText NOTIFY presentationChanged)
    Q_PROPERTY(bool autoRefresh READ autoRefresh NOTIFY presentationChanged)
    Q_PROPERTY(QString monitorStatusTitle READ monitorStatusTitle NOTIFY presentationChanged)

public:
    explicit MenuBarPanelPresenter(QObject *parent = nullptr);
    ~MenuBarPanelPresenter() override;

    SystemHealthDashboardViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(SystemHealthDashboardViewModel *viewModel);
    AppSettings *settings() const { return m_settings; }
    void setSettings(AppSettings *settings);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    // The identity under which this panel registers.
    SystemHealthSamplingConsumer consumer() const { return m_registration.consumer(); }

    int healthScore() const;
    QString headline() const;
    QString scoreAccessibleLabel() const;
    QString scoreBasis() const;
    QString sustainedLoadTitle() const;
    bool sustainedLoadIsHigh() const;
    QString processorLoadText() const;
    QVariantList processorTrend() const;
    QVariantList networkTrend() const;
    QVariantMap diskCard() const;
    QVariantMap memoryCard() const;
    QVariantMap batteryCard() const;
    bool networkConnected() const;
    QString networkTitle() const;
    QString networkStatus() const;
    QString networkSymbol() const;
    QString uploadText() const;
    QString downloadText() const;
    QString networkInterfaceLine() const;
    QString externalDriveDetail() const;
    QString suggestionTitle() const;
    QString suggestionText() const;
    bool autoRefresh() const;
    QString monitorStatusTitle() const;

Q_SIGNALS:
    void viewModelChanged();
    void settingsChanged();
    void shownChanged();
    void presentationChanged();

private:
    const std::optional<SystemHealthSample> &sample() const;
    QPointer<SystemHealthDashboardViewModel> m_viewModel;
    QPointer<AppSettings> m_settings;
    bool m_shown = false;
    HealthSamplingRegistration m_registration{SystemHealthSamplingConsumer::menuBar()};
};
