/*
 * Checks the evidence attached to a cleanup candidate: the rule that matched, the restriction on
 * it, and the Chinese texts and levels derived from both. The first tests hold the enum cases
 * against their stored strings, in both directions and in declaration order. The later ones build
 * evidence through one helper, change a single input and compare the derived text, impact and
 * recoverability. The last test settles what makes two pieces of evidence, or two categories,
 * equal.
 */
#include "CandidateEvidence.h"

#include <gtest/gtest.h>

namespace {

// Shared by the nine residue rules: their stored forms differ, but their explanation is the same
// sentence.
const QString residueSentence = QStringLiteral(
    "本类别固定路径与 Bundle Identifier 精确匹配，目标为普通文件或目录；未据此判断内容或独占所有权。");

// Builds evidence in which only the category and restriction vary. The rule code stays userCaches
// even for residues and associations, so reasonText() explains the caches rule whatever category
// is passed. Each call begins a new ScanContext, so two calls with equal arguments give unequal
// evidence; copy one result when a test needs equal values.
CandidateEvidence evidenceOf(const CandidateCategory &category,
                             std::optional<RestrictionReason> restriction = std::nullopt)
{
    CandidateEvidence evidence;
    evidence.category = category;
    evidence.origin = {ScanContext::begin(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC)),
                       QStringLiteral("user-caches"), CandidateRuleCode::userCaches, std::nullopt};
    evidence.sourcePath = QStringLiteral("/Users/u/Library/Caches/a.bin");
    evidence.restrictionReason = restriction;
    return evidence;
}

} // namespace

