/*
 * Presents the shared health model to a page as ready texts, numbers and variant lists, worked out
 * from the model on each read. The model's signals are relayed as this object's own change
 * signals, which tell bindings to read again. Model, settings and shown state are also passed to
 * the registration, which decides when the page counts as a consumer and calls back to install the
 * space-analysis providers first. Without a model the getters give fallbacks such as 0, false or
 * an empty list.
 */
#include "DashboardPagePresenter.h"

#include "DashboardPageTexts.h"
#include "MenuBarPanelTexts.h"
#include "SystemHealthCadenceLine.h"
#include "SystemHealthEvidenceCardTexts.h"
#include "SystemHealthReminderPanelTexts.h"
#include "SystemHealthTrendChart.h"
#include "SystemHealthTrendSeries.h"

DashboardPagePresenter::DashboardPagePresenter(QObject *parent) : QObject(parent)
{
    // Set in the constructor so that it is in place before a setter can cause a registration.
    // Capturing `this` works because the registration is a member and cannot outlive the
    // presenter.
    m_registration.setPreparation([this](SystemHealthDashboardViewModel &model) { installProviders(model); });
}

DashboardPagePresenter::~DashboardPagePresenter() = default;

void DashboardPagePresenter::setViewModel(SystemHealthDashboardViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    // Removes only the old model's connections to this object; otherwise it would go on announcing
    // changes for a page that no longer reads it.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (m_viewModel) {
        using Model = SystemHealthDashboardViewModel;
        connect(m_viewModel, &Model::sampleChanged, this, &DashboardPagePresenter::sampleChanged);
        // The cadence texts are made from both the refresh reason and the interval, so either
        // change announces them.
        connect(m_viewModel, &Model::refreshReasonChanged, this, &DashboardPagePresenter::cadenceChanged);
        connect(m_viewModel, &Model::refreshIntervalChanged, this, &DashboardPagePresenter::cadenceChanged);
        connect(m_viewModel, &Model::isSamplingChanged, this, &DashboardPagePresenter::isSamplingChanged);
        connect(m_viewModel, &Model::evidenceCardsChanged, this,
                &DashboardPagePresenter::evidenceCardsChanged);
        connect(m_viewModel, &Model::trendsChanged, this, &DashboardPagePresenter::trendsChanged);
        connect(m_viewModel, &Model::remindersChanged, this, &DashboardPagePresenter::remindersChanged);
        // The count of enabled kinds comes from the preferences but is announced by the reminders'
        // signal, so a preference change has to raise it too.
        connect(m_viewModel, &Model::preferencesChanged, this, &DashboardPagePresenter::remindersChanged);
    }
    // Follows the connections, so signals the model emits while it is being activated already
    // reach the page.
    m_registration.setViewModel(viewModel);
    Q_EMIT viewModelChanged();
    // The derived values may differ under the new model although it has emitted nothing yet, so
    // all six signals are raised once by hand, also when the model becomes null.
    for (auto change :
         {&DashboardPagePresenter::sampleChanged, &DashboardPagePresenter::cadenceChanged,
          &DashboardPagePresenter::isSamplingChanged, &DashboardPagePresenter::evidenceCardsChanged,
          &DashboardPagePresenter::trendsChanged, &DashboardPagePresenter::remindersChanged})
        Q_EMIT(this->*change)();
}

void DashboardPagePresenter::setSettings(AppSettings *settings)
{
    if (m_settings == settings)
        return;
    m_settings = settings;
    // The settings matter only to the registration; no derived text here reads them, so
    // settingsChanged is the only signal needed.
    m_registration.setSettings(settings);
    Q_EMIT settingsChanged();
}

void DashboardPagePresenter::setSpaceAnalysisResults(SpaceAnalysisResultsViewModel *results)
{
    if (m_spaceAnalysisResults == results)
        return;
    m_spaceAnalysisResults = results;
    // Providers already installed hold the earlier results model, so a registered page replaces
    // them at once. A page that is not registered can wait, because the preparation installs them
    // before its next registration.
    if (m_registration.isRegistered() && m_viewModel)
        installProviders(*m_viewModel);
    Q_EMIT spaceAnalysisResultsChanged();
}

void DashboardPagePresenter::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    m_registration.setShown(shown);
    Q_EMIT shownChanged();
}

std::function<SpaceAnalysisLink()>
DashboardPagePresenter::linkProvider(QPointer<SpaceAnalysisResultsViewModel> results)
{
    return [results] { return results ? SpaceAnalysisLink::from(*results) : SpaceAnalysisLink::none(); };
}

std::function<bool()>
DashboardPagePresenter::scanningProvider(QPointer<SpaceAnalysisResultsViewModel> results)
{
    return
        [results] { return results && results->phase() == SpaceAnalysisResultsViewModel::Phase::scanning; };
}

// Both functions capture a weak pointer to the results model and nothing of the presenter, which
// is what lets them stay in the model. With no results model set they are installed all the same
// and answer `none` and false.
void DashboardPagePresenter::installProviders(SystemHealthDashboardViewModel &model) const
{
    // The providers outlive the page.
    model.setSpaceAnalysisLinkProvider(linkProvider(m_spaceAnalysisResults));
    model.setScanningProvider(scanningProvider(m_spaceAnalysisResults));
}

