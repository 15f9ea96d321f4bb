/*
 * Drives sampling from screen registration to published values. Activation loads the preferences,
 * runs one pass and then starts a loop that waits and passes in turn until its token is cancelled.
 * Since any co_await lets other UI-thread work run, or even the model be destroyed, each coroutine
 * holds a QPointer to the model and checks it, along with tokens or generation counters, before
 * touching members again. Clearing the trends runs beside this and uses its own generation to
 * overrule a pass under way.
 */
#include "SystemHealthDashboardViewModel.h"

#include "AdaptiveRefreshPolicy.h"
#include "SystemHealthEvidenceCards.h"
#include "SystemHealthScore.h"

#include <QCoroFuture>
#include <QPointer>

#include <algorithm>

namespace {

// The floors of the pace, in seconds.
constexpr double healthModelBackgroundFloor = 30;
constexpr double healthModelScanFloor = 60;
constexpr double healthModelLockedFloor = 120;
// A time span, not a count of readings, so a slower pace leaves fewer readings in the window.
constexpr qint64 healthModelCpuWindowSeconds = 60;

} // namespace

// Both providers start as callable defaults because a pass calls them unchecked, and calling an
// empty std::function throws. The first reason is worded for an active application with nothing
// else holding, until a pass replaces it.
SystemHealthDashboardViewModel::SystemHealthDashboardViewModel(
    std::shared_ptr<SystemHealthSampling> sampler, std::shared_ptr<SystemHealthTrendStore> trendStore,
    std::shared_ptr<SystemHealthReminderEngine> reminderEngine,
    std::shared_ptr<ApplicationActivation> activation, LowPowerModeSource lowPowerMode,
    SystemHealthLoopSleep loopSleep, QObject *parent)
    : QObject(parent), m_sampler(std::move(sampler)), m_trendStore(std::move(trendStore)),
      m_reminderEngine(std::move(reminderEngine)), m_activation(std::move(activation)),
      m_lowPowerMode(std::move(lowPowerMode)), m_loopSleep(std::move(loopSleep)),
      m_spaceAnalysisLink([] { return SpaceAnalysisLink::none(); }), m_isScanning([] { return false; }),
      m_refreshReason(AdaptiveRefreshPolicy::reason({.appActive = true}))
{
}

// Coroutines may still be suspended here. Cancelling their tokens tells them to stop, and their
// QPointer turns null, so they return without using the destroyed model.
SystemHealthDashboardViewModel::~SystemHealthDashboardViewModel()
{
    stopLoop();
    for (Registration &registration : m_registrations)
        registration.cancellation.cancel();
}

void SystemHealthDashboardViewModel::setSpaceAnalysisLinkProvider(std::function<SpaceAnalysisLink()> provider)
{
    // The function must not be empty, because a pass calls it without checking.
    m_spaceAnalysisLink = std::move(provider);
}

void SystemHealthDashboardViewModel::setScanningProvider(std::function<bool()> provider)
{
    m_isScanning = std::move(provider);
}

QCoro::Task<> SystemHealthDashboardViewModel::activate(SystemHealthSamplingConsumer consumer,
                                                       QString configurationID, bool automaticRefreshEnabled,
                                                       double preferredBaseInterval)
{
    QPointer<SystemHealthDashboardViewModel> self(this);
    auto registered =
        std::find_if(m_registrations.begin(), m_registrations.end(),
                     [&](const Registration &registration) { return registration.consumer == consumer; });
    // A consumer is registered once; activating it again reuses its entry and token.
    if (registered == m_registrations.end()) {
        m_registrations.push_back({consumer, CancellationToken()});
        registered = std::prev(m_registrations.end());
    }
    // Copied out because other calls may add or erase registrations during the awaits below, which
    // would leave the iterator invalid.
    const CancellationToken registration = registered->cancellation;
    // A second screen bringing the same configuration only joins the list: no extra sample, and
    // the running loop serves both.
    if (m_appliedConfigurationID == configurationID)
        co_return;
    stopLoop();
    // Set before the first co_await, so that a second activation with this configuration returns
    // above and one with another can be noticed below.
    m_appliedConfigurationID = configurationID;
    m_automaticRefreshEnabled = automaticRefreshEnabled;
    m_preferredBaseInterval = preferredBaseInterval;
    co_await loadPreferences();
    if (!self)
        co_return;
    // Each call is made before its co_await, so no temporary of the call spans the suspension
    // (GCC 12 can destroy such a temporary twice).
    QCoro::Task<> firstPass = pass(registration);
    co_await firstPass;
    // Everything is checked again since the consumer may have left or another configuration may
    // have replaced this one during the pass.
    if (!self || registration.isCancelled() || m_registrations.empty() ||
        m_appliedConfigurationID != configurationID || !automaticRefreshEnabled)
        co_return;
    startAutomaticLoop(configurationID);
}

