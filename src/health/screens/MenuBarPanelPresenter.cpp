/*
 * Presents the health model to the menu bar panel, with each getter working out its value on
 * demand from the current sample, trends or settings, largely through MenuBarPanelTexts. Three
 * model signals and two settings signals all lead to the one presentationChanged signal. Model,
 * settings and shown state are also handed on to m_registration. The getters can be called before
 * a model or settings are set and then use an empty sample, 0, false or a similar fallback.
 */
#include "MenuBarPanelPresenter.h"

#include "MenuBarPanelTexts.h"
#include "SustainedLoadState.h"

namespace {

// Keeps the order of the points and takes only their values; an empty series gives an empty list.
QVariantList menuPanelTrendValues(const QList<SystemHealthTrendPoint> &points)
{
    QVariantList values;
    values.reserve(points.size());
    for (const SystemHealthTrendPoint &point : points)
        values.append(point.value);
    return values;
}

// sample() returns a reference, so the case without a model needs an empty optional that outlives
// the call; a local one would leave the reference dangling.
const std::optional<SystemHealthSample> menuPanelNoSample;

} // namespace

MenuBarPanelPresenter::MenuBarPanelPresenter(QObject *parent) : QObject(parent) {}

MenuBarPanelPresenter::~MenuBarPanelPresenter() = default;

void MenuBarPanelPresenter::setViewModel(SystemHealthDashboardViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // Without this the former model would go on raising presentationChanged, and setting it again
    // later would connect it twice.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (m_viewModel) {
        // The refresh interval is included because monitorStatusTitle() reads it from the model.
        for (auto change : {&SystemHealthDashboardViewModel::sampleChanged,
                            &SystemHealthDashboardViewModel::trendsChanged,
                            &SystemHealthDashboardViewModel::refreshIntervalChanged})
            connect(m_viewModel, change, this, &MenuBarPanelPresenter::presentationChanged);
    }
    // Done after connecting, so that a signal the model emits in response is already relayed.
    m_registration.setViewModel(viewModel);
    Q_EMIT viewModelChanged();
    Q_EMIT presentationChanged();
}

void MenuBarPanelPresenter::setSettings(AppSettings *settings)
{
    if (m_settings == settings)
        return;
    // Drops only connections whose receiver is this presenter; the settings object may have other
    // listeners, and theirs stay.
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (m_settings) {
        // These are the two settings that autoRefresh() and monitorStatusTitle() read.
        for (auto change : {&AppSettings::autoRefreshDashboardChanged, &AppSettings::dashboardRefreshPreferenceChanged})
            connect(m_settings, change, this, &MenuBarPanelPresenter::presentationChanged);
    }
    m_registration.setSettings(settings);
    Q_EMIT settingsChanged();
    Q_EMIT presentationChanged();
}

void MenuBarPanelPresenter::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // No getter for the panel's content depends on the shown state, so presentationChanged is not
    // raised here; what the model then does is announced by its own signals.
    m_registration.setShown(shown);
    Q_EMIT shownChanged();
}

const std::optional<SystemHealthSample> &MenuBarPanelPresenter::sample() const
{
    return m_viewModel ? m_viewModel->sample() : menuPanelNoSample;
}

int MenuBarPanelPresenter::healthScore() const
{
    // headline() and scoreAccessibleLabel() start from this same number, so the figure and its
    // wording agree, also for the 0 used without a model.
    return m_viewModel ? m_viewModel->healthScore() : 0;
}

QString MenuBarPanelPresenter::headline() const
{
    return MenuBarPanelTexts::headline(healthScore());
}

QString MenuBarPanelPresenter::scoreAccessibleLabel() const
{
    return MenuBarPanelTexts::scoreAccessibleLabel(healthScore());
}

QString MenuBarPanelPresenter::scoreBasis() const
{
    return m_viewModel ? m_viewModel->scoreBasis() : QString();
}

QString MenuBarPanelPresenter::sustainedLoadTitle() const
{
    // A missing model is presented as still sampling, whereas sustainedLoadIsHigh() answers false
    // for it.
    return SustainedLoadStates::title(m_viewModel ? m_viewModel->sustainedLoad() : SustainedLoadState::sampling);
}

