/*
 * Translates the state of the health model and the notification delivery into values and sentences
 * that QML can bind to. Nothing is cached: each getter reads its source again, and the signals
 * only tell QML when to do so. Replacing either source goes through reconnect(), which rewires the
 * connections and announces the derived values anew. The getters that take no total or decision
 * fetch the current one and pass it to a static function that does the wording or the test.
 */
#include "SystemHealthReminderSettingsPresenter.h"

#include "DisplayNumber.h"
#include "SystemHealthDashboardViewModel.h"
#include "SystemHealthReminderEngine.h"
#include "SystemNotificationDelivery.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace {

QString reminderSettingsText(const char *text)
{
    return QCoreApplication::translate("SystemHealthReminderSettingsPresenter", text);
}

} // namespace

SystemHealthReminderSettingsPresenter::SystemHealthReminderSettingsPresenter(QObject *parent)
    : QObject(parent)
{
}

void SystemHealthReminderSettingsPresenter::setViewModel(SystemHealthDashboardViewModel *viewModel)
{
    // Setting the same model again must not rewire or emit, so a repeated QML assignment causes no
    // needless re-evaluation.
    if (m_viewModel == viewModel)
        return;
    // The member is stored first because reconnect() reads it to decide what to connect.
    m_viewModel = viewModel;
    reconnect();
    Q_EMIT viewModelChanged();
}

void SystemHealthReminderSettingsPresenter::setDelivery(SystemNotificationDelivery *delivery)
{
    if (m_delivery == delivery)
        return;
    m_delivery = delivery;
    reconnect();
    Q_EMIT deliveryChanged();
}

// Drops the connections of both sources and builds them again, whichever of the two was replaced.
// The old ones must go first: otherwise a former model would still trigger updates, and an
// unchanged source would be connected twice. The three signals at the end are needed because a new
// source, or none, can hold different values without emitting anything itself.
void SystemHealthReminderSettingsPresenter::reconnect()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
    if (m_viewModel) {
        // Preferences feed two properties: the enabled kinds and the notice, which needs at least
        // one of them. Switching off the last kind while notifications are denied therefore also
        // hides the notice.
        m_connections.append(
            connect(m_viewModel, &SystemHealthDashboardViewModel::preferencesChanged, this, [this] {
                Q_EMIT preferencesChanged();
                Q_EMIT noticeChanged();
            }));
        m_connections.append(connect(m_viewModel, &SystemHealthDashboardViewModel::trendsChanged, this,
                                     &SystemHealthReminderSettingsPresenter::trendsChanged));
        // The location appears in the storage sentence, whose notify signal is trendsChanged, so a
        // new location is announced through that signal too.
        m_connections.append(connect(m_viewModel, &SystemHealthDashboardViewModel::storageLocationChanged,
                                     this, &SystemHealthReminderSettingsPresenter::trendsChanged));
    }
    if (m_delivery)
        m_connections.append(connect(m_delivery, &SystemNotificationDelivery::lastDecisionChanged, this,
                                     &SystemHealthReminderSettingsPresenter::noticeChanged));
    Q_EMIT preferencesChanged();
    Q_EMIT noticeChanged();
    Q_EMIT trendsChanged();
}

QStringList SystemHealthReminderSettingsPresenter::enabledKinds() const
{
    QStringList kinds;
    if (m_viewModel) {
        for (SystemHealthReminderKind kind : m_viewModel->preferences().enabledKinds())
            kinds.append(storedForm(kind));
    }
    return kinds;
}

bool SystemHealthReminderSettingsPresenter::showsDeniedRestrictionNotice() const
{
    // If either source is missing or already destroyed, the guarded pointers read as null and no
    // notice is shown.
    return m_viewModel && m_delivery &&
           showsDeniedRestrictionNotice(m_delivery->lastDecision(), m_viewModel->preferences());
}

qint64 SystemHealthReminderSettingsPresenter::trendPointTotal() const
{
    // Without a model the total is 0, which makes the clear button's accessible value read
    // "当前没有采样点".
    return m_viewModel ? qint64(m_viewModel->trends().pointCount()) : 0;
}

QString SystemHealthReminderSettingsPresenter::storageSentence() const
{
    return storageSentence(m_viewModel ? m_viewModel->storageLocation() : QString(), trendPointTotal());
}

QVariantList SystemHealthReminderSettingsPresenter::kindRows()
{
    QVariantList rows;
    // Walking the stored-word table gives one row for each entry in table order. The property is
    // constant, so QML does not read the rows again and the titles keep the language they were
    // first read in.
    for (const StoredWord<SystemHealthReminderKind> &entry : StoredWords<SystemHealthReminderKind>::table) {
        const QString title = SystemHealthReminderKinds::title(entry.value);
        rows.append(QVariantMap{
            {QStringLiteral("kind"), storedForm(entry.value)},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), SystemHealthReminderKinds::detail(entry.value)},
            {QStringLiteral("accessibleName"), reminderSettingsText("开启%1").arg(title)},
            {QStringLiteral("accessibleHint"),
             reminderSettingsText("落点为%1；不会指向清缓存")
                 .arg(HealthToolTargets::title(SystemHealthReminderEngine::target(entry.value)))},
        });
    }
    return rows;
}

void SystemHealthReminderSettingsPresenter::clearTrends()
{
    // Emits nothing itself; the texts refresh once the model reports its trends as changed.
    if (m_viewModel)
        m_viewModel->clearTrends();
}

QString SystemHealthReminderSettingsPresenter::switchAccessibleValue(bool enabled)
{
    return enabled ? reminderSettingsText("已开启") : reminderSettingsText("已关闭");
}

bool SystemHealthReminderSettingsPresenter::showsDeniedRestrictionNotice(
    NotificationAuthorizationDecision decision, const SystemHealthReminderPreferences &preferences)
{
    return decision == NotificationAuthorizationDecision::denied && !preferences.enabledKinds().isEmpty();
}

QString SystemHealthReminderSettingsPresenter::trendSummary(qint64 total)
{
    return reminderSettingsText("%1 个采样点，不写入任何网络端点").arg(DisplayNumber::groupedInteger(total));
}

QString SystemHealthReminderSettingsPresenter::storageSentence(const QString &location, qint64 total)
{
    // Both values are filled in one call, so a location that contains "%2" stays intact instead of
    // receiving the point count.
    return reminderSettingsText(
               "趋势数据只保存在本机，不写入任何网络端点。当前存储位置：%1。当前采样点合计 %2 个。")
        .arg(location, DisplayNumber::groupedInteger(total));
}

QString SystemHealthReminderSettingsPresenter::storageAccessibleValue(qint64 total)
{
    return reminderSettingsText("只保存在本机，不写入任何网络端点；当前 %1 个采样点")
        .arg(DisplayNumber::groupedInteger(total));
}

QString SystemHealthReminderSettingsPresenter::clearAccessibleValue(qint64 total)
{
    // A negative total is treated like zero. A total of 12 gives "将清空 12 个采样点".
    if (total <= 0)
        return reminderSettingsText("当前没有采样点");
    return reminderSettingsText("将清空 %1 个采样点").arg(DisplayNumber::groupedInteger(total));
}
