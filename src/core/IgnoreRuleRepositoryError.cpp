/*
 * Builds the errors of the ignore-rule store and turns them into the sentence the user sees. Each
 * factory sets the kind through the private constructor and fills only the fields that kind
 * carries, leaving the others at their defaults. description() switches on the kind and reads just
 * those fields, so a new kind needs a factory, its fields and a case there.
 */
#include "IgnoreRuleRepositoryError.h"

#include "UuidText.h"

#include <QCoreApplication>

IgnoreRuleRepositoryError IgnoreRuleRepositoryError::unknownSchema(qint64 version)
{
    IgnoreRuleRepositoryError error(Kind::unknownSchema);
    // The rule ID stays null here, since the version belongs to the whole document and not to one
    // rule.
    error.m_version = version;
    return error;
}

IgnoreRuleRepositoryError IgnoreRuleRepositoryError::unknownRuleSchema(const QUuid &ruleID, qint64 version)
{
    IgnoreRuleRepositoryError error(Kind::unknownRuleSchema);
    error.m_ruleID = ruleID;
    error.m_version = version;
    return error;
}

IgnoreRuleRepositoryError IgnoreRuleRepositoryError::invalidRule(const QUuid &ruleID)
{
    IgnoreRuleRepositoryError error(Kind::invalidRule);
    error.m_ruleID = ruleID;
    return error;
}

IgnoreRuleRepositoryError IgnoreRuleRepositoryError::unavailable()
{
    // Only the kind is set, so two of these errors compare equal under the defaulted operator==.
    return IgnoreRuleRepositoryError(Kind::unavailable);
}

IgnoreRuleRepositoryError IgnoreRuleRepositoryError::mutationInProgress()
{
    return IgnoreRuleRepositoryError(Kind::mutationInProgress);
}

IgnoreRuleRepositoryError IgnoreRuleRepositoryError::readFailed(const QString &path,
                                                                const SystemError &systemError)
{
    IgnoreRuleRepositoryError error(Kind::readFailed);
    // The path takes part in equality, so read failures on two different files are unequal
    // although their kind is the same.
    error.m_path = path;
    error.m_systemError = systemError;
    return error;
}

IgnoreRuleRepositoryError IgnoreRuleRepositoryError::malformedDocument(const QString &detail)
{
    IgnoreRuleRepositoryError error(Kind::malformedDocument);
    // The text is placed unchanged into the sentence built by description(), so it has to read
    // well inside it.
    error.m_detail = detail;
    return error;
}

IgnoreRuleRepositoryError IgnoreRuleRepositoryError::folderCreationFailed(const QString &path,
                                                                          const SystemError &systemError)
{
    IgnoreRuleRepositoryError error(Kind::folderCreationFailed);
    error.m_path = path;
    error.m_systemError = systemError;
    return error;
}

IgnoreRuleRepositoryError IgnoreRuleRepositoryError::writeFailed(const QString &path,
                                                                 const SystemError &systemError)
{
    IgnoreRuleRepositoryError error(Kind::writeFailed);
    error.m_path = path;
    error.m_systemError = systemError;
    return error;
}

QString IgnoreRuleRepositoryError::description() const
{
    switch (m_kind) {
    case Kind::unknownSchema:
        return QCoreApplication::translate(
                   "IgnoreRuleRepositoryError",
                   "忽略列表使用未知的数据版本（%1）。原文件已保留，请升级应用或手动备份后处理。")
            .arg(m_version);
    case Kind::unknownRuleSchema:
        // The version is made a string so that one arg call can fill both markers.
        return QCoreApplication::translate("IgnoreRuleRepositoryError",
                                           "忽略规则 %1 使用未知版本（%2）。原文件已保留。")
            .arg(UuidText::of(m_ruleID), QString::number(m_version));
    case Kind::invalidRule:
        return QCoreApplication::translate("IgnoreRuleRepositoryError",
                                           "忽略规则 %1 的精确匹配键无效。原文件已保留。")
            .arg(UuidText::of(m_ruleID));
    case Kind::unavailable:
        return QCoreApplication::translate(
            "IgnoreRuleRepositoryError",
            "忽略列表尚未成功加载；为避免遗漏规则，当前不能修改列表或执行清理。");
    case Kind::mutationInProgress:
        return QCoreApplication::translate("IgnoreRuleRepositoryError",
                                           "另一项忽略列表变更仍在保存，请稍后重试。");
    case Kind::readFailed:
        // Filling both markers in one pass keeps a path that contains "%2" as it is, instead of
        // putting the system error's text inside it.
        return QCoreApplication::translate("IgnoreRuleRepositoryError",
                                           "无法读取忽略列表文件“%1”：%2。原文件已保留。")
            .arg(m_path, m_systemError.description);
    case Kind::malformedDocument:
        return QCoreApplication::translate("IgnoreRuleRepositoryError",
                                           "忽略列表文件的内容无法识别：%1。原文件已保留。")
            .arg(m_detail);
    case Kind::folderCreationFailed:
        // This sentence and the next leave out the closing statement that the original file was
        // kept, which the read and format failures carry.
        return QCoreApplication::translate("IgnoreRuleRepositoryError",
                                           "无法创建忽略列表所在的文件夹“%1”：%2。")
            .arg(m_path, m_systemError.description);
    case Kind::writeFailed:
        return QCoreApplication::translate("IgnoreRuleRepositoryError", "无法写入忽略列表文件“%1”：%2。")
            .arg(m_path, m_systemError.description);
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind has no sentence.
    return {};
}
