#pragma once

#include "AppSettings.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemHealthSamplingConsumer.h"

#include <QObject>
#include <QPointer>

#include <functional>

// One screen's sampling registration with the shared health model. While shown over a model and the
// application settings, the screen is one consumer under the identity given at construction, with
// the configuration the settings hold at that moment; when the refresh settings change while it is
// registered it registers again with the new configuration; it deregisters when hidden, when given
// another model and when it goes. A preparation step, when set, runs before every registration.
//
// Owned by a screen's presenter; UI thread only. The model and settings are held weakly.
class HealthSamplingRegistration : public QObject
{
    Q_OBJECT

public:
    using Preparation = std::function<void(SystemHealthDashboardViewModel &)>;

    explicit HealthSamplingRegistration(SystemHealthSamplingConsumer consumer, QObject *parent = nullptr);
    ~HealthSamplingRegistration() override;

    void setViewModel(SystemHealthDashboardViewModel *viewModel);
    void setSettings(AppSettings *settings);
    void setShown(bool shown);
    void setPreparation(Preparation preparation) { m_preparation = std::move(preparation); }

    const SystemHealthSamplingConsumer &consumer() const { return m_consumer; }
    // Whether the model currently counts this screen.
    bool isRegistered() const { return m_registered; }

private:
    void registerConsumer();
    void deregisterConsumer();

    const SystemHealthSamplingConsumer m_consumer;
    QPointer<SystemHealthDashboardViewModel> m_viewModel;
    QPointer<AppSettings> m_settings;
    Preparation m_preparation;
    bool m_shown = false;
    bool m_registered = false;
};
