#pragma once

#include "ApplicationActivation.h"

// The active state a test sets; becoming active emits becameActive(). Confined to the UI thread.
class InjectedApplicationActivation final : public ApplicationActivation
{
    Q_OBJECT

public:
    explicit InjectedApplicationActivation(bool active = true, QObject *parent = nullptr)
        : ApplicationActivation(parent), m_active(active)
    {
    }

    bool isActive() const override { return m_active; }

    void setActive(bool active)
    {
        const bool becomes = active && !m_active;
        m_active = active;
        if (becomes)
            Q_EMIT becameActive();
    }

private:
    bool m_active;
};
