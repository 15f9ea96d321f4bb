/*
 * Turns the model's state into plain Qt values that a screen can read: phase enums become fixed id
 * words, structs become QVariantMap and lists become QVariantList. Every method is a const getter
 * that builds its result afresh on each call and keeps no cache, so a reader has to call again
 * after the state changes. The map keys are part of the contract with the reader: a renamed or
 * dropped key shows up only at run time, as a missing value.
 */
#include "UninstallerViewModel.h"

#include "ExecutionReceiptBuildError.h"
#include "StoredWords.h"
#include "UuidText.h"

// The screens' forms of the published state: phase words, progress maps and the rows of the lists.

namespace {

// An absent text becomes an empty string, not an invalid QVariant, so the reader always gets a
// string. The price is that absent and empty can no longer be told apart on the other side.
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant(QString());
}

// Both applicationRows and selectedApplicationRow go through here, which keeps the keys of a list
// row and of the selected row identical. The signature state travels in its stored form, not as an
// enum number, so reordering the enum does not change what the reader compares against.
QVariantMap applicationRowOf(const InstalledApplication &application)
{
    return {{QStringLiteral("id"), application.id},
            {QStringLiteral("name"), application.name},
            {QStringLiteral("path"), application.path},
            {QStringLiteral("bundleIdentifier"), optionalText(application.bundleIdentifier)},
            {QStringLiteral("version"), optionalText(application.version)},
            {QStringLiteral("buildNumber"), optionalText(application.buildNumber)},
            {QStringLiteral("allocatedBytes"), application.allocatedBytes},
            {QStringLiteral("logicalBytes"), application.logicalBytes},
            {QStringLiteral("modifiedSeconds"), application.modifiedSeconds},
            {QStringLiteral("signatureState"), storedForm(application.signatureState)},
            {QStringLiteral("signer"), optionalText(application.signer)},
            {QStringLiteral("teamIdentifier"), optionalText(application.teamIdentifier)}};
}

} // namespace

QString UninstallerViewModel::scanPhaseId() const
{
    // There is no default branch, so a compiler that checks switches can point out an enumerator
    // added later without a word here.
    switch (m_scanPhase) {
    case ScanPhase::idle:
        return QStringLiteral("idle");
    case ScanPhase::scanning:
        return QStringLiteral("scanning");
    case ScanPhase::completed:
        return QStringLiteral("completed");
    case ScanPhase::cancelled:
        return QStringLiteral("cancelled");
    case ScanPhase::failed:
        return QStringLiteral("failed");
    }
    // Reached only when the member holds a value outside the cases above; the reader then gets an
    // empty id.
    return {};
}

QString UninstallerViewModel::residuePhaseId() const
{
    // This phase has no cancelled or failed word, unlike the application scan, so a reader must
    // not wait for one.
    switch (m_residuePhase) {
    case ResiduePhase::idle:
        return QStringLiteral("idle");
    case ResiduePhase::scanning:
        return QStringLiteral("scanning");
    case ResiduePhase::completed:
        return QStringLiteral("completed");
    }
    return {};
}

QString UninstallerViewModel::associationPhaseId() const
{
    // The resting state here is "disabled", not "idle" as in the other phases.
    switch (m_associationPhase) {
    case AssociationPhase::disabled:
        return QStringLiteral("disabled");
    case AssociationPhase::scanning:
        return QStringLiteral("scanning");
    case AssociationPhase::completed:
        return QStringLiteral("completed");
    }
    return {};
}

QString UninstallerViewModel::executionPhaseId() const
{
    switch (m_executionPhase) {
    case ExecutionPhase::idle:
        return QStringLiteral("idle");
    case ExecutionPhase::running:
        return QStringLiteral("running");
    // A cancelled run ends here too: publishOutcome sets completed whatever the report says. The
    // "cancelled" flag in lastExecutionReportMap tells the two apart.
    case ExecutionPhase::completed:
        return QStringLiteral("completed");
    }
    return {};
}

QVariantMap UninstallerViewModel::scanProgressMap() const
{
    return {{QStringLiteral("currentPath"), m_scanProgress.currentPath},
            {QStringLiteral("discoveredCount"), m_scanProgress.discoveredCount},
            {QStringLiteral("measuredCount"), m_scanProgress.measuredCount}};
}

