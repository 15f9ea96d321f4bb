#pragma once

#include "ApplicationActivation.h"
#include "CancellationToken.h"
#include "HealthEvidenceCard.h"
#include "SpaceAnalysisLink.h"
#include "StoragePressureLevel.h"
#include "SustainedLoadState.h"
#include "SystemHealthLoopSleep.h"
#include "SystemHealthReminder.h"
#include "SystemHealthReminderEngine.h"
#include "SystemHealthReminderPreferences.h"
#include "SystemHealthSample.h"
#include "SystemHealthSampling.h"
#include "SystemHealthSamplingConsumer.h"
#include "SystemHealthTrendStore.h"
#include "SystemHealthTrends.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The one health model of the application, shared by the dashboard page, the menu-bar panel, the
// reminder settings and the notification delivery. It samples only while a screen looks: each shown
// screen registers as a consumer, and a sampling loop runs while at least one is registered with
// automatic refresh on. A pass takes one sample, derives sustained load and storage pressure, chooses
// the next interval (raised while the application is in the background, in Low Power Mode, during a
// space-analysis scan or with the screen locked), records the trends, lets the reminder engine raise
// reminders and rebuilds the four evidence cards.
//
// Operations are coroutines on the UI thread; the sampler, the trend store and the reminder engine are
// serialised objects it awaits. Three guards keep the awaits apart: no two passes at once; a stale
// activation or loop (its registration gone, or its configuration no longer in force) never starts or
// continues passes; and a clear requested while a recording is on its way wins over that recording.
// Whether the application is active and Low Power Mode are read from local sources, never from the bus.
// Created once by the composition root; confined to the UI thread.
class SystemHealthDashboardViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int healthScore READ healthScore NOTIFY sampleChanged)
    Q_PROPERTY(QString healthTitle READ healthTitle NOTIFY sampleChanged)
    Q_PROPERTY(QString scoreBasis READ scoreBasis NOTIFY sampleChanged)
    Q_PROPERTY(double refreshInterval READ refreshInterval NOTIFY refreshIntervalChanged)
    Q_PROPERTY(QString refreshReason READ refreshReason NOTIFY refreshReasonChanged)
    Q_PROPERTY(bool isSampling READ isSampling NOTIFY isSamplingChanged)
    Q_PROPERTY(QString storageLocation READ storageLocation NOTIFY storageLocationChanged)
    Q_PROPERTY(bool trendClearFailed READ trendClearFailed NOTIFY trendClearFailedChanged)
    Q_PROPERTY(bool trendPersistDegraded READ trendPersistDegraded NOTIFY trendPersistDegradedChanged)

public:
    // Whether Low Power Mode is on, as last seen; called on the UI thread, must not block.
    using LowPowerModeSource = std::function<bool()>;

    SystemHealthDashboardViewModel(std::shared_ptr<SystemHealthSampling> sampler,
                                   std::shared_ptr<SystemHealthTrendStore> trendStore,
                                   std::shared_ptr<SystemHealthReminderEngine> reminderEngine,
                                   std::shared_ptr<ApplicationActivation> activation,
                                   LowPowerModeSource lowPowerMode,
                                   SystemHealthLoopSleep loopSleep = timerLoopSleep(),
                                   QObject *parent = nullptr);
    ~SystemHealthDashboardViewModel() override;

    // The providers a screen may replace at any time; by default no analysis result and no scan.
    void setSpaceAnalysisLinkProvider(std::function<SpaceAnalysisLink()> provider);
    void setScanningProvider(std::function<bool()> provider);

    // Registers a consumer with the configuration it brings (an opaque identifier that changes with the
    // refresh settings, the automatic-refresh flag and the base interval in seconds). The configuration
    // already in force changes nothing; a new one stops the loop, reloads the preferences, takes one
    // sample and, with automatic refresh on, starts the loop again, unless the consumer has left or
    // another configuration has come meanwhile.
    QCoro::Task<> activate(SystemHealthSamplingConsumer consumer, QString configurationID,
                           bool automaticRefreshEnabled, double preferredBaseInterval);
    // Removes a consumer; the last one to leave stops the loop and forgets the configuration.
    void deactivate(const SystemHealthSamplingConsumer &consumer);
    // One sampling pass; nothing while a pass runs or a clear is being written.
    QCoro::Task<> tick();
    // Publishes the reminder preferences, the trend document's location and the trends.
    QCoro::Task<> loadPreferences();
    // Turns a reminder kind on or off through the engine, then publishes the engine's preferences.
    void setReminderEnabled(bool enabled, SystemHealthReminderKind kind);
    // Removes every reminder of the reminder's kind.
    void dismissReminder(const SystemHealthReminder &reminder);
    // Empties the trends at once and writes an empty document.
    void clearTrends();

    const std::optional<SystemHealthSample> &sample() const { return m_sample; }
    SustainedLoadState sustainedLoad() const { return m_sustainedLoad; }
    StoragePressureLevel storagePressure() const { return m_storagePressure; }
    const QList<HealthEvidenceCard> &evidenceCards() const { return m_evidenceCards; }
    const SystemHealthTrends &trends() const { return m_trends; }
    const QList<SystemHealthReminder> &reminders() const { return m_reminders; }
    const SystemHealthReminderPreferences &preferences() const { return m_preferences; }
    double refreshInterval() const { return m_refreshInterval; }
    // The registered consumers, in the order they first registered.
    QList<SystemHealthSamplingConsumer> consumers() const;
    QString refreshReason() const { return m_refreshReason; }
    bool isSampling() const { return m_isSampling; }
    QString storageLocation() const { return m_storageLocation; }
    bool trendClearFailed() const { return m_trendClearFailed; }
    bool trendPersistDegraded() const { return m_trendPersistDegraded; }

    int healthScore() const;
    QString healthTitle() const;
    QString scoreBasis() const;

