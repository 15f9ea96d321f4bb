/*
 * Turns a verdict, a refusal reason or a damage kind into the text shown for it, looked up in the
 * SpaceChange translation context with the Chinese wording as the key. Verdict titles and
 * explanations are literals here, while the short titles of reasons and damage kinds come from the
 * stored words of their enums. The switches have no default branch; the empty string after them is
 * for a value outside the enum.
 */
#include "SpaceChangeEvaluation.h"

#include <QCoreApplication>

namespace {

// The literal is the translation key, so changing a wording here detaches its existing
// translations. Without a translation Qt returns the source text itself.
QString spaceChangeText(const char *text)
{
    return QCoreApplication::translate("SpaceChange", text);
}

} // namespace

QString SpaceChangeUIState::title() const
{
    switch (kind) {
    case notComparable:
        return spaceChangeText("暂不可比较");
    case recordingDisabled:
        return spaceChangeText("记录已关闭");
    case damaged:
        return spaceChangeText("记录异常");
    case first:
        return spaceChangeText("首次记录");
    case growth:
        return spaceChangeText("相比上次增长");
    case shrink:
        return spaceChangeText("相比上次缩小");
    case noChange:
        return spaceChangeText("相比上次无明显变化");
    }
    return {};
}

namespace SpaceChangeTexts {

// The stored word serves as the key, so an edit in the StoredWords table changes the key too. The
// UTF-8 bytes are a temporary that lives until translate returns.
QString title(SpaceChangeNotComparableReason reason)
{
    return QCoreApplication::translate("SpaceChange", storedForm(reason).toUtf8().constData());
}

QString explanation(SpaceChangeNotComparableReason reason)
{
    using Reason = SpaceChangeNotComparableReason;
    switch (reason) {
    case Reason::currentScanCancelled:
        return spaceChangeText(
            "本次扫描已取消，未生成完整结果，因此暂不与历史比较。完成一次扫描后再查看变化。");
    case Reason::currentDataInconsistent:
        return spaceChangeText(
            "本次扫描结果未通过数据一致性校验，为避免误导，暂不与历史比较。可以重新扫描后再看。");
    case Reason::recordWriteFailed:
        return spaceChangeText(
            "本次结果未能写入本地记录（写入失败），因此暂无可靠的对比基准。下次成功扫描后会自动恢复。");
    case Reason::scopeSetChanged:
        return spaceChangeText(
            "本次扫描范围与最近一次记录的范围不同，直接比较会误导。用同一范围组合再扫描一次即可比较。");
    case Reason::ruleVersionChanged:
        return spaceChangeText("最近一次记录使用的分类规则版本与当前不同，类别口径不一致，暂不可比较。完成一"
                               "次新的扫描后即可恢复。");
    case Reason::capacitySemanticsChanged:
        return spaceChangeText(
            "最近一次记录的容量统计口径与当前不同，暂不可比较。完成一次新的扫描后即可恢复。");
    case Reason::coverageIncomplete:
        return spaceChangeText(
            "本次或基准扫描存在未统计目录，覆盖范围不一致，暂不可比较。本次与基准都完整读取后才能公平比较。");
    case Reason::dataAnomaly:
        return spaceChangeText("对比计算出现数据异常，为避免误导，暂不显示变化。");
    }
    return {};
}

QString title(SpaceChangeDamagedKind kind)
{
    return QCoreApplication::translate("SpaceChange", storedForm(kind).toUtf8().constData());
}

QString explanation(SpaceChangeDamagedKind kind)
{
    switch (kind) {
    case SpaceChangeDamagedKind::corrupt:
        return spaceChangeText("空间变化记录文件无法读取或校验失败。原文件已保留、不会被清除；可在设置的「空"
                               "间变化记录」中确认清除后重新开始。");
    case SpaceChangeDamagedKind::migrationFailed:
        return spaceChangeText(
            "空间变化记录由更新版本的 Mire Lune "
            "生成，本版本无法安全读取。原文件已保留；如需在本版本继续记录，可在设置中确认清除。");
    case SpaceChangeDamagedKind::saltMissing:
        return spaceChangeText("本地随机盐缺失，无法核对范围可比性。记录文件已保留；可在设置的「空间变化记录"
                               "」中确认清除后重新开始。");
    }
    return {};
}

} // namespace SpaceChangeTexts

// Built on the first call, which the language makes thread-safe, and shared by later callers, so
// the reference stays valid after return. Its kind is first, the default of SpaceChangeUIState.
const SpaceChangeEvaluation &SpaceChangeEvaluation::empty()
{
    static const SpaceChangeEvaluation evaluation;
    return evaluation;
}
