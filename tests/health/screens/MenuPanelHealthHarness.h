#pragma once

#include "../HealthModelDoubles.h"
#include "AppSettings.h"
#include "InMemoryKeyValueStore.h"
#include "InMemorySystemHealthReminderPreferenceStore.h"
#include "InjectedApplicationActivation.h"
#include "SystemHealthDashboardViewModel.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A real health model over a scripted sampler, trends in memory and a loop wait the test ends, with
// application settings in memory: what the menu-bar panel is shown over in these tests. UI thread.
class MenuPanelHealthHarness
{
public:
    MenuPanelHealthHarness()
        : m_sampler(std::make_shared<ScriptedHealthSampler>()),
          m_documents(std::make_shared<InMemorySystemHealthDocumentAccess>()),
          m_settings(std::make_unique<AppSettings>(std::make_shared<InMemoryKeyValueStore>()))
    {
        m_model = std::make_unique<SystemHealthDashboardViewModel>(
            m_sampler, std::make_shared<SystemHealthTrendStore>(m_documents),
            std::make_shared<SystemHealthReminderEngine>(
                std::make_shared<InMemorySystemHealthReminderPreferenceStore>(
                    SystemHealthReminderPreferences())),
            std::make_shared<InjectedApplicationActivation>(), [] { return false; }, m_sleep.function());
    }

    ~MenuPanelHealthHarness()
    {
        m_model.reset();
        m_sampler->release();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_sleep.active() == 0; }, 10000));
    }

    // Publishes `sample` through one sampling pass of the model.
    bool publish(const SystemHealthSample &sample)
    {
        m_sampler->setSample(sample);
        QCoro::Task<> pass = m_model->tick();
        return QTest::qWaitFor([&] { return pass.isReady(); }, 10000);
    }

    SystemHealthDashboardViewModel *model() { return m_model.get(); }
    AppSettings *settings() { return m_settings.get(); }
    ScriptedHealthSampler &sampler() { return *m_sampler; }
    ManualHealthLoopSleep &sleep() { return m_sleep; }
    // Where the model's trend store keeps its document; writes can be made to fail.
    InMemorySystemHealthDocumentAccess &documents() { return *m_documents; }

private:
    std::shared_ptr<ScriptedHealthSampler> m_sampler;
    std::shared_ptr<InMemorySystemHealthDocumentAccess> m_documents;
    ManualHealthLoopSleep m_sleep;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<SystemHealthDashboardViewModel> m_model;
};