Q_SIGNALS:
    // The sample, sustained load, storage pressure and so the score, title and basis.
    void sampleChanged();
    void evidenceCardsChanged();
    void trendsChanged();
    void remindersChanged();
    void preferencesChanged();
    void refreshIntervalChanged();
    void refreshReasonChanged();
    void isSamplingChanged();
    void storageLocationChanged();
    void trendClearFailedChanged();
    void trendPersistDegradedChanged();

private:
    struct Registration
    {
        SystemHealthSamplingConsumer consumer;
        // Cancelled when the consumer leaves, so that its activation starts nothing afterwards.
        CancellationToken cancellation;
    };

    QCoro::Task<> pass(CancellationToken cancellation);
    QCoro::Task<> runLoop(QString configurationID, quint64 generation, CancellationToken cancellation);
    QCoro::Task<> runReminderChange(bool enabled, SystemHealthReminderKind kind);
    QCoro::Task<> runClear(quint64 generation);
    void startAutomaticLoop(const QString &configurationID);
    void stopLoop();
    // The next wait: the base interval raised to the floors of what holds now.
    double interval(bool active, bool lowPower, bool scanning, bool screenLocked) const;
    double currentInterval() const;

    void setTrends(SystemHealthTrends trends);
    void setSampling(bool sampling);
    void setTrendClearFailed(bool failed);
    void setTrendPersistDegraded(bool degraded);

    std::shared_ptr<SystemHealthSampling> m_sampler;
    std::shared_ptr<SystemHealthTrendStore> m_trendStore;
    std::shared_ptr<SystemHealthReminderEngine> m_reminderEngine;
    std::shared_ptr<ApplicationActivation> m_activation;
    LowPowerModeSource m_lowPowerMode;
    SystemHealthLoopSleep m_loopSleep;
    std::function<SpaceAnalysisLink()> m_spaceAnalysisLink;
    std::function<bool()> m_isScanning;

    std::vector<Registration> m_registrations;
    std::optional<QString> m_appliedConfigurationID;
    bool m_automaticRefreshEnabled = false;
    double m_preferredBaseInterval = 5;
    // The running loop's cancellation; absent while no loop runs. The generation tells a loop that
    // ended by itself from its successor.
    std::optional<CancellationToken> m_loopCancellation;
    quint64 m_loopGeneration = 0;
    // Processor readings of the last 60 seconds, oldest first.
    QList<std::pair<QDateTime, double>> m_cpuWindow;
    quint64 m_trendMutationGeneration = 0;
    bool m_isClearingTrends = false;

    std::optional<SystemHealthSample> m_sample;
    SustainedLoadState m_sustainedLoad = SustainedLoadState::sampling;
    StoragePressureLevel m_storagePressure = StoragePressureLevel::unavailable;
    QList<HealthEvidenceCard> m_evidenceCards;
    SystemHealthTrends m_trends;
    QList<SystemHealthReminder> m_reminders;
    SystemHealthReminderPreferences m_preferences;
    double m_refreshInterval = 5;
    QString m_refreshReason;
    bool m_isSampling = false;
    QString m_storageLocation = QStringLiteral("—");
    bool m_trendClearFailed = false;
    bool m_trendPersistDegraded = false;
};
