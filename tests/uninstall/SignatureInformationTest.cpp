/*
 * Checks how the results of the code signature calls turn into a signature state plus issues on a
 * scan observation. A table of canned answers goes through the mapping, and each row compares the
 * returned value, the issues the observation collected and the coverage status it ends with. A
 * second test feeds in what the system reader answers and expects an unavailable state with
 * nothing recorded. One helper makes a fresh observation per case, so no issue carries over from
 * one case to the next.
 */
#include "SignatureInformation.h"
#include "ApplicationInspection.h"
#include "ApplicationScanTestSupport.h"
#include "SystemCodeSignatureReader.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

ScanObservation signatureInspectionObservation()
{
    ScanScope scope;
    scope.id = ApplicationInspection::inspectionScopeID(u"/A/Signed.app"_qs);
    scope.scanner = ScannerKind::application;
    scope.phase = ScanPhase::inspect;
    scope.rootPath = u"/A/Signed.app"_qs;
    return ScanObservation(ScanContext::begin(QDateTime::currentDateTimeUtc()), scope, 30);
}

} // namespace

TEST(SignatureInformation, MapsTheSignatureCallsAnswersToAVerdictAndIssues)
{
    const StaticCodeAnswers::Information readable{u"TEAM123"_qs, u"Developer ID: Example"_qs};
    constexpr qint64 unsignedCode = StaticCodeAnswers::unsignedStatus;
    constexpr qint64 broken = -67061;
    // The three numbers of an answer are, in order, the results of creating the code object,
    // checking it and reading its information; 0 is success. A signature that checks as valid is
    // still lowered to invalid when its information cannot be read, while an unsigned one stays
    // unsigned. A broken signature without information gives two issues, the check's first.
    const struct
    {
        const char *name;
        StaticCodeAnswers answers;
        SignatureInformation expected;
        // (message, error code) of each issue; code -1 where none is carried.
        QList<std::pair<QString, qint64>> issues;
    } table[]{
        {"not created", {-10, 0, 0, readable}, {}, {{u"无法创建应用静态签名对象"_qs, -10}}},
        {"valid, readable",
         {0, 0, 0, readable},
         {ApplicationSignatureState::valid, readable.firstCertificateSummary, readable.teamIdentifier},
         {}},
        {"unsigned, readable",
         {0, unsignedCode, 0, StaticCodeAnswers::Information{}},
         {ApplicationSignatureState::unsigned_, {}, {}},
         {}},
        {"broken, readable",
         {0, broken, 0, readable},
         {ApplicationSignatureState::invalid, readable.firstCertificateSummary, readable.teamIdentifier},
         {{u"应用签名校验返回异常状态"_qs, broken}}},
        {"valid, no information",
         {0, 0, -5, std::nullopt},
         {ApplicationSignatureState::invalid, {}, {}},
         {{u"无法取得签名信息字典"_qs, -5}}},
        {"unsigned, information not a dictionary",
         {0, unsignedCode, 0, std::nullopt},
         {ApplicationSignatureState::unsigned_, {}, {}},
         {{u"无法取得签名信息字典"_qs, -1}}},
        {"broken, no information",
         {0, broken, -5, std::nullopt},
         {ApplicationSignatureState::invalid, {}, {}},
         {{u"应用签名校验返回异常状态"_qs, broken}, {u"无法取得签名信息字典"_qs, -5}}},
    };
    for (const auto &row : table) {
        ScanObservation observation = signatureInspectionObservation();
        observation.begin();
        EXPECT_EQ(SignatureInformation::from(row.answers, u"/A/Signed.app"_qs, observation), row.expected)
            << row.name;
        QList<std::pair<QString, qint64>> issues;
        for (const ScanIssue &issue : observation.issues) {
            // The -1 marks an absent code: in the "not a dictionary" row reading returned 0, so
            // there is no error code to carry.
            issues.append({issue.message, issue.underlyingErrorCode.value_or(-1)});
            EXPECT_EQ(issue.kind, ScanIssueKind::readFailure) << row.name;
            EXPECT_EQ(issue.path, u"/A/Signed.app"_qs) << row.name;
            EXPECT_EQ(issue.underlyingErrorDomain.has_value(), issue.underlyingErrorCode.has_value())
                << row.name;
            EXPECT_FALSE(issue.projectsToLegacyAccessIssues) << row.name;
        }
        EXPECT_EQ(issues, row.issues) << row.name;
        observation.finish();
        // A single issue is enough for partial coverage, even where the state itself is settled,
        // as in the unsigned row without a dictionary.
        EXPECT_EQ(observation.status,
                  row.issues.isEmpty() ? CoverageStatus::completed : CoverageStatus::partial)
            << row.name;
    }
}

TEST(SignatureInformation, OnThisSystemSignaturesAreUnreadableWithoutAnIssue)
{
    // Neither begun nor finished, because the issue count is compared here and the coverage status
    // is not.
    ScanObservation observation = signatureInspectionObservation();
    const SignatureInformation information = SignatureInformation::from(
        SystemCodeSignatureReader().read(u"/A/Signed.app"_qs), u"/A/Signed.app"_qs, observation);
    EXPECT_EQ(information, (SignatureInformation{ApplicationSignatureState::unavailable, {}, {}}));
    EXPECT_EQ(storedForm(information.state), u"无法读取"_qs);
    EXPECT_EQ(observation.issueCount, 0);
}
