#pragma once

#include "AppResidueKind.h"
#include "StoredWords.h"

// The fixed rules that make an item a candidate, in four families: "cleanup.", "application.",
// "residue." and "association.". The stored forms are written into plans, exported texts and the
// history and never change; note the irregular ones (downloads, exactBundlePlist,
// IdentifierNamespace).
enum class CandidateRuleCode
{
    userCaches,
    userLogs,
    crashReports,
    downloadedInstallers,
    configuredRegularFiles,
    configuredExtensions,
    applicationDirectory,
    residueCache,
    residueLogs,
    residuePreferences,
    residueSavedState,
    residueApplicationSupport,
    residueContainer,
    residueHTTPStorage,
    residueWebKit,
    residueApplicationScripts,
    embeddedLoginApp,
    launchLabelNamespace,
    launchApplicationPathReference,
    helperNamespace,
    receiptNamespace,
};

template <> struct StoredWords<CandidateRuleCode>
{
    static constexpr StoredWord<CandidateRuleCode> table[]{
        {CandidateRuleCode::userCaches, u"cleanup.userCaches.regularFile"},
        {CandidateRuleCode::userLogs, u"cleanup.userLogs.regularFile"},
        {CandidateRuleCode::crashReports, u"cleanup.crashReports.regularFile"},
        {CandidateRuleCode::downloadedInstallers, u"cleanup.downloads.installerExtension"},
        {CandidateRuleCode::configuredRegularFiles, u"cleanup.configured.regularFile"},
        {CandidateRuleCode::configuredExtensions, u"cleanup.configured.fileExtension"},
        {CandidateRuleCode::applicationDirectory, u"application.discoveredAppDirectory"},
        {CandidateRuleCode::residueCache, u"residue.cache.exactBundlePath"},
        {CandidateRuleCode::residueLogs, u"residue.logs.exactBundlePath"},
        {CandidateRuleCode::residuePreferences, u"residue.preferences.exactBundlePlist"},
        {CandidateRuleCode::residueSavedState, u"residue.savedState.exactBundlePath"},
        {CandidateRuleCode::residueApplicationSupport, u"residue.applicationSupport.exactBundlePath"},
        {CandidateRuleCode::residueContainer, u"residue.container.exactBundlePath"},
        {CandidateRuleCode::residueHTTPStorage, u"residue.httpStorage.exactBundlePath"},
        {CandidateRuleCode::residueWebKit, u"residue.webKit.exactBundlePath"},
        {CandidateRuleCode::residueApplicationScripts, u"residue.applicationScripts.exactBundlePath"},
        {CandidateRuleCode::embeddedLoginApp, u"association.embeddedLoginApp"},
        {CandidateRuleCode::launchLabelNamespace, u"association.launchLabelNamespace"},
        {CandidateRuleCode::launchApplicationPathReference, u"association.launchApplicationPathReference"},
        {CandidateRuleCode::helperNamespace, u"association.helperIdentifierNamespace"},
        {CandidateRuleCode::receiptNamespace, u"association.receiptIdentifierNamespace"},
    };
};

namespace CandidateRuleCodes {

// The one translated sentence that explains the rule; the nine residue rules share one sentence.
QString explanation(CandidateRuleCode code);

// The residue rule of each residue kind (one to one, in declaration order).
CandidateRuleCode forResidueKind(AppResidueKind kind);

} // namespace CandidateRuleCodes