TEST(CandidateRuleCode, StoredFormsAndExplanationsFollowTheTable)
{
    // The rows must stand in the order in which the enum lists its cases, because the codes
    // collected from them are compared with allCases() at the end. A new rule code therefore needs
    // a row here at its own position, and not just anywhere in the table.
    const struct
    {
        CandidateRuleCode code;
        // The persisted spelling, which differs from the case name: downloadedInstallers is stored
        // as cleanup.downloads.installerExtension. Changing one of these strings makes values
        // stored earlier unreadable.
        const char16_t *stored;
        QString explanation;
    } table[]{
        {CandidateRuleCode::userCaches, u"cleanup.userCaches.regularFile",
         QStringLiteral("用户 Caches 扫描范围内的普通文件。")},
        {CandidateRuleCode::userLogs, u"cleanup.userLogs.regularFile",
         QStringLiteral("用户 Logs 扫描范围内的普通文件。")},
        {CandidateRuleCode::crashReports, u"cleanup.crashReports.regularFile",
         QStringLiteral("用户 CrashReporter 扫描范围内的普通文件。")},
        {CandidateRuleCode::downloadedInstallers, u"cleanup.downloads.installerExtension",
         QStringLiteral("Downloads 扫描范围内的普通文件，扩展名命中 dmg/pkg/zip/xip/iso 规则。")},
        {CandidateRuleCode::configuredRegularFiles, u"cleanup.configured.regularFile",
         QStringLiteral("注入扫描范围内命中普通文件规则。")},
        {CandidateRuleCode::configuredExtensions, u"cleanup.configured.fileExtension",
         QStringLiteral("注入扫描范围内的普通文件，扩展名命中本轮配置。")},
        {CandidateRuleCode::applicationDirectory, u"application.discoveredAppDirectory",
         QStringLiteral("在本轮应用发现范围及深度内发现扩展名为 app 的目录。")},
        {CandidateRuleCode::residueCache, u"residue.cache.exactBundlePath", residueSentence},
        {CandidateRuleCode::residueLogs, u"residue.logs.exactBundlePath", residueSentence},
        {CandidateRuleCode::residuePreferences, u"residue.preferences.exactBundlePlist", residueSentence},
        {CandidateRuleCode::residueSavedState, u"residue.savedState.exactBundlePath", residueSentence},
        {CandidateRuleCode::residueApplicationSupport, u"residue.applicationSupport.exactBundlePath",
         residueSentence},
        {CandidateRuleCode::residueContainer, u"residue.container.exactBundlePath", residueSentence},
        {CandidateRuleCode::residueHTTPStorage, u"residue.httpStorage.exactBundlePath", residueSentence},
        {CandidateRuleCode::residueWebKit, u"residue.webKit.exactBundlePath", residueSentence},
        {CandidateRuleCode::residueApplicationScripts, u"residue.applicationScripts.exactBundlePath",
         residueSentence},
        {CandidateRuleCode::embeddedLoginApp, u"association.embeddedLoginApp",
         QStringLiteral("应用包 Contents/Library/LoginItems 中发现 app 目录；未检查注册或运行状态。")},
        {CandidateRuleCode::launchLabelNamespace, u"association.launchLabelNamespace",
         QStringLiteral("Launch plist 的 Label 等于应用 Bundle Identifier 或属于其点分命名空间。")},
        {CandidateRuleCode::launchApplicationPathReference, u"association.launchApplicationPathReference",
         QStringLiteral(
             "Launch plist 的 Program 或 ProgramArguments 中存在引用应用路径或其后代的绝对路径。")},
        {CandidateRuleCode::helperNamespace, u"association.helperIdentifierNamespace",
         QStringLiteral("辅助工具文件或目录名称命中应用 Bundle Identifier 的点分命名空间。")},
        {CandidateRuleCode::receiptNamespace, u"association.receiptIdentifierNamespace",
         QStringLiteral(
             "plist/bom 收据名称去除扩展名后命中应用 Bundle Identifier 的点分命名空间；未解析安装所有权。")},
    };
    // Collects the codes as the rows are visited, so that the final comparison catches a missing
    // row, an extra one and a changed order alike.
    QList<CandidateRuleCode> expectedOrder;
    for (const auto &row : table) {
        const QString stored = QString::fromUtf16(row.stored);
        EXPECT_EQ(storedForm(row.code), stored);
        // Reading back is checked separately from writing, since a form that two codes shared
        // would pass the write check and fail here for one of them.
        EXPECT_EQ(fromStoredForm<CandidateRuleCode>(stored), row.code) << stored.toStdString();
        EXPECT_EQ(CandidateRuleCodes::explanation(row.code), row.explanation) << stored.toStdString();
        expectedOrder.append(row.code);
    }
    EXPECT_EQ(allCases<CandidateRuleCode>(), expectedOrder);

    // Near misses that must not be read: a dotted form ending in the case name, the bare case
    // name, a form in capitals, the preferences rule with the suffix of its neighbours (its own
    // ends in exactBundlePlist), and a valid form with a trailing space. Matching is exact, with
    // no trimming or case folding.
    for (const char16_t *bad :
         {u"cleanup.downloadedInstallers", u"userCaches", u"CLEANUP.USERCACHES.REGULARFILE",
          u"residue.preferences.exactBundlePath", u"cleanup.userCaches.regularFile ", u""})
        EXPECT_FALSE(fromStoredForm<CandidateRuleCode>(QString::fromUtf16(bad)));
}