void SystemHealthDashboardViewModel::deactivate(const SystemHealthSamplingConsumer &consumer)
{
    const auto registered =
        std::find_if(m_registrations.begin(), m_registrations.end(),
                     [&](const Registration &registration) { return registration.consumer == consumer; });
    if (registered == m_registrations.end())
        return;
    // Cancelled before the erase, which destroys this entry; an activation still suspended finds
    // its own copy cancelled.
    registered->cancellation.cancel();
    m_registrations.erase(registered);
    if (!m_registrations.empty())
        return;
    stopLoop();
    // Forgotten so that the next activation counts as new, even with the same identifier, and
    // samples again.
    m_appliedConfigurationID.reset();
    m_automaticRefreshEnabled = false;
}

QList<SystemHealthSamplingConsumer> SystemHealthDashboardViewModel::consumers() const
{
    QList<SystemHealthSamplingConsumer> consumers;
    for (const Registration &registration : m_registrations)
        consumers.append(registration.consumer);
    return consumers;
}

void SystemHealthDashboardViewModel::startAutomaticLoop(const QString &configurationID)
{
    // Keeps at most one current loop: a token present means that one is already in force.
    if (m_loopCancellation || !m_automaticRefreshEnabled || m_registrations.empty())
        return;
    m_loopCancellation = CancellationToken();
    // The loop takes its arguments by value, since it goes on after this call returns and
    // references could dangle.
    runLoop(configurationID, ++m_loopGeneration, *m_loopCancellation);
}

void SystemHealthDashboardViewModel::stopLoop()
{
    if (!m_loopCancellation)
        return;
    // Cancel first: after the reset there is no member left through which to reach the loop.
    m_loopCancellation->cancel();
    m_loopCancellation.reset();
}

QCoro::Task<> SystemHealthDashboardViewModel::runLoop(QString configurationID, quint64 generation,
                                                      CancellationToken cancellation)
{
    QPointer<SystemHealthDashboardViewModel> self(this);
    // A local copy keeps the sleep function alive while the loop is suspended in it, even if the
    // model goes away.
    const SystemHealthLoopSleep sleep = m_loopSleep;
    // The wait comes before the pass: activation has just sampled.
    while (!cancellation.isCancelled()) {
        QCoro::Task<> wait = sleep(currentInterval(), cancellation);
        co_await wait;
        if (!self || cancellation.isCancelled() || !m_automaticRefreshEnabled || m_registrations.empty() ||
            m_appliedConfigurationID != configurationID)
            break;
        QCoro::Task<> loopPass = pass(cancellation);
        co_await loopPass;
        if (!self)
            break;
    }
    // A stopped loop may wake after its successor has started. If loop 1 wakes when the generation
    // is 2, it must leave the token alone, as it belongs to loop 2.
    if (self && m_loopGeneration == generation)
        m_loopCancellation.reset();
}

QCoro::Task<> SystemHealthDashboardViewModel::tick()
{
    // A fresh token that nobody else holds, so this pass is not tied to any registration or loop.
    return pass(CancellationToken());
}

