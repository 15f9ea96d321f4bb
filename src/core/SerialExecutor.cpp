/*
 * Limits a thread pool to one thread, so that queued jobs run in turn.
 */
#include "SerialExecutor.h"

SerialExecutor::SerialExecutor(const QString &name)
{
    m_pool.setMaxThreadCount(1);
    // A negative expiry keeps the idle thread alive between jobs.
    m_pool.setExpiryTimeout(-1);
    if (!name.isEmpty())
        m_pool.setObjectName(name);
}

SerialExecutor::~SerialExecutor()
{
    m_pool.waitForDone();
}

void SerialExecutor::waitForIdle()
{
    m_pool.waitForDone();
}
