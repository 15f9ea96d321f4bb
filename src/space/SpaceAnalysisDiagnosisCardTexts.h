#pragma once

#include "SpaceAnalysisDiagnosisReport.h"

#include <QString>

// The sentences of the "存储去向诊断" card made from a diagnosis report: the line under the title, the
// guidance of a report without numbers, the headline and coverage of the numbers, a top row's and a
// category card's texts, the measuring limits and a sample row's spoken value. Bytes as the space
// pages write them, counts in the locale's grouped format, times as "yyyy-MM-dd HH:mm". Pure; any
// thread.
namespace SpaceAnalysisDiagnosisCardTexts {

struct Guidance
{
    QString title;
    QString body;
};

// The scanned scope count, the scan's time span (both only when known) and the scope reminder,
// joined with " · ".
QString metaLine(const SpaceAnalysisDiagnosisReport &report);
// The block shown instead of numbers (no data, empty, inconsistent); empty for a report with numbers.
Guidance guidance(const SpaceAnalysisDiagnosisReport &report);

struct Headline
{
    QString text;
    QString accessibleName;
    QString accessibleValue;
};
Headline headline(const SpaceAnalysisDiagnosisReport &report);

// "本轮范围已完整读取" for a complete scan; otherwise the cancelled and unreadable notes that apply
// and "结论只覆盖已读取部分", joined with "；".
QString coverageText(const SpaceAnalysisDiagnosisReport &report);
// "已统计 <bytes> · <coverage>"; spoken as "已统计 <bytes>，<coverage>".
QString coverageLine(const SpaceAnalysisDiagnosisReport &report);
QString coverageAccessibleValue(const SpaceAnalysisDiagnosisReport &report);

// The category's share of the report's denominator; 0 when the denominator is below one byte.
double fraction(const SpaceAnalysisDiagnosisCategory &category, qint64 denominatorBytes);
QString percentageText(const SpaceAnalysisDiagnosisCategory &category, qint64 denominatorBytes);
// "<bytes>，占已统计容量 <percentage>，<count> 项".
QString topRowAccessibleValue(const SpaceAnalysisDiagnosisCategory &category, qint64 denominatorBytes);

// "<name> · <bytes>" and "占已统计容量 <percentage> · <count> 项 · <action level>".
QString categoryTitle(const SpaceAnalysisDiagnosisCategory &category);
QString categorySummary(const SpaceAnalysisDiagnosisCategory &category, qint64 denominatorBytes);
// "建议动作（<level>）：<advice>", spoken as "<level>：<advice>".
QString adviceText(const SpaceAnalysisDiagnosisCategory &category);
QString adviceAccessibleValue(const SpaceAnalysisDiagnosisCategory &category);

// The precision card's first line; the coverage-limit line, empty without unreadable folders.
QString precisionScopeLine(const SpaceAnalysisDiagnosisReport &report);
QString coverageLimitLine(const SpaceAnalysisDiagnosisReport &report);

// The path, followed by "，可在文件管理器中显示" when it exists.
QString sampleAccessibleValue(const QString &path, bool exists);

} // namespace SpaceAnalysisDiagnosisCardTexts
