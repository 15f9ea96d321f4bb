#pragma once

#include "StoredWords.h"

// The nine places under the user's Library folder where an application's leftovers are looked for,
// each named by the bundle identifier (ID): Caches/ID, Logs/ID, Preferences/ID.plist,
// Saved Application State/ID.savedState, Application Support/ID, Containers/ID, HTTPStorages/ID,
// WebKit/ID, Application Scripts/ID. The declaration order is the order of residues in a plan. The
// stored form is the Chinese category name; ignore rules and the operation history write it.
enum class AppResidueKind
{
    cache,
    logs,
    preferences,
    savedState,
    applicationSupport,
    container,
    httpStorage,
    webKit,
    applicationScripts,
};

template <> struct StoredWords<AppResidueKind>
{
    static constexpr StoredWord<AppResidueKind> table[]{
        {AppResidueKind::cache, u"缓存"},
        {AppResidueKind::logs, u"日志"},
        {AppResidueKind::preferences, u"偏好设置"},
        {AppResidueKind::savedState, u"保存状态"},
        {AppResidueKind::applicationSupport, u"应用支持数据"},
        {AppResidueKind::container, u"沙盒容器"},
        {AppResidueKind::httpStorage, u"网络存储"},
        {AppResidueKind::webKit, u"网页数据"},
        {AppResidueKind::applicationScripts, u"应用脚本"},
    };
};

namespace AppResidueKinds {

// The stored name passed through the translation lookup; never fails.
QString localizedDisplayName(AppResidueKind kind);

} // namespace AppResidueKinds
