/*
 * Turns a pending ignore request into dialog texts and, once confirmed, into a rule. Each method
 * branches on the scope, so the texts and the rule have to be changed together to keep describing
 * the same match.
 */
#include "CleanupIgnoreRequest.h"

#include <QCoreApplication>

namespace {

QString trCleanupIgnoreRequest(const char *text)
{
    return QCoreApplication::translate("CleanupIgnoreRequest", text);
}

} // namespace

std::optional<CleanupIgnoreRequest::Scope> CleanupIgnoreRequest::scopeFromName(const QString &name)
{
    // The comparison is exact and case-sensitive, so "Path" gives nullopt.
    if (name == u"candidate")
        return Scope::candidate;
    if (name == u"path")
        return Scope::path;
    return std::nullopt;
}

QString CleanupIgnoreRequest::title() const
{
    return scope == Scope::candidate ? trCleanupIgnoreRequest("仅忽略这个清理候选？") : trCleanupIgnoreRequest("忽略这个精确路径？");
}

QString CleanupIgnoreRequest::actionTitle() const
{
    return scope == Scope::candidate ? trCleanupIgnoreRequest("仅忽略这个候选") : trCleanupIgnoreRequest("忽略这个精确路径");
}

QString CleanupIgnoreRequest::message() const
{
    if (scope == Scope::candidate) {
        // Both values go into one arg call, so a "%2" inside the location id is not taken for the
        // second placeholder.
        return trCleanupIgnoreRequest("只匹配位置标识 %1 与完整路径同时相等的候选：%2。不会匹配父目录、子目录、相似名称或大小写差异。")
            .arg(candidate.locationID(), candidate.path());
    }
    return trCleanupIgnoreRequest("只匹配统一格式后完整字符串相等的路径：%1。不会匹配父目录、子目录、相似名称，不解析符号链接。")
        .arg(candidate.path());
}

IgnoreRule CleanupIgnoreRequest::rule(const Clock &clock) const
{
    if (scope == Scope::path)
        return IgnoreRule::fixedPath(candidate.path(), std::nullopt, clock);
    return IgnoreRule::cleanupCandidate(candidate, clock);
}
