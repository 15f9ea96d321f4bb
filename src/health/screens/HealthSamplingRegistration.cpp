/*
 * Tracks whether one consumer is registered with the health model. Registering needs the shown
 * state, a model and settings, which may arrive in any order, so each setter tries and the attempt
 * that finds all three activates the model. The registered flag keeps a second leave from reaching
 * the model and tells a settings change whether to activate again.
 */
#include "HealthSamplingRegistration.h"

HealthSamplingRegistration::HealthSamplingRegistration(SystemHealthSamplingConsumer consumer, QObject *parent)
    : QObject(parent), m_consumer(std::move(consumer))
{
}

HealthSamplingRegistration::~HealthSamplingRegistration()
{
    deregisterConsumer();
}

void HealthSamplingRegistration::setViewModel(SystemHealthDashboardViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // The old model has to be left while m_viewModel still points to it; after the assignment the
    // deactivation would go to the new one.
    deregisterConsumer();
    m_viewModel = viewModel;
    registerConsumer();
}

void HealthSamplingRegistration::setSettings(AppSettings *settings)
{
    if (m_settings == settings)
        return;
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (m_settings) {
        // A new configuration while shown: the same consumer registers again with it.
        connect(m_settings, &AppSettings::dashboardRefreshTaskIDChanged, this, [this] {
            // A change made while hidden is not lost, since registerConsumer() reads the settings
            // afresh each time.
            if (m_registered)
                registerConsumer();
        });
    }
    if (!m_registered)
        registerConsumer();
}

void HealthSamplingRegistration::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    if (m_shown)
        registerConsumer();
    else
        deregisterConsumer();
}

void HealthSamplingRegistration::registerConsumer()
{
    if (!m_shown || !m_viewModel || !m_settings)
        return;
    m_registered = true;
    if (m_preparation)
        m_preparation(*m_viewModel);
    // The activation runs on by itself; leaving (deregisterConsumer) stops what it would start.
    QCoro::Task<> activation = m_viewModel->activate(
        m_consumer, m_settings->dashboardRefreshTaskID(), m_settings->autoRefreshDashboard(),
        DashboardRefreshPreferences::baseIntervalSeconds(m_settings->dashboardRefreshPreference()));
}

void HealthSamplingRegistration::deregisterConsumer()
{
    if (!m_registered)
        return;
    // Cleared even when the model has already been destroyed and there is nothing left to
    // deactivate.
    m_registered = false;
    if (m_viewModel)
        m_viewModel->deactivate(m_consumer);
}