QCoro::Task<> SystemHealthDashboardViewModel::pass(CancellationToken cancellation)
{
    // No suspension lies between this check and setSampling(true), so two passes on the UI thread
    // cannot both get through.
    if (m_isSampling || m_isClearingTrends)
        co_return;
    QPointer<SystemHealthDashboardViewModel> self(this);
    // Shared ownership held locally keeps these three objects alive across the awaits, even if the
    // model is destroyed.
    const std::shared_ptr<SystemHealthSampling> sampler = m_sampler;
    const std::shared_ptr<SystemHealthTrendStore> trendStore = m_trendStore;
    const std::shared_ptr<SystemHealthReminderEngine> reminderEngine = m_reminderEngine;
    setSampling(true);
    // Taken before sampling; a different value later means that a clear was requested meanwhile.
    const quint64 trendGeneration = m_trendMutationGeneration;
    // The conditions are read once, so that the interval and its reason describe the same moment;
    // the screen lock comes from the sample.
    const bool active = m_activation->isActive();
    const bool lowPower = m_lowPowerMode();
    const bool scanning = m_isScanning();

    const SystemHealthSample sample = co_await sampler->sample();
    if (!self)
        co_return;
    // The only cancellation check in a pass: the sample is dropped and the flag lowered, or later
    // passes would be refused. Beyond this point the pass records and publishes even if its
    // consumer leaves.
    if (cancellation.isCancelled()) {
        setSampling(false);
        co_return;
    }

    // The pass works on its own copies and publishes everything it found at its end, in one turn of
    // the event loop together with its end, so a screen draws the pass in one frame, not once for
    // each value as it arrives.
    QList<std::pair<QDateTime, double>> cpuWindow = m_cpuWindow;
    cpuWindow.append({sample.capturedAt, sample.cpuLoad});
    const QDateTime windowStart = sample.capturedAt.addSecs(-healthModelCpuWindowSeconds);
    // A reading exactly 60 seconds old stays. With a sample at 12:01:00, one from 12:00:00 is kept
    // and one from 11:59:59 goes; at exact 5-second steps the window holds up to 13.
    cpuWindow.removeIf([&](const auto &reading) { return reading.first < windowStart; });
    QList<double> loads;
    loads.reserve(cpuWindow.size());
    for (const auto &reading : std::as_const(cpuWindow))
        loads.append(reading.second);
    const SustainedLoadState sustainedLoad = SystemHealthScore::sustainedLoad(loads);
    const StoragePressureLevel storagePressure = SystemHealthScore::storagePressure(sample);

    std::optional<SystemHealthTrends> recorded;
    // Three states: absent means no completed recording to report on, which leaves the published
    // flag as it was.
    std::optional<bool> persistDegraded;
    // If a clear came during sampling, this sample stays out of the trends but still feeds the
    // reminders and the cards.
    if (m_trendMutationGeneration == trendGeneration && !m_isClearingTrends) {
        co_await trendStore->record(sample);
        if (!self)
            co_return;
        if (m_trendMutationGeneration != trendGeneration || m_isClearingTrends) {
            // A clear came while this sample was being recorded: write the empty document again so
            // that the clear wins.
            const auto cleared = co_await trendStore->clear();
            if (!self)
                co_return;
            if (!cleared)
                setTrendClearFailed(true);
        } else {
            SystemHealthTrends current = co_await trendStore->current();
            if (!self)
                co_return;
            const auto persistFailure = co_await trendStore->currentPersistFailure();
            if (!self)
                co_return;
            persistDegraded = persistFailure.has_value();
            recorded = std::move(current);
        }
    }

    const QList<SystemHealthReminder> raised = co_await reminderEngine->ingest(sample);
    if (!self)
        co_return;

    // Both values are published only on change, so a steady pace emits no signals.
    const double next = interval(active, lowPower, scanning, sample.screenLocked);
    if (next != m_refreshInterval) {
        m_refreshInterval = next;
        Q_EMIT refreshIntervalChanged();
    }
    const QString reason = AdaptiveRefreshPolicy::reason({active, sample.screenLocked, lowPower, scanning});
    if (reason != m_refreshReason) {
        m_refreshReason = reason;
        Q_EMIT refreshReasonChanged();
    }
    // All the values behind the score are stored before sampleChanged, because the score, title
    // and basis are computed from them when read.
    m_sample = sample;
    m_cpuWindow = std::move(cpuWindow);
    m_sustainedLoad = sustainedLoad;
    m_storagePressure = storagePressure;
    Q_EMIT sampleChanged();
    if (persistDegraded)
        setTrendPersistDegraded(*persistDegraded);
    // A clear that started after the recording wins over it.
    if (recorded && m_trendMutationGeneration == trendGeneration && !m_isClearingTrends)
        setTrends(std::move(*recorded));
    if (!raised.isEmpty()) {
        m_reminders.append(raised);
        Q_EMIT remindersChanged();
    }
    // Built after the members above are updated, so the cards match the score. The space-analysis
    // provider is called here, so its digest is the latest.
    m_evidenceCards = {SystemHealthEvidenceCards::memory(sample),
                       SystemHealthEvidenceCards::processor(sample, m_sustainedLoad, m_cpuWindow.size()),
                       SystemHealthEvidenceCards::storage(sample, m_storagePressure, m_spaceAnalysisLink()),
                       SystemHealthEvidenceCards::battery(sample)};
    Q_EMIT evidenceCardsChanged();
    // Lowered last, so a listener that sees sampling end finds every value of the pass in place.
    setSampling(false);
}

