#pragma once

#include "SystemSettingsOpening.h"

#include <QStringList>

// Records the addresses it is asked to open and answers as the test sets. Confined to one thread.
class InjectedSystemSettingsOpener final : public SystemSettingsOpening
{
public:
    explicit InjectedSystemSettingsOpener(bool opens = true) : m_opens(opens) {}

    bool open(const QString &address) override
    {
        m_openedAddresses.append(address);
        return m_opens;
    }

    const QStringList &openedAddresses() const { return m_openedAddresses; }
    void setOpens(bool opens) { m_opens = opens; }

private:
    bool m_opens;
    QStringList m_openedAddresses;
};
