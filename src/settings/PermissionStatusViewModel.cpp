#include "PermissionStatusViewModel.h"

#include <QPointer>

PermissionStatusViewModel::PermissionStatusViewModel(std::shared_ptr<PermissionStatusProbing> probe,
                                                     Clock clock, QObject *parent)
    : QObject(parent), m_probe(std::move(probe)), m_clock(std::move(clock))
{
}

void PermissionStatusViewModel::setCoverage(const PermissionCoverage &coverage)
{
    m_coverage = coverage;
    Q_EMIT coverageChanged();
}

QCoro::Task<> PermissionStatusViewModel::refresh()
{
    QPointer<PermissionStatusViewModel> self(this);
    // The probe is held by this frame so that a query in flight outlives a model that goes away.
    std::shared_ptr<PermissionStatusProbing> probe = m_probe;
    QCoro::Task<PermissionStatusSnapshot> query = probe->snapshot();
    const PermissionStatusSnapshot answer = co_await query;
    if (!self)
        co_return;
    self->publish(answer);
}

void PermissionStatusViewModel::startRefresh()
{
    // The query runs on by itself and publishes when it ends; the model may go away meanwhile.
    refresh();
}

void PermissionStatusViewModel::publish(const PermissionStatusSnapshot &snapshot)
{
    m_snapshot = snapshot;
    Q_EMIT snapshotChanged();
    m_lastQueriedAt = m_clock();
    Q_EMIT lastQueriedAtChanged();
}