double SystemHealthDashboardViewModel::interval(bool active, bool lowPower, bool scanning,
                                                bool screenLocked) const
{
    // Floors only lengthen the wait, and the highest one that holds wins. From a base of 5, the
    // background gives 30, a scan as well 60, a locked screen as well 120; a base of 90 stays 90
    // during a scan.
    double seconds = m_preferredBaseInterval;
    if (!active || lowPower)
        seconds = std::max(seconds, healthModelBackgroundFloor);
    if (scanning)
        seconds = std::max(seconds, healthModelScanFloor);
    if (screenLocked)
        seconds = std::max(seconds, healthModelLockedFloor);
    return seconds;
}

double SystemHealthDashboardViewModel::currentInterval() const
{
    // Asks the sources afresh before each wait, except for the lock state, which comes from the
    // last published sample and counts as unlocked before the first.
    return interval(m_activation->isActive(), m_lowPowerMode(), m_isScanning(),
                    m_sample && m_sample->screenLocked);
}

QCoro::Task<> SystemHealthDashboardViewModel::loadPreferences()
{
    QPointer<SystemHealthDashboardViewModel> self(this);
    const std::shared_ptr<SystemHealthTrendStore> trendStore = m_trendStore;
    const std::shared_ptr<SystemHealthReminderEngine> reminderEngine = m_reminderEngine;
    const SystemHealthReminderPreferences preferences = co_await reminderEngine->currentPreferences();
    if (!self)
        co_return;
    if (preferences != m_preferences) {
        m_preferences = preferences;
        Q_EMIT preferencesChanged();
    }
    const QString location = trendStore->storageLocation();
    if (location != m_storageLocation) {
        m_storageLocation = location;
        Q_EMIT storageLocationChanged();
    }
    SystemHealthTrends trends = co_await trendStore->current();
    // While a clear is pending, the store's answer could bring back the trends already emptied on
    // screen, so it is dropped.
    if (self && !m_isClearingTrends)
        setTrends(std::move(trends));
}

void SystemHealthDashboardViewModel::setReminderEnabled(bool enabled, SystemHealthReminderKind kind)
{
    runReminderChange(enabled, kind);
}

