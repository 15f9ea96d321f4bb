#pragma once

#include "AppSettings.h"
#include "HealthSamplingRegistration.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SystemHealthDashboardViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The health dashboard page's reading of the shared health model and its sampling registration.
// Each page makes its own presenter, and with it one consumer identity for as long as the page
// stands. While `shown` the page is one consumer of the model; it registers again whenever the
// refresh settings change while shown and deregisters when hidden or gone. Before each registration
// it installs the model's two space-analysis providers over the results model, held weakly, which
// stay installed after the page goes. The refresh command asks the model for one extra pass.
//
// Created by the page; UI thread only. Never writes the model's state directly.
class DashboardPagePresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        SystemHealthDashboardViewModel *viewModel READ viewModel WRITE setViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(AppSettings *settings READ settings WRITE setSettings NOTIFY settingsChanged)
    Q_PROPERTY(SpaceAnalysisResultsViewModel *spaceAnalysisResults READ spaceAnalysisResults WRITE
                   setSpaceAnalysisResults NOTIFY spaceAnalysisResultsChanged)
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)

    Q_PROPERTY(bool hasSample READ hasSample NOTIFY sampleChanged)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY sampleChanged)
    Q_PROPERTY(int healthScore READ healthScore NOTIFY sampleChanged)
    Q_PROPERTY(QString healthTitleLine READ healthTitleLine NOTIFY sampleChanged)
    Q_PROPERTY(QString scoreBasis READ scoreBasis NOTIFY sampleChanged)
    Q_PROPERTY(QString scoreAccessibleLabel READ scoreAccessibleLabel NOTIFY sampleChanged)
    Q_PROPERTY(QString scoreAccessibleValue READ scoreAccessibleValue NOTIFY sampleChanged)
    Q_PROPERTY(QString cadenceLine READ cadenceLine NOTIFY cadenceChanged)
    Q_PROPERTY(QString cadenceAccessibleValue READ cadenceAccessibleValue NOTIFY cadenceChanged)
    Q_PROPERTY(bool isSampling READ isSampling NOTIFY isSamplingChanged)
    Q_PROPERTY(QString refreshAccessibleValue READ refreshAccessibleValue NOTIFY isSamplingChanged)
    // One map per evidence card, in the model's order (SystemHealthEvidenceCardTexts::toVariantMap).
    Q_PROPERTY(QVariantList evidenceCards READ evidenceCards NOTIFY evidenceCardsChanged)
    Q_PROPERTY(int evidenceCardCount READ evidenceCardCount NOTIFY evidenceCardsChanged)
    // Always the four series in the order cpu, memoryPressure, network, disk: {series, points,
    // hasEnoughPoints}, the points oldest first as SystemHealthTrendChart::toVariantList gives them.
    Q_PROPERTY(QVariantList trendSections READ trendSections NOTIFY trendsChanged)
    Q_PROPERTY(int trendSectionCount READ trendSectionCount CONSTANT)
    // The reminders raised in this run in the model's order (SystemHealthReminderPanelTexts).
    Q_PROPERTY(QVariantList reminders READ reminders NOTIFY remindersChanged)
    Q_PROPERTY(int enabledReminderKindCount READ enabledReminderKindCount NOTIFY remindersChanged)

public:
    explicit DashboardPagePresenter(QObject *parent = nullptr);
    ~DashboardPagePresenter() override;

    SystemHealthDashboardViewModel *viewModel() const { return m_viewModel; }
    void setViewModel(SystemHealthDashboardViewModel *viewModel);
    AppSettings *settings() const { return m_settings; }
    void setSettings(AppSettings *settings);
    SpaceAnalysisResultsViewModel *spaceAnalysisResults() const { return m_spaceAnalysisResults; }
    void setSpaceAnalysisResults(SpaceAnalysisResultsViewModel *results);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    // The identity under which this page registers.
    SystemHealthSamplingConsumer consumer() const { return m_registration.consumer(); }

    bool hasSample() const;
    QString statusLine() const;
    int healthScore() const;
    QString healthTitleLine() const;
    QString scoreBasis() const;
    QString scoreAccessibleLabel() const;
    QString scoreAccessibleValue() const;
    QString cadenceLine() const;
    QString cadenceAccessibleValue() const;
    bool isSampling() const;
    QString refreshAccessibleValue() const;
    QVariantList evidenceCards() const;
    int evidenceCardCount() const;
    QVariantList trendSections() const;
    int trendSectionCount() const { return 4; }
    QVariantList reminders() const;
    int enabledReminderKindCount() const;

    // One extra sampling pass of the model, independent of the page: it registers nothing, leaves
    // the automatic loop alone and runs on after the page goes. Nothing while a pass runs.
    Q_INVOKABLE void refresh();
    // Removes every reminder of the kind of the reminder at `index` of `reminders`.
    Q_INVOKABLE void dismissReminder(int index);

    // What the page installs in the health model: the link of the results model's current outcome and
    // whether it is scanning; `none` and false once the results model is gone, which they never keep.
    static std::function<SpaceAnalysisLink()> linkProvider(QPointer<SpaceAnalysisResultsViewModel> results);
    static std::function<bool()> scanningProvider(QPointer<SpaceAnalysisResultsViewModel> results);

Q_SIGNALS:
    void viewModelChanged();
    void settingsChanged();
    void spaceAnalysisResultsChanged();
    void shownChanged();
    void sampleChanged();
    void cadenceChanged();
    void isSamplingChanged();
    void evidenceCardsChanged();
    void trendsChanged();
    void remindersChanged();

private:
    void installProviders(SystemHealthDashboardViewModel &model) const;

    QPointer<SystemHealthDashboardViewModel> m_viewModel;
    QPointer<AppSettings> m_settings;
    QPointer<SpaceAnalysisResultsViewModel> m_spaceAnalysisResults;
    bool m_shown = false;
    HealthSamplingRegistration m_registration{SystemHealthSamplingConsumer::dashboard()};
};
