/*
 * Pins down the words under which the shared enumerations are stored and checks that candidates
 * compare unequal when a single field differs. The stored words are a contract in both directions:
 * storedForm has to write them and fromStoredForm has to read them back, as plain text or as JSON
 * strings. The expected lists also fix the order of the cases, because expectStoredWords matches
 * them against allCases by position. Display names are held to the same words, so a translation
 * loaded in the test process would break that comparison.
 */
#include "AppAssociationKind.h"
#include "AppResidueCandidate.h"
#include "ApplicationSignatureState.h"
#include "CleanupFileCandidate.h"
#include "CleanupRisk.h"
#include "InstalledApplication.h"
#include "UninstallItemCandidate.h"

#include <gtest/gtest.h>

namespace {

// Checks that the enumeration lists exactly these stored words, in declaration order, and that each
// word converts back to its case.
template <typename E> void expectStoredWords(const QStringList &words)
{
    const QList<E> cases = allCases<E>();
    // Ends this helper on a length mismatch, because the loop indexes words by the position in
    // cases and would run past the end of a shorter list. The calling test still goes on to its
    // next enumeration.
    ASSERT_EQ(cases.size(), words.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(storedForm(cases[i]), words[i]);
        EXPECT_EQ(fromStoredForm<E>(words[i]), cases[i]) << words[i].toStdString();
    }
}

} // namespace

TEST(InputVocabulary, StoredWordsOfTheSharedEnumerations)
{
    expectStoredWords<CleanupRisk>({u"安全清理"_qs, u"建议确认"_qs, u"谨慎处理"_qs});
    expectStoredWords<AppResidueKind>({u"缓存"_qs, u"日志"_qs, u"偏好设置"_qs, u"保存状态"_qs,
                                       u"应用支持数据"_qs, u"沙盒容器"_qs, u"网络存储"_qs, u"网页数据"_qs,
                                       u"应用脚本"_qs});
    expectStoredWords<AppAssociationKind>({u"内嵌登录项"_qs, u"用户登录代理"_qs, u"系统登录代理"_qs,
                                           u"系统守护进程"_qs, u"特权辅助工具"_qs, u"安装收据"_qs});
    expectStoredWords<ApplicationSignatureState>(
        {u"签名有效"_qs, u"未签名"_qs, u"签名异常"_qs, u"无法读取"_qs});
    expectStoredWords<UninstallItemKind>(
        {u"applicationBundle"_qs, u"residueFile"_qs, u"residueDirectory"_qs});

    // Case names are not stored words where the stored word is Chinese.
    EXPECT_FALSE(fromStoredForm<AppResidueKind>(u"cache"));
    EXPECT_FALSE(fromStoredForm<CleanupRisk>(u"review"));
    EXPECT_FALSE(fromStoredForm<ApplicationSignatureState>(u"valid"));
    // The stored words of this enumeration are English already, so this case is about letter case:
    // a capital A is enough for the word to be refused.
    EXPECT_FALSE(fromStoredForm<UninstallItemKind>(u"ApplicationBundle"));
}

TEST(InputVocabulary, DisplayNamesAreTheStoredWordsWithoutTranslations)
{
    for (AppResidueKind kind : allCases<AppResidueKind>())
        EXPECT_EQ(AppResidueKinds::localizedDisplayName(kind), storedForm(kind));
    for (CleanupRisk risk : allCases<CleanupRisk>())
        EXPECT_EQ(CleanupRisks::localizedDisplayName(risk), storedForm(risk));
}

TEST(InputVocabulary, CodedEnumerationsReadOnlyTheirStoredWordsFromJson)
{
    EXPECT_EQ(storedFormJson(CleanupRisk::review), nlohmann::json("建议确认"));
    EXPECT_EQ(fromStoredFormJson<CleanupRisk>(nlohmann::json("建议确认")), CleanupRisk::review);
    EXPECT_EQ(fromStoredFormJson<AppResidueKind>(nlohmann::json("网页数据")), AppResidueKind::webKit);
    // Each value fails in its own way: a case name, a number, null, the right word inside an
    // array, and the right word with a trailing space, which shows that the text is not trimmed.
    for (const nlohmann::json &bad : {nlohmann::json("review"), nlohmann::json(1), nlohmann::json(nullptr),
                                      nlohmann::json::array({"建议确认"}), nlohmann::json("建议确认 ")})
        EXPECT_FALSE(fromStoredFormJson<CleanupRisk>(bad)) << bad.dump();
}

TEST(InputVocabulary, CandidatesCompareEveryFieldIncludingTheirOrigin)
{
    const CandidateEvidenceOrigin origin{
        ScanContext::begin(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC)), QStringLiteral("user-caches"),
        CandidateRuleCode::userCaches, std::nullopt};
    CleanupFileCandidate file;
    file.setId(QStringLiteral("user-caches|1|2|/h/Library/Caches/a"));
    file.setEvidenceOrigin(origin);
    CleanupFileCandidate rescanned = file;
    CandidateEvidenceOrigin rescannedOrigin = origin;
    // Reuses the start time of the first run, so the difference has to come from what begin makes
    // anew for each run. The identifier stays the same, and the candidates must still be unequal.
    rescannedOrigin.context = ScanContext::begin(origin.context.startedAt);
    rescanned.setEvidenceOrigin(rescannedOrigin);
    EXPECT_EQ(rescanned.id(), file.id());
    EXPECT_NE(rescanned, file);
    EXPECT_EQ(origin.context.ruleVersion, u"fixed-rules-1");

    InstalledApplication application;
    InstalledApplication signedApplication = application;
    signedApplication.teamIdentifier = QStringLiteral("TEAM");
    EXPECT_NE(application, signedApplication);

    AppResidueCandidate residue;
    AppResidueCandidate folder = residue;
    folder.isDirectory = true;
    EXPECT_NE(residue, folder);

    UninstallItemCandidate item;
    UninstallItemCandidate residueItem = item;
    residueItem.residueKind = AppResidueKind::cache;
    EXPECT_NE(item, residueItem);
}
