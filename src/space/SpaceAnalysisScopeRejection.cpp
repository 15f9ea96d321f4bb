/*
 * Builds refusals and words them for the user. The factories serve the reasons that carry more
 * than a path; message() then picks one sentence per reason and fills in the examined path and,
 * for the two overlap reasons, the other scope's path.
 */
#include "SpaceAnalysisScopeRejection.h"

#include <QCoreApplication>

namespace {

// The sentence is the lookup key, so changing its wording here also detaches its existing
// translations.
QString spaceScopeRejectionText(const char *sentence)
{
    return QCoreApplication::translate("SpaceAnalysisScopeRejection", sentence);
}

} // namespace

SpaceAnalysisScopeRejection SpaceAnalysisScopeRejection::inaccessible(QString path, int errorCode)
{
    // The braces fill the fields in declaration order: reason, path, errorCode, scopePath.
    // Reordering the struct would change what these factories set.
    return {Reason::inaccessible, std::move(path), errorCode, {}};
}

SpaceAnalysisScopeRejection SpaceAnalysisScopeRejection::coveredBySelectedParent(QString path, QString parentPath)
{
    return {Reason::coveredBySelectedParent, std::move(path), 0, std::move(parentPath)};
}

SpaceAnalysisScopeRejection SpaceAnalysisScopeRejection::conflictsWithSelectedChild(QString path, QString childPath)
{
    return {Reason::conflictsWithSelectedChild, std::move(path), 0, std::move(childPath)};
}

QString SpaceAnalysisScopeRejection::message() const
{
    switch (reason) {
    case Reason::pathIsNotAbsolute:
        return spaceScopeRejectionText("无法加入“%1”：空间分析范围必须是绝对路径。").arg(path);
    case Reason::doesNotExist:
        return spaceScopeRejectionText("无法加入“%1”：目录入口不存在。").arg(path);
    case Reason::inaccessible:
        return spaceScopeRejectionText("无法加入“%1”：当前无法读取并进入此目录入口。").arg(path);
    case Reason::notDirectory:
        return spaceScopeRejectionText("无法加入“%1”：所选项目不是目录。").arg(path);
    case Reason::symbolicLink:
        return spaceScopeRejectionText("无法加入“%1”：目录入口本身是符号链接；Mire Lune 不会解析到其目标位置。").arg(path);
    case Reason::duplicate:
        return spaceScopeRejectionText("“%1”已经在已选范围中，不会重复加入。").arg(path);
    case Reason::coveredBySelectedParent:
        // Both paths go in with one call, so a "%2" inside the first path is left alone.
        return spaceScopeRejectionText("无法加入“%1”：已选父范围“%2”将覆盖此目录。").arg(path, scopePath);
    case Reason::conflictsWithSelectedChild:
        return spaceScopeRejectionText("无法加入“%1”：已选子范围“%2”与其冲突。请先移除子范围，再添加父范围。")
            .arg(path, scopePath);
    case Reason::systemRoot:
        // The path is always "/" for this reason, so the sentence does not show it.
        return spaceScopeRejectionText("当前版本不支持分析系统根目录。请选择个人文件夹或更小的目录。");
    case Reason::volumeRoot:
        return spaceScopeRejectionText("当前版本不支持整卷分析，不能加入卷根“%1”。请在卷内选择更小的目录。").arg(path);
    case Reason::insideTrash:
        return spaceScopeRejectionText(
                   "无法加入“%1”：此目录位于废纸篓中；从这里移走文件会使废纸篓的恢复记录失效。")
            .arg(path);
    }
    // Reached only with a value outside the enum. With no default case, compilers can warn when a
    // new reason has no sentence.
    return {};
}
