/*
 * Turns each safety rule of the first-run guide into a short title and a full sentence. Both
 * functions are plain switches that translate when called and keep nothing, so a text follows the
 * translators installed at that moment.
 */
#include "OnboardingPrinciple.h"

#include <QCoreApplication>

namespace OnboardingPrinciples {

QString title(OnboardingPrinciple principle)
{
    switch (principle) {
    case OnboardingPrinciple::readOnlyScan:
        return QCoreApplication::translate("OnboardingPrinciple", "只读扫描");
    case OnboardingPrinciple::nothingPreselected:
        return QCoreApplication::translate("OnboardingPrinciple", "默认不选");
    case OnboardingPrinciple::trashOnly:
        return QCoreApplication::translate("OnboardingPrinciple", "只进废纸篓");
    case OnboardingPrinciple::localProcessing:
        return QCoreApplication::translate("OnboardingPrinciple", "本地处理");
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer. With
    // no default label, a compiler can warn when a new enumerator lacks a case.
    return {};
}

// Translations are keyed by context and source text together, so rewording a sentence here
// detaches it from its existing catalogue entry.
QString statement(OnboardingPrinciple principle)
{
    switch (principle) {
    case OnboardingPrinciple::readOnlyScan:
        return QCoreApplication::translate("OnboardingPrinciple",
                                           "扫描只读取目录与文件的元数据，不移动、不删除、不修改任何文件。");
    case OnboardingPrinciple::nothingPreselected:
        return QCoreApplication::translate("OnboardingPrinciple",
                                           "分析结果默认全部不勾选；只有您逐项选择的项目才会被处理。");
    case OnboardingPrinciple::trashOnly:
        return QCoreApplication::translate("OnboardingPrinciple",
                                           "唯一的处理动作是把您选中的项目移入系统废纸篓，不做永久删除。");
    case OnboardingPrinciple::localProcessing:
        return QCoreApplication::translate("OnboardingPrinciple", "所有数据都在本机处理，不上传、不联网。");
    }
    return {};
}

} // namespace OnboardingPrinciples