bool MenuBarPanelPresenter::sustainedLoadIsHigh() const
{
    // Only `sustained` counts as high; the other states give false.
    return m_viewModel && m_viewModel->sustainedLoad() == SustainedLoadState::sustained;
}

QString MenuBarPanelPresenter::processorLoadText() const
{
    return MenuBarPanelTexts::processorLoadText(sample());
}

QVariantList MenuBarPanelPresenter::processorTrend() const
{
    // Passes on the series at whatever length it has; unlike the dashboard's sections, it carries
    // no flag for too few points.
    return m_viewModel ? menuPanelTrendValues(m_viewModel->trends().cpu) : QVariantList();
}

QVariantList MenuBarPanelPresenter::networkTrend() const
{
    return m_viewModel ? menuPanelTrendValues(m_viewModel->trends().network) : QVariantList();
}

QVariantMap MenuBarPanelPresenter::diskCard() const
{
    // The pressure level is read from the model and not from the sample, so it is passed
    // separately and needs its own fallback when there is no model.
    return MenuBarPanelTexts::diskCard(sample(), m_viewModel ? m_viewModel->storagePressure()
                                                             : StoragePressureLevel::unavailable)
        .toVariantMap();
}

QVariantMap MenuBarPanelPresenter::memoryCard() const
{
    return MenuBarPanelTexts::memoryCard(sample()).toVariantMap();
}

QVariantMap MenuBarPanelPresenter::batteryCard() const
{
    return MenuBarPanelTexts::batteryCard(sample()).toVariantMap();
}

bool MenuBarPanelPresenter::networkConnected() const
{
    // The network getters pass the optional sample on unchecked, so the wording for a missing
    // sample is decided in MenuBarPanelTexts and not here.
    return MenuBarPanelTexts::isNetworkConnected(sample());
}

QString MenuBarPanelPresenter::networkTitle() const
{
    return MenuBarPanelTexts::networkTitle(sample());
}

QString MenuBarPanelPresenter::networkStatus() const
{
    return MenuBarPanelTexts::networkStatus(sample());
}

QString MenuBarPanelPresenter::networkSymbol() const
{
    return MenuBarPanelTexts::networkSymbol(sample());
}

QString MenuBarPanelPresenter::uploadText() const
{
    return MenuBarPanelTexts::uploadText(sample());
}

QString MenuBarPanelPresenter::downloadText() const
{
    return MenuBarPanelTexts::downloadText(sample());
}

QString MenuBarPanelPresenter::networkInterfaceLine() const
{
    return MenuBarPanelTexts::networkInterfaceLine(sample());
}

QString MenuBarPanelPresenter::externalDriveDetail() const
{
    return MenuBarPanelTexts::externalDriveDetail(sample());
}

QString MenuBarPanelPresenter::suggestionTitle() const
{
    // Title and text are worked out separately from the current sample, so they belong together
    // only when both are read again after a change.
    return MenuBarPanelTexts::suggestionTitle(sample());
}

QString MenuBarPanelPresenter::suggestionText() const
{
    return MenuBarPanelTexts::suggestionText(sample());
}

bool MenuBarPanelPresenter::autoRefresh() const
{
    return m_settings && m_settings->autoRefreshDashboard();
}

QString MenuBarPanelPresenter::monitorStatusTitle() const
{
    // Without settings the title is the one for automatic refresh switched off, matching
    // autoRefresh(), which is false in that case.
    if (!m_settings)
        return MenuBarPanelTexts::monitorStatusTitle(false, DashboardRefreshPreference::automatic, 0);
    // The interval is the model's current one and is not derived here from the preference; with
    // settings but no model it is 0.
    return MenuBarPanelTexts::monitorStatusTitle(m_settings->autoRefreshDashboard(),
                                                 m_settings->dashboardRefreshPreference(),
                                                 m_viewModel ? m_viewModel->refreshInterval() : 0);
}