TEST(CandidateRuleCode, ResidueRulesFollowTheResidueKindsInOrder)
{
    const QList<AppResidueKind> kinds = allCases<AppResidueKind>();
    const QList<CandidateRuleCode> codes = allCases<CandidateRuleCode>();
    // The residue rules are found by offset from this one, so they have to stay contiguous in the
    // enum and in the order of the residue kinds. Here residueCache has index 7, and the kind at
    // index 2 belongs to the code at index 9, residuePreferences.
    const qsizetype first = codes.indexOf(CandidateRuleCode::residueCache);
    // Stops the test when a kind is added without a rule. A tenth kind would otherwise be compared
    // with embeddedLoginApp, the code that follows the nine residue rules.
    ASSERT_EQ(kinds.size(), 9);
    for (qsizetype i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(CandidateRuleCodes::forResidueKind(kinds[i]), codes[first + i]);
}

TEST(RestrictionReason, StoredFormIsTheCaseName)
{
    // Paired with allCases() by index, so the words must follow the declaration order of the enum.
    const QStringList words{u"readOnlyExternal"_qs,
                            u"movesWithApplication"_qs,
                            u"missingBundleIdentifier"_qs,
                            u"invalidBundleIdentifier"_qs,
                            u"symbolicLink"_qs,
                            u"unsupportedType"_qs,
                            u"packageBoundary"_qs,
                            u"depthLimit"_qs,
                            u"sizeLimit"_qs,
                            u"notSelected"_qs};
    const QList<RestrictionReason> cases = allCases<RestrictionReason>();
    // An assertion and not an expectation, because the loop indexes words with the positions of
    // cases and would run past its end if the enum had grown.
    ASSERT_EQ(cases.size(), words.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(storedForm(cases[i]), words[i]);
        EXPECT_EQ(fromStoredForm<RestrictionReason>(words[i]), cases[i]);
    }
    // Only the capital S differs from a valid word, which shows that reading is case-sensitive.
    EXPECT_FALSE(fromStoredForm<RestrictionReason>(u"SymbolicLink"));
}

TEST(CandidateEvidence, ReasonTextAppendsThePresentMatchedValueOnly)
{
    // The helper leaves matchedValue empty, so the first expectation covers the explanation
    // standing alone.
    CandidateEvidence evidence = evidenceOf(CandidateCategory::cleanup(QStringLiteral("user-caches")));
    const QString explanation = QStringLiteral("用户 Caches 扫描范围内的普通文件。");
    EXPECT_EQ(evidence.reasonText(), explanation);

    evidence.origin.matchedValue = QStringLiteral("abc");
    EXPECT_EQ(evidence.reasonText(), explanation + QStringLiteral(" 实际匹配值：abc"));
    // An optional that holds a null QString still counts as present: the label is appended with
    // nothing after it. Testing the string for emptiness instead of the optional for a value would
    // drop the label.
    evidence.origin.matchedValue = QString();
    EXPECT_EQ(evidence.reasonText(), explanation + QStringLiteral(" 实际匹配值："));
    // A value that looks like a placeholder is inserted as it is.
    evidence.origin.matchedValue = QStringLiteral("%1%2");
    EXPECT_EQ(evidence.reasonText(), explanation + QStringLiteral(" 实际匹配值：%1%2"));
}

TEST(CandidateEvidence, ImpactAndRecoverabilityFollowCategoryAndRestriction)
{
    const QString cleanupText =
        QStringLiteral("移除会使原路径下的文件不再可用，请确认用途；不保证能够重新生成。");
    const QString residueText = QStringLiteral("移动本项可能影响应用配置、登录状态或本地数据，请逐项确认。");
    const QString insideText = QStringLiteral("仅作关联说明；该项位于应用包内，可能随应用包一起移动。");
    const QString outsideText = QStringLiteral("仅供核对，当前卸载流程不会单独处理此关联项。");
    const QString bundleText = QStringLiteral("移动应用包会使该路径下的应用及包内组件不可用。");
    // One association and one residue serve several rows, so those rows differ in their
    // restriction alone.
    const CandidateCategory association = CandidateCategory::association(AppAssociationKind::userLaunchAgent);
    const CandidateCategory residue = CandidateCategory::residue(AppResidueKind::logs);
    // The restriction changes the answers for associations only. With movesWithApplication an
    // association goes along with the bundle; with readOnlyExternal, or with no restriction at
    // all, it is merely listed and recoverability does not apply. A residue or an application
    // bundle gives the same three answers with movesWithApplication as without it.
    const struct
    {
        CandidateCategory category;
        std::optional<RestrictionReason> restriction;
        QString impactText;
        ImpactLevel level;
        Recoverability recoverability;
    } table[]{
        {CandidateCategory::cleanup(QStringLiteral("user-logs")), std::nullopt, cleanupText,
         ImpactLevel::review, Recoverability::trashManual},
        {residue, std::nullopt, residueText, ImpactLevel::caution, Recoverability::trashManual},
        {residue, RestrictionReason::movesWithApplication, residueText, ImpactLevel::caution,
         Recoverability::trashManual},
        {association, RestrictionReason::movesWithApplication, insideText, ImpactLevel::readOnly,
         Recoverability::withApplicationBundle},
        {association, RestrictionReason::readOnlyExternal, outsideText, ImpactLevel::readOnly,
         Recoverability::notApplicable},
        {association, std::nullopt, outsideText, ImpactLevel::readOnly, Recoverability::notApplicable},
        {CandidateCategory::applicationBundle(), std::nullopt, bundleText, ImpactLevel::caution,
         Recoverability::trashManual},
        {CandidateCategory::applicationBundle(), RestrictionReason::movesWithApplication, bundleText,
         ImpactLevel::caution, Recoverability::trashManual},
    };
    for (const auto &row : table) {
        // Evidence is built anew for each row, so no restriction carries over from the row before.
        const CandidateEvidence evidence = evidenceOf(row.category, row.restriction);
        EXPECT_EQ(evidence.impactText(), row.impactText);
        EXPECT_EQ(evidence.impactLevel(), row.level);
        EXPECT_EQ(evidence.recoverability(), row.recoverability);
    }
    EXPECT_EQ(storedForm(ImpactLevel::readOnly), u"readOnly");
    EXPECT_EQ(storedForm(Recoverability::withApplicationBundle), u"withApplicationBundle");
    // Fails when a recoverability is added, as a reminder to give the new case a row in the table
    // above.
    EXPECT_EQ(allCases<Recoverability>().size(), 3);
}

TEST(CandidateEvidence, EqualityCoversEveryFieldAndCategoryPayload)
{
    // The variants below are copies of this value, so they share its scan context and each differs
    // from it in exactly one field.
    const CandidateEvidence base = evidenceOf(CandidateCategory::cleanup(QStringLiteral("user-caches")));
    CandidateEvidence dated = base;
    dated.lastModifiedAt = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_NE(base, dated);
    CandidateEvidence matched = base;
    // A null string that is present is not equal to an absent one, matching the difference seen in
    // reasonText().
    matched.origin.matchedValue = QString();
    EXPECT_NE(base, matched);
    // Each scan run has its own context, so the same file found twice gives unequal evidence.
    EXPECT_NE(base, evidenceOf(CandidateCategory::cleanup(QStringLiteral("user-caches"))));

    // Categories of the same kind are told apart by their payload: the location identifier here,
    // the residue kind below. An application bundle has no payload to compare, so two of them are
    // equal.
    EXPECT_NE(CandidateCategory::cleanup(QStringLiteral("user-caches")),
              CandidateCategory::cleanup(QStringLiteral("user-logs")));
    EXPECT_EQ(CandidateCategory::applicationBundle(), CandidateCategory::applicationBundle());
    EXPECT_NE(CandidateCategory::residue(AppResidueKind::cache),
              CandidateCategory::residue(AppResidueKind::logs));
    // The kind of category takes part in the comparison, so a residue and an association differ
    // whatever their payloads are.
    EXPECT_NE(CandidateCategory::residue(AppResidueKind::cache),
              CandidateCategory::association(AppAssociationKind::embeddedLoginItem));
    EXPECT_EQ(CandidateCategory::residue(AppResidueKind::webKit).residueKind(), AppResidueKind::webKit);
    // Asking a category for a payload of another kind gives an empty result, so callers can test
    // the accessor without checking the kind first.
    EXPECT_FALSE(CandidateCategory::applicationBundle().residueKind());
    EXPECT_FALSE(CandidateCategory::residue(AppResidueKind::cache).associationKind());
}