QCoro::Task<> SystemHealthDashboardViewModel::runReminderChange(bool enabled, SystemHealthReminderKind kind)
{
    QPointer<SystemHealthDashboardViewModel> self(this);
    const std::shared_ptr<SystemHealthReminderEngine> reminderEngine = m_reminderEngine;
    co_await reminderEngine->setEnabled(enabled, kind);
    // Read back from the engine rather than assumed, so the screen shows what the engine holds
    // after the change.
    const SystemHealthReminderPreferences preferences = co_await reminderEngine->currentPreferences();
    if (!self || preferences == m_preferences)
        co_return;
    m_preferences = preferences;
    Q_EMIT preferencesChanged();
}

void SystemHealthDashboardViewModel::dismissReminder(const SystemHealthReminder &reminder)
{
    // removeIf returns the number removed, so dismissing a reminder already gone emits nothing.
    if (m_reminders.removeIf(
            [&](const SystemHealthReminder &raised) { return raised.identity() == reminder.identity(); }) > 0)
        Q_EMIT remindersChanged();
}

void SystemHealthDashboardViewModel::clearTrends()
{
    // The new generation makes a pass under way discard its recorded trends, and the flag below
    // keeps new passes from starting. Both are set before runClear() can suspend.
    const quint64 generation = ++m_trendMutationGeneration;
    m_isClearingTrends = true;
    setTrendClearFailed(false);
    setTrends(SystemHealthTrends::empty());
    runClear(generation);
}

QCoro::Task<> SystemHealthDashboardViewModel::runClear(quint64 generation)
{
    QPointer<SystemHealthDashboardViewModel> self(this);
    const std::shared_ptr<SystemHealthTrendStore> trendStore = m_trendStore;
    const auto cleared = co_await trendStore->clear();
    // A newer clear has taken over and will lower the flag itself. If clear 3 resumes when the
    // generation is 4, it changes nothing and clear 4 publishes the outcome.
    if (!self || m_trendMutationGeneration != generation)
        co_return;
    if (cleared) {
        setTrends(SystemHealthTrends::empty());
        setTrendPersistDegraded(false);
        m_isClearingTrends = false;
        co_return;
    }
    // The trends were emptied before the write, so after a failure the screen is given back what
    // the store still holds.
    SystemHealthTrends held = co_await trendStore->current();
    if (!self || m_trendMutationGeneration != generation)
        co_return;
    setTrends(std::move(held));
    setTrendClearFailed(true);
    m_isClearingTrends = false;
}

int SystemHealthDashboardViewModel::healthScore() const
{
    // Computed at each call rather than stored; before the first pass the sample is absent and the
    // other two have their initial values.
    return SystemHealthScore::score(m_sample, m_sustainedLoad, m_storagePressure);
}

QString SystemHealthDashboardViewModel::healthTitle() const
{
    return SystemHealthScore::title(healthScore());
}

QString SystemHealthDashboardViewModel::scoreBasis() const
{
    return SystemHealthScore::basis(m_sample, m_sustainedLoad, m_storagePressure);
}

void SystemHealthDashboardViewModel::setTrends(SystemHealthTrends trends)
{
    // This setter and the three after it ignore an equal value, so callers may set freely without
    // causing needless redraws.
    if (trends == m_trends)
        return;
    m_trends = std::move(trends);
    Q_EMIT trendsChanged();
}

void SystemHealthDashboardViewModel::setSampling(bool sampling)
{
    if (sampling == m_isSampling)
        return;
    m_isSampling = sampling;
    Q_EMIT isSamplingChanged();
}

void SystemHealthDashboardViewModel::setTrendClearFailed(bool failed)
{
    if (failed == m_trendClearFailed)
        return;
    m_trendClearFailed = failed;
    Q_EMIT trendClearFailedChanged();
}

void SystemHealthDashboardViewModel::setTrendPersistDegraded(bool degraded)
{
    if (degraded == m_trendPersistDegraded)
        return;
    m_trendPersistDegraded = degraded;
    Q_EMIT trendPersistDegradedChanged();
}
