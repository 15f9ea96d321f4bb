#pragma once

#include "AccessibilityAnnouncing.h"

#include <QStringList>

// An AccessibilityAnnouncing for tests: keeps every sentence in the order it was announced.
// Confined to the thread that uses it.
class RecordingAccessibilityAnnouncer final : public AccessibilityAnnouncing
{
public:
    void announce(const QString &sentence) override { m_sentences.append(sentence); }

    const QStringList &sentences() const { return m_sentences; }

private:
    QStringList m_sentences;
};
