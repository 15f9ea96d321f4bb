#pragma once

#include "SpaceAnalysisEntry.h"
#include "StoredWords.h"

#include <QSet>
#include <QStringView>

#include <optional>

// The file types the large-file list can be narrowed to, by name extension. The stored word is the
// Chinese title itself. "ts" is both a video and a code extension, so such a file is in both groups.
enum class SpaceAnalysisTypeGroup
{
    all,
    video,
    image,
    audio,
    document,
    archive,
    installer,
    code,
    other,
};

template <> struct StoredWords<SpaceAnalysisTypeGroup>
{
    static constexpr StoredWord<SpaceAnalysisTypeGroup> table[]{
        {SpaceAnalysisTypeGroup::all, u"全部"},
        {SpaceAnalysisTypeGroup::video, u"视频"},
        {SpaceAnalysisTypeGroup::image, u"图片"},
        {SpaceAnalysisTypeGroup::audio, u"音频"},
        {SpaceAnalysisTypeGroup::document, u"文档"},
        {SpaceAnalysisTypeGroup::archive, u"压缩包"},
        {SpaceAnalysisTypeGroup::installer, u"安装包"},
        {SpaceAnalysisTypeGroup::code, u"代码"},
        {SpaceAnalysisTypeGroup::other, u"其他类型"},
    };
};

namespace SpaceAnalysisTypeGroups {

// The stored word passed through the translation lookup.
QString localizedTitle(SpaceAnalysisTypeGroup group);

// The lowercase extensions (without the dot) of a group: nothing for `all` (no filter), the empty
// set for `other`.
std::optional<QSet<QString>> fileExtensions(SpaceAnalysisTypeGroup group);

// Whether a file of this name belongs to the group, by its extension in any letter case: `all`
// takes every name, `other` a name without an extension or with one that no other group lists. The
// entry's kind is not looked at.
bool matchesName(SpaceAnalysisTypeGroup group, QStringView name);
bool matches(SpaceAnalysisTypeGroup group, const SpaceAnalysisEntry &entry);

} // namespace SpaceAnalysisTypeGroups
