#pragma once

#include "StoredWords.h"

// What kind of item a space-analysis entry is. The stored word is its short Chinese display text.
// Directories never become entries (they are tree nodes); the case exists for completeness.
enum class SpaceAnalysisEntryKind : quint8
{
    regularFile,
    directory,
    package,
    symbolicLink,
    other,
};

template <> struct StoredWords<SpaceAnalysisEntryKind>
{
    static constexpr StoredWord<SpaceAnalysisEntryKind> table[]{
        {SpaceAnalysisEntryKind::regularFile, u"文件"},
        {SpaceAnalysisEntryKind::directory, u"目录"},
        {SpaceAnalysisEntryKind::package, u"包"},
        {SpaceAnalysisEntryKind::symbolicLink, u"符号链接"},
        {SpaceAnalysisEntryKind::other, u"其他"},
    };
};

namespace SpaceAnalysisEntryKinds {

// The stored word passed through the translation lookup.
QString localizedTitle(SpaceAnalysisEntryKind kind);

} // namespace SpaceAnalysisEntryKinds
