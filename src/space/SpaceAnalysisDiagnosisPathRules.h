#pragma once

#include "SpaceAnalysisDiagnosisRuleID.h"
#include "SpaceAnalysisEntryKind.h"

#include <QByteArrayView>

#include <cstdint>

// What the path rules of the diagnosis have seen of a path so far. Components are fed one by one as
// the file system's bytes (compared whole and case-sensitively); the state of a folder is a small
// value, so the scan's folders are classified once each and an entry only adds its own name.
// Plain value; any thread.
class SpaceAnalysisDiagnosisPathRules
{
public:
    void feed(QByteArrayView component);
    // Feeds every non-empty piece of a path split at "/".
    void feedPath(QByteArrayView path);

    // The first matching rule for an item of `kind` named `name` (its display name's bytes) below the
    // fed path. The extension (the part after the last dot, none without a dot or for a leading one)
    // is compared lowercased, and only for regular files.
    SpaceAnalysisDiagnosisRuleID decide(SpaceAnalysisEntryKind kind, QByteArrayView name) const;

private:
    static constexpr std::uint8_t noRule = 0xFF;

    void note(SpaceAnalysisDiagnosisRuleID rule);

    // The earliest path rule met among rules 1 to 10 and among rules 12 to 14.
    std::uint8_t m_early = noRule;
    std::uint8_t m_application = noRule;
    bool m_hasLibrary = false;
    bool m_lastIsLibrary = false;
    bool m_lastIsXcode = false;
};
