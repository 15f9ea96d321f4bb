#pragma once

#include "Clock.h"
#include "PermissionCoverage.h"
#include "PermissionStatusProbing.h"
#include "PermissionStatusSnapshot.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

#include <memory>
#include <optional>

// What the permission screens bind to: the status of both permissions from the last query and the
// coverage of the last space-analysis scan with its sentence. It only queries, never requests, and
// keeps nothing across launches. Only `refresh()` writes the snapshot and the query time; only the
// owner writes the coverage. Refreshes may overlap: each publishes its own answer, so the one that
// finishes last stands. One app-wide instance for the main window and one per settings page; confined
// to the UI thread.
class PermissionStatusViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fullDiskAccessStatus READ fullDiskAccessStatusWord NOTIFY snapshotChanged)
    Q_PROPERTY(QString notificationStatus READ notificationStatusWord NOTIFY snapshotChanged)
    Q_PROPERTY(QString coverageSummary READ coverageSummary NOTIFY coverageChanged)
    Q_PROPERTY(QDateTime lastQueriedAt READ lastQueriedAtValue NOTIFY lastQueriedAtChanged)

public:
    explicit PermissionStatusViewModel(std::shared_ptr<PermissionStatusProbing> probe,
                                       Clock clock = systemClock(), QObject *parent = nullptr);

    const PermissionStatusSnapshot &snapshot() const { return m_snapshot; }
    const PermissionCoverage &coverage() const { return m_coverage; }
    void setCoverage(const PermissionCoverage &coverage);
    // When the last query finished; nothing before the first.
    const std::optional<QDateTime> &lastQueriedAt() const { return m_lastQueriedAt; }

    // Queries the probe and publishes its answer and the time; the coverage is left as it is.
    QCoro::Task<> refresh();
    // Starts a refresh for a screen, which does not wait for it.
    Q_INVOKABLE void startRefresh();

    QString fullDiskAccessStatusWord() const { return storedForm(m_snapshot.fullDiskAccess); }
    QString notificationStatusWord() const { return storedForm(m_snapshot.notifications); }
    QString coverageSummary() const { return m_coverage.summary(); }
    QDateTime lastQueriedAtValue() const { return m_lastQueriedAt.value_or(QDateTime()); }

Q_SIGNALS:
    void snapshotChanged();
    void coverageChanged();
    void lastQueriedAtChanged();

private:
    void publish(const PermissionStatusSnapshot &snapshot);

    PermissionStatusSnapshot m_snapshot;
    PermissionCoverage m_coverage;
    std::optional<QDateTime> m_lastQueriedAt;
    std::shared_ptr<PermissionStatusProbing> m_probe;
    Clock m_clock;
};