// At the start of a run startUninstall sets the completed, failure and byte figures to 0 and the
// total to the number of frozen candidates; later records from the executor replace the whole
// progress at once.
QVariantMap UninstallerViewModel::executionProgressMap() const
{
    return {{QStringLiteral("currentPath"), m_executionProgress.currentPath},
            {QStringLiteral("completedCount"), m_executionProgress.completedCount},
            {QStringLiteral("totalCount"), m_executionProgress.totalCount},
            {QStringLiteral("failureCount"), m_executionProgress.failureCount},
            {QStringLiteral("movedBytes"), m_executionProgress.movedBytes}};
}

QVariantList UninstallerViewModel::applicationRows() const
{
    QVariantList rows;
    for (const InstalledApplication &application : applications())
        rows.append(applicationRowOf(application));
    return rows;
}

QVariantMap UninstallerViewModel::selectedApplicationRow() const
{
    // Held in a local so that the application stays alive while its row is built; without a
    // selection the result is an empty map, not a row of blank fields.
    const std::optional<InstalledApplication> application = selectedApplication();
    return application ? applicationRowOf(*application) : QVariantMap{};
}

QVariantList UninstallerViewModel::residueRows() const
{
    QVariantList rows;
    for (const AppResidueCandidate &candidate : residues()) {
        // "kind" is the stored form, meant for comparing, while "kindTitle" is the localized text
        // for display. "selected" is looked up in the ticked ids at this moment, so the rows go
        // stale as soon as a tick changes and have to be fetched again.
        rows.append(
            QVariantMap{{QStringLiteral("id"), candidate.id},
                        {QStringLiteral("bundleIdentifier"), candidate.bundleIdentifier},
                        {QStringLiteral("kind"), storedForm(candidate.kind)},
                        {QStringLiteral("kindTitle"), AppResidueKinds::localizedDisplayName(candidate.kind)},
                        {QStringLiteral("path"), candidate.path},
                        {QStringLiteral("allocatedBytes"), candidate.allocatedBytes},
                        {QStringLiteral("logicalBytes"), candidate.logicalBytes},
                        {QStringLiteral("modifiedSeconds"), candidate.modifiedSeconds},
                        {QStringLiteral("matchReason"), candidate.matchReason},
                        {QStringLiteral("selected"), m_selectedResidueIDs.contains(candidate.id)}});
    }
    return rows;
}

// Gives the ticked ids as they are held, without the match against residues() that tickedResidues
// makes.
QStringList UninstallerViewModel::selectedResidueIDList() const
{
    QStringList ids = m_selectedResidueIDs.values();
    // Sorted so that the same selection gives the same list, whatever order the container hands
    // its values out in.
    ids.sort();
    return ids;
}

QVariantMap UninstallerViewModel::lastExecutionReportMap() const
{
    // Without a report the map is empty, so a reader can test for a missing key before showing an
    // outcome.
    if (!m_lastReport)
        return {};
    return {{QStringLiteral("applicationName"), m_lastReport->applicationName},
            {QStringLiteral("movedBytes"), m_lastReport->movedBytes},
            {QStringLiteral("applicationMoved"), m_lastReport->applicationMoved},
            {QStringLiteral("cancelled"), m_lastReport->cancelled}};
}

QString UninstallerViewModel::receiptBuildErrorText() const
{
    // An empty string stands for "no error"; publishOutcome replaces the error with each finished
    // run.
    return m_receiptError ? m_receiptError->description() : QString();
}

QString UninstallerViewModel::operationPlanBuildErrorText() const
{
    // Set by startUninstall when freezing the plan fails and reset by it when freezing succeeds.
    return m_planError ? m_planError->description() : QString();
}

QVariantList UninstallerViewModel::uninstallHistoryRows() const
{
    QVariantList rows;
    // Rows keep the order of m_history, where publishOutcome puts each finished run at the front.
    for (const UninstallHistoryEntry &entry : m_history) {
        // The id is turned into text here, and "movedResidueCount" leaves out the application
        // itself, which "applicationMoved" reports.
        rows.append(QVariantMap{{QStringLiteral("id"), UuidText::of(entry.id)},
                                {QStringLiteral("applicationName"), entry.applicationName},
                                {QStringLiteral("bundleIdentifier"), entry.bundleIdentifier},
                                {QStringLiteral("finishedAt"), entry.finishedAt},
                                {QStringLiteral("applicationMoved"), entry.applicationMoved},
                                {QStringLiteral("movedResidueCount"), entry.movedResidueCount},
                                {QStringLiteral("movedBytes"), entry.movedBytes},
                                {QStringLiteral("failedCount"), entry.failedCount},
                                {QStringLiteral("cancelled"), entry.cancelled}});
    }
    return rows;
}
