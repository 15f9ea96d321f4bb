/*
 * Maps the answers of three signature steps, creation, validity and information, to one verdict,
 * taken in that order. A failed creation ends the mapping; a bad validity is recorded but does
 * not, because the information may still name the signer. One bundle can therefore leave two
 * issues.
 */
#include "SignatureInformation.h"

#include <QCoreApplication>

namespace {

void recordSignatureIssue(ScanObservation &observation, const QString &bundlePath,
                          std::optional<qint64> status, const char *message)
{
    ScanIssue issue;
    issue.scopeID = observation.scope.id;
    issue.path = bundlePath;
    issue.phase = observation.scope.phase;
    issue.kind = ScanIssueKind::readFailure;
    // Without a status the error domain and code are left unset, so the issue carries its message
    // alone.
    if (status) {
        issue.underlyingErrorDomain = StaticCodeAnswers::statusDomain();
        issue.underlyingErrorCode = *status;
    }
    issue.message = QCoreApplication::translate("SignatureInformation", message);
    issue.affectsCompleteness = true;
    issue.projectsToLegacyAccessIssues = false;
    observation.recordIssue(issue);
}

} // namespace

SignatureInformation SignatureInformation::from(const std::optional<StaticCodeAnswers> &answers,
                                                const QString &bundlePath, ScanObservation &observation)
{
    if (!answers)
        return {};
    if (answers->creationStatus != 0) {
        recordSignatureIssue(observation, bundlePath, answers->creationStatus,
                             QT_TRANSLATE_NOOP("SignatureInformation", "无法创建应用静态签名对象"));
        return {};
    }
    const qint64 validity = answers->validityStatus;
    const bool isUnsigned = validity == StaticCodeAnswers::unsignedStatus;
    if (validity != 0 && !isUnsigned)
        recordSignatureIssue(observation, bundlePath, validity,
                             QT_TRANSLATE_NOOP("SignatureInformation", "应用签名校验返回异常状态"));

    if (answers->informationStatus == 0 && answers->information) {
        // A signature that fails its check still keeps its signer and team here; only the state
        // becomes `invalid`.
        const ApplicationSignatureState state = validity == 0 ? ApplicationSignatureState::valid
                                                : isUnsigned  ? ApplicationSignatureState::unsigned_
                                                              : ApplicationSignatureState::invalid;
        return {state, answers->information->firstCertificateSummary, answers->information->teamIdentifier};
    }
    // Also reached when the call reported 0 but gave no information; passing no status then keeps
    // a success code from being shown as the error.
    recordSignatureIssue(observation, bundlePath,
                         answers->informationStatus != 0 ? std::optional(answers->informationStatus)
                                                         : std::nullopt,
                         QT_TRANSLATE_NOOP("SignatureInformation", "无法取得签名信息字典"));
    // `valid` needs the information too: a validity of 0 without it ends as `invalid`.
    return {isUnsigned ? ApplicationSignatureState::unsigned_ : ApplicationSignatureState::invalid,
            std::nullopt, std::nullopt};
}
