/*
 * Supplies the texts a diagnosis carries with it, the title of its verdict and the reasons behind
 * a category, and the shared report for the case without an outcome. The texts are looked up at
 * each call, so they follow the translation installed at that moment.
 */
#include "SpaceAnalysisDiagnosisReport.h"

#include "DisplayNumber.h"
#include "SpaceAnalysisDeduplicationSummary.h"

#include <QCoreApplication>

QString SpaceAnalysisDiagnosisState::title() const
{
    const auto translated = [](const char *text) {
        return QCoreApplication::translate("SpaceAnalysisDiagnosis", text);
    };
    switch (kind) {
    case inconsistent:
        return translated("诊断数据不一致");
    case noData:
        return translated("尚未扫描");
    case emptyResult:
        return translated("未统计到容量");
    case cancelled:
        return translated("已取消");
    case partial:
        return translated("部分覆盖");
    case complete:
        return translated("扫描完成");
    }
    return {};
}

QString SpaceAnalysisDiagnosisCategory::explanationText() const
{
    QStringList pieces;
    for (const SpaceAnalysisDiagnosisRuleID rule : allCases<SpaceAnalysisDiagnosisRuleID>()) {
        // Rules without a match are left out: counts of 3 for `cacheDir` and 1 for `logsDir` give
        // two pieces, ending in "×3" and "×1".
        const qint64 count = ruleCount(rule);
        if (count > 0)
            pieces.append(SpaceAnalysisDiagnosisRules::explanation(rule) + u'×' +
                          DisplayNumber::groupedInteger(count));
    }
    return pieces.join(QCoreApplication::translate("SpaceAnalysisDiagnosis", "；"));
}

const SpaceAnalysisDiagnosisReport &SpaceAnalysisDiagnosisReport::noData()
{
    // Built once, on the first call, and the reference stays valid until the program ends. The
    // note keeps the wording it had then.
    static const SpaceAnalysisDiagnosisReport report = [] {
        SpaceAnalysisDiagnosisReport made;
        made.precisionNote = SpaceAnalysisDeduplicationSummary().precisionNote();
        return made;
    }();
    return report;
}