bool DashboardPagePresenter::hasSample() const
{
    return m_viewModel && m_viewModel->sample();
}

QString DashboardPagePresenter::statusLine() const
{
    std::optional<QDateTime> capturedAt;
    // Without a sample the time stays empty, which selects the waiting text in
    // DashboardPageTexts::statusLine().
    if (hasSample())
        capturedAt = m_viewModel->sample()->capturedAt;
    return DashboardPageTexts::statusLine(capturedAt);
}

int DashboardPagePresenter::healthScore() const
{
    return m_viewModel ? m_viewModel->healthScore() : 0;
}

QString DashboardPagePresenter::healthTitleLine() const
{
    // Without a model the title is empty and the line shrinks to its fixed opening words.
    return DashboardPageTexts::healthTitleLine(m_viewModel ? m_viewModel->healthTitle() : QString());
}

QString DashboardPagePresenter::scoreBasis() const
{
    return m_viewModel ? m_viewModel->scoreBasis() : QString();
}

QString DashboardPagePresenter::scoreAccessibleLabel() const
{
    return MenuBarPanelTexts::scoreAccessibleLabel(healthScore());
}

QString DashboardPagePresenter::scoreAccessibleValue() const
{
    // Returns early because an empty title and basis would still produce the fixed words and the
    // full stop between them, not an empty value.
    if (!m_viewModel)
        return {};
    return DashboardPageTexts::scoreAccessibleValue(m_viewModel->healthTitle(), m_viewModel->scoreBasis());
}

QString DashboardPagePresenter::cadenceLine() const
{
    if (!m_viewModel)
        return {};
    return SystemHealthCadenceLine::text(m_viewModel->refreshReason(), m_viewModel->refreshInterval());
}

QString DashboardPagePresenter::cadenceAccessibleValue() const
{
    if (!m_viewModel)
        return {};
    return SystemHealthCadenceLine::accessibleValue(m_viewModel->refreshReason(),
                                                    m_viewModel->refreshInterval());
}

bool DashboardPagePresenter::isSampling() const
{
    return m_viewModel && m_viewModel->isSampling();
}

QString DashboardPagePresenter::refreshAccessibleValue() const
{
    return DashboardPageTexts::refreshAccessibleValue(isSampling());
}

QVariantList DashboardPagePresenter::evidenceCards() const
{
    return m_viewModel ? SystemHealthEvidenceCardTexts::toVariantList(m_viewModel->evidenceCards())
                       : QVariantList();
}

int DashboardPagePresenter::evidenceCardCount() const
{
    return m_viewModel ? int(m_viewModel->evidenceCards().size()) : 0;
}

QVariantList DashboardPagePresenter::trendSections() const
{
    // A local copy that has to live through the loop, since the pairs below point into it. Empty
    // trends still give four sections, which keeps the list in step with the constant
    // trendSectionCount().
    const SystemHealthTrends trends = m_viewModel ? m_viewModel->trends() : SystemHealthTrends::empty();
    QVariantList sections;
    // Whether there are enough points is decided for each series by itself, so one section can be
    // ready while another still waits. Adding a series here means changing trendSectionCount() as
    // well.
    for (const auto &[series, points] :
         {std::pair{SystemHealthTrendSeries::cpu, &trends.cpu},
          std::pair{SystemHealthTrendSeries::memoryPressure, &trends.memoryPressure},
          std::pair{SystemHealthTrendSeries::network, &trends.network},
          std::pair{SystemHealthTrendSeries::disk, &trends.disk}})
        sections.append(
            QVariantMap{{u"series"_qs, storedForm(series)},
                        {u"points"_qs, SystemHealthTrendChart::toVariantList(*points)},
                        {u"hasEnoughPoints"_qs, points->size() >= SystemHealthTrendChart::pointsNeeded}});
    return sections;
}

QVariantList DashboardPagePresenter::reminders() const
{
    return m_viewModel ? SystemHealthReminderPanelTexts::toVariantList(m_viewModel->reminders())
                       : QVariantList();
}

int DashboardPagePresenter::enabledReminderKindCount() const
{
    return m_viewModel ? int(m_viewModel->preferences().enabledKinds().size()) : 0;
}

void DashboardPagePresenter::refresh()
{
    if (!m_viewModel || m_viewModel->isSampling())
        return;
    // The pass belongs to the model and runs on by itself if the page goes.
    QCoro::Task<> pass = m_viewModel->tick();
}

void DashboardPagePresenter::dismissReminder(int index)
{
    // The page's index may be out of date once the list has changed, so it is checked against the
    // current one. With 2 reminders, 0 and 1 are accepted while -1 and 2 do nothing.
    if (!m_viewModel || index < 0 || index >= m_viewModel->reminders().size())
        return;
    m_viewModel->dismissReminder(m_viewModel->reminders().at(index));
}
