/*
 * Maps each category id to its name, its advice and its action level, and each level to its title.
 * The functions are independent switches that hold no state, so a new category needs a case in
 * each of them, and also a stored word and a higher category count in the header. The level and
 * the advice describe the same recommendation in two forms and have to be edited together.
 */
#include "SpaceAnalysisDiagnosisCategoryID.h"

#include <QCoreApplication>

namespace SpaceAnalysisDiagnosisCategories {

namespace {

// This context differs from the one used for the card sentences, so moving a text between the two
// also means moving its translations.
QString diagnosisText(const char *text)
{
    return QCoreApplication::translate("SpaceAnalysisDiagnosis", text);
}

} // namespace

QString displayName(SpaceAnalysisDiagnosisCategoryID id)
{
    switch (id) {
    case SpaceAnalysisDiagnosisCategoryID::appsAndAppData:
        return diagnosisText("应用与应用数据");
    case SpaceAnalysisDiagnosisCategoryID::cachesAndLogs:
        return diagnosisText("缓存与日志");
    case SpaceAnalysisDiagnosisCategoryID::communicationsAndContent:
        return diagnosisText("通信与内容");
    case SpaceAnalysisDiagnosisCategoryID::devicesAndDevelopment:
        return diagnosisText("设备与开发");
    case SpaceAnalysisDiagnosisCategoryID::installersAndArchives:
        return diagnosisText("安装包与归档");
    case SpaceAnalysisDiagnosisCategoryID::otherScannedContent:
        return diagnosisText("其他已扫描内容");
    case SpaceAnalysisDiagnosisCategoryID::userFiles:
        return diagnosisText("用户文件");
    }
    // For a value outside the enum the stored form stands in for a name.
    return storedForm(id);
}

QString actionAdvice(SpaceAnalysisDiagnosisCategoryID id)
{
    switch (id) {
    case SpaceAnalysisDiagnosisCategoryID::appsAndAppData:
        return diagnosisText(
            "应用本体与应用数据建议通过应用自身的卸载或设置管理。此处只做容量归类，不建议手动处理。");
    case SpaceAnalysisDiagnosisCategoryID::cachesAndLogs:
        return diagnosisText(
            "缓存与日志由系统与应用自行再生。建议在原应用或系统内管理；Mire Lune 不会代为清理。");
    case SpaceAnalysisDiagnosisCategoryID::communicationsAndContent:
        return diagnosisText(
            "邮件与信息数据建议在「邮件」「信息」原应用内管理。此处只做容量归类与来源说明。");
    case SpaceAnalysisDiagnosisCategoryID::devicesAndDevelopment:
        return diagnosisText("设备备份与开发工具数据（如 "
                             "Xcode、模拟器、Docker、虚拟机）建议在对应原工具内管理。此处只做容量归类。");
    case SpaceAnalysisDiagnosisCategoryID::installersAndArchives:
        return diagnosisText("安装包与压缩归档通常是您主动下载的文件。可在下方「大文件」列表与「手动处理」面"
                             "板逐项审阅；默认不勾选。");
    case SpaceAnalysisDiagnosisCategoryID::otherScannedContent:
        return diagnosisText("规则无法确认这些内容的归属（多位于系统管理的区域内）。不建议手动处理。");
    case SpaceAnalysisDiagnosisCategoryID::userFiles:
        return diagnosisText("这类是您自己保存的内容。可在下方「大文件」列表与「手动处理」面板逐项查看；默认"
                             "不勾选，只有您逐项选择的项目才会被处理。");
    }
    return {};
}

// Only two categories are offered for review in the app, the same two whose advice points to the
// large-file list and the manual panel.
SpaceAnalysisDiagnosisActionLevel actionLevel(SpaceAnalysisDiagnosisCategoryID id)
{
    switch (id) {
    case SpaceAnalysisDiagnosisCategoryID::installersAndArchives:
    case SpaceAnalysisDiagnosisCategoryID::userFiles:
        return SpaceAnalysisDiagnosisActionLevel::reviewInApp;
    case SpaceAnalysisDiagnosisCategoryID::otherScannedContent:
        return SpaceAnalysisDiagnosisActionLevel::systemManaged;
    // These four are listed rather than left to a default, so a compiler that checks enum switches
    // can report a category added later. They share the return below, which also serves a value
    // outside the enum.
    case SpaceAnalysisDiagnosisCategoryID::appsAndAppData:
    case SpaceAnalysisDiagnosisCategoryID::cachesAndLogs:
    case SpaceAnalysisDiagnosisCategoryID::communicationsAndContent:
    case SpaceAnalysisDiagnosisCategoryID::devicesAndDevelopment:
        break;
    }
    return SpaceAnalysisDiagnosisActionLevel::manageInSourceApp;
}

QString localizedTitle(SpaceAnalysisDiagnosisActionLevel level)
{
    switch (level) {
    case SpaceAnalysisDiagnosisActionLevel::reviewInApp:
        return diagnosisText("可在 Mire Lune 审阅");
    case SpaceAnalysisDiagnosisActionLevel::manageInSourceApp:
        return diagnosisText("建议在原应用管理");
    case SpaceAnalysisDiagnosisActionLevel::systemManaged:
        return diagnosisText("系统管理");
    }
    return {};
}

} // namespace SpaceAnalysisDiagnosisCategories
