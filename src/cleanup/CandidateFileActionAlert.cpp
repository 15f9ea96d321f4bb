/*
 * Picks the alert's translated title and message by its kind; only revealFailed takes its message
 * from the text the alert carries.
 */
#include "CandidateFileActionAlert.h"

#include <QCoreApplication>

QString CandidateFileActionAlert::title() const
{
    switch (kind) {
    case Kind::staleResult:
    case Kind::revealFailed:
        return QCoreApplication::translate("CandidateFileActionAlert", "无法打开此候选");
    case Kind::quickLookUnavailable:
        break;
    }
    return QCoreApplication::translate("CandidateFileActionAlert", "无法快速预览");
}

QString CandidateFileActionAlert::message() const
{
    switch (kind) {
    case Kind::staleResult:
        return QCoreApplication::translate("CandidateFileActionAlert", "扫描结果已过期，请重新扫描。");
    case Kind::revealFailed:
        // Returned as it is, so a revealFailed alert built without a description has an empty
        // message.
        return systemDescription;
    case Kind::quickLookUnavailable:
        break;
    }
    return QCoreApplication::translate("CandidateFileActionAlert",
                                       "快速预览暂不可用，请稍后重试或重新扫描。");
}
