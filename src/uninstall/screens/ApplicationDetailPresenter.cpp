/*
 * Turns the view model's reports into the maps and sentences of the detail pane, and carries the
 * pane's ignore requests to the ignore list. Most values are worked out on demand, with change
 * signals telling QML when to read again; the leftover rows are instead pushed into a list model
 * by updateResidueRows. An ignore takes two steps: a request method parks an
 * UninstallIgnoreRequest, then confirmIgnore turns it into a rule and starts a coroutine that does
 * not depend on the pane.
 */
#include "ApplicationDetailPresenter.h"

#include "ApplicationDetailText.h"
#include "ApplicationSignatureState.h"
#include "ByteCountFormatter.h"
#include "IgnoreListStore.h"
#include "SaturatingSum.h"
#include "ScanRules.h"
#include "UninstallCoverageSummary.h"
#include "UninstallEvidenceDetail.h"
#include "UninstallEvidenceSheetText.h"
#include "UninstallItemRowText.h"

#include <QCoreApplication>
#include <QVariantList>

#include <algorithm>

namespace {

// Uses the same translation context as ApplicationDetailText, so both draw on one set of entries.
QString trPane(const char *text)
{
    return QCoreApplication::translate("ApplicationDetail", text);
}

// Added on its own: neither the pane nor the request it came from has to outlive it.
QCoro::Task<> addThenReconcile(QPointer<IgnoreListStore> store, QPointer<UninstallerViewModel> viewModel,
                               IgnoreRule rule)
{
    // The parameters are taken by value, so the coroutine frame keeps its own copies across the
    // suspension; references would dangle once confirmIgnore returns.
    if (store) {
        // A refusal or failed save is already published as the store's persistence error.
        (void)co_await store->add(std::move(rule));
    }
    // Tested only after the await, because the view model may be destroyed while the add is
    // suspended and the QPointer then reads null. This step also runs when there was no store or
    // the add was refused.
    if (viewModel)
        viewModel->reconcileIgnoredSelection();
}

// Sums the records through SaturatingSum, since plain signed addition is undefined on overflow.
// Counts of 2 and 3 give 5; an empty list gives 0.
qint64 accessIssueTotal(const QList<ScanCoverage> &records)
{
    qint64 total = 0;
    for (const ScanCoverage &record : records)
        total = SaturatingSum::add(total, record.accessIssueCount);
    return total;
}

// The empty view's verdict and, in the completed phase, the collapsed list of access problems.
void addCoverage(QVariantMap &section, const QList<ScanCoverage> *records, const QStringList &accessIssues,
                 const QString &emptyResultTitle)
{
    // Null `records` means there is no report: the summary is then made from an empty list and the
    // title counts 0. All three keys are set either way, so QML never meets a missing one.
    section[QStringLiteral("summary")] =
        UninstallCoverageSummary::of(records ? *records : QList<ScanCoverage>{}, emptyResultTitle)
            .toVariantMap();
    section[QStringLiteral("issueLines")] = accessIssues;
    section[QStringLiteral("issuesTitle")] =
        ApplicationDetailText::accessIssuesTitle(records ? accessIssueTotal(*records) : 0);
}

// The caller must pass the coverage of the report the source came from, since the detail is built
// from the two together.
QVariantMap evidenceOf(UninstallEvidenceSource source, const QList<ScanCoverage> &records)
{
    return UninstallEvidenceSheetText::of(UninstallEvidenceDetail::of(source, records));
}

// Checks the exact type first, because QVariant::value can return a default-constructed candidate
// for a foreign type, and the request methods would then ask to ignore a leftover that does not
// exist.
std::optional<AppResidueCandidate> residueOf(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<AppResidueCandidate>())
        return std::nullopt;
    return value.value<AppResidueCandidate>();
}

} // namespace

ApplicationDetailPresenter::ApplicationDetailPresenter(QObject *parent) : QObject(parent)
{
    // Connected in the constructor, before outside code can connect, so with direct connections
    // the rows are already refreshed when QML handlers of the same signal run.
    connect(this, &ApplicationDetailPresenter::contentChanged, this,
            &ApplicationDetailPresenter::updateResidueRows);
    connect(this, &ApplicationDetailPresenter::ignoreListChanged, this,
            &ApplicationDetailPresenter::updateResidueRows);
}

void ApplicationDetailPresenter::updateResidueRows()
{
    // Without a view model the rows are emptied, so none of a former model's leftovers stay on
    // screen.
    if (!m_viewModel) {
        m_residueRows.update({}, {});
        return;
    }
    const IgnoreListStore *list = store();
    const QList<AppResidueCandidate> residues = m_viewModel->residues();
    // A leftover is ticked only if it is selected and the store in effect does not ignore it. With
    // A and B selected and B ignored, only A's ID enters the set; without a store the selection
    // alone decides.
    QSet<QString> ticked;
    for (const AppResidueCandidate &residue : residues) {
        if (m_viewModel->selectedResidueIDs().contains(residue.id) && !(list && list->isIgnored(residue)))
            ticked.insert(residue.id);
    }
    m_residueRows.update(residues, ticked);
}

void ApplicationDetailPresenter::setViewModel(UninstallerViewModel *viewModel)
{
    // Setting the same view model again must neither wipe the refusal sentence nor make QML read
    // everything anew.
    if (m_viewModel == viewModel)
        return;
    // Drops every connection from the old view model to this object, including the lambdas, which
    // were connected with `this` as their context. Otherwise the old model would go on driving the
    // pane, and setting it again later would double its connections.
    if (m_viewModel)
        disconnect(m_viewModel, nullptr, this, nullptr);
    m_viewModel = viewModel;
    if (viewModel) {
        // All six signals lead to contentChanged, so QML reads the whole content map again
        // whichever one fired, and the constructor's connection refreshes the rows too. The braced
        // list compiles only while the signals share one signature.
        for (auto signal :
             {&UninstallerViewModel::derivedValuesChanged, &UninstallerViewModel::scanReportChanged,
              &UninstallerViewModel::residueReportChanged, &UninstallerViewModel::associationReportChanged,
              &UninstallerViewModel::selectionChanged, &UninstallerViewModel::executionPhaseChanged})
            connect(viewModel, signal, this, &ApplicationDetailPresenter::contentChanged);
        // Kept apart from contentChanged, so a content change alone does not make QML fetch the
        // footprint again.
        connect(viewModel, &UninstallerViewModel::footprintReportChanged, this,
                &ApplicationDetailPresenter::footprintReportChanged);
        // Without this line a refused plan would leave the user's confirmation without any answer.
        connect(viewModel, &UninstallerViewModel::operationPlanBuildErrorChanged, this, [this] {
            // Dereferencing m_viewModel is sound here because it is the sender: the connection is
            // cut before another model takes its place. A cleared error yields an empty text and
            // so removes the sentence.
            const auto &error = m_viewModel->operationPlanBuildError();
            setUninstallRefusal(error ? ApplicationDetailText::uninstallRefusal(error->description())
                                      : QString());
        });
        // The sentence concerns the plan as it stood when it was refused, so a changed selection
        // or scan phase makes it outdated.
        for (auto signal : {&UninstallerViewModel::selectionChanged, &UninstallerViewModel::scanPhaseChanged})
            connect(viewModel, signal, this, [this] { setUninstallRefusal({}); });
    }
    // A refusal from the former view model must not be shown for the new one. The member is
    // already replaced at this point, so handlers of the signals below read the new model.
    setUninstallRefusal({});
    Q_EMIT viewModelChanged();
    Q_EMIT contentChanged();
    Q_EMIT footprintReportChanged();
    // While no list was given, store() falls back to the view model's own, so changing the view
    // model changes the ignore list as well. With a given list the store in effect stays the same
    // and no signal is due.
    if (!m_ignoreList)
        Q_EMIT ignoreListChanged();
}

// Returns the store in effect, not the one last set: after a null was set, QML reads the view
// model's own store.
QObject *ApplicationDetailPresenter::ignoreListObject() const
{
    return store();
}

void ApplicationDetailPresenter::setIgnoreList(QObject *ignoreList)
{
    // The cast yields null for a null pointer or an object of another type, and either one brings
    // back the view model's own store.
    auto *given = qobject_cast<IgnoreListStore *>(ignoreList);
    if (m_ignoreList == given)
        return;
    m_ignoreList = given;
    Q_EMIT ignoreListChanged();
}

// A given list takes precedence over the view model's. The result is null when neither exists, so
// callers have to test it.
IgnoreListStore *ApplicationDetailPresenter::store() const
{
    if (m_ignoreList)
        return m_ignoreList;
    return m_viewModel ? &m_viewModel->ignoreList() : nullptr;
}

void ApplicationDetailPresenter::setApplicationID(const QString &applicationID)
{
    if (m_applicationID == applicationID)
        return;
    m_applicationID = applicationID;
    // This is also the notify signal of the applicationID property, so one emission covers both
    // the ID and the content derived from it.
    Q_EMIT contentChanged();
}

// Searches the current scan report on each call instead of caching, so a new report takes effect
// at once. The result is a copy, which stays valid if the report is replaced; an ID that is not in
// the report gives nothing.
std::optional<InstalledApplication> ApplicationDetailPresenter::application() const
{
    if (!m_viewModel || !m_viewModel->scanReport())
        return std::nullopt;
    const QList<InstalledApplication> &all = m_viewModel->scanReport()->applications;
    const auto found = std::ranges::find(all, m_applicationID, &InstalledApplication::id);
    if (found == all.end())
        return std::nullopt;
    return *found;
}

// Keys: hasApplication, name, path, versionText, signatureName, signatureSymbol, signatureTone,
// sizeText, identityRows [{title, value}], ignoreButtonTitle, ignoreHelp, ignoreAccessibilityLabel,
// ignoreExplanation, warning (empty when none), residue and association (below), planTitle,
// planBytesText, canExport, exportHelp, canUninstall and uninstallTitle.
QVariantMap ApplicationDetailPresenter::content() const
{
    const std::optional<InstalledApplication> shown = application();
    // This map has a single key, so QML must check hasApplication before reading any other.
    if (!m_viewModel || !shown)
        return {{QStringLiteral("hasApplication"), false}};
    const InstalledApplication &app = *shown;
    const std::optional<RestrictionReason> restriction =
        ScanRules::bundleIdentifierRestriction(app.bundleIdentifier);
    // The plan's bytes come from the view model's selected application, while the texts describe
    // the one found by m_applicationID; the two are separate values. Without a selection the
    // bundle counts as 0 bytes.
    const std::optional<InstalledApplication> selected = m_viewModel->selectedApplication();
    const int selectedCount = m_viewModel->selectedResidueCount();
    const bool canExport = m_viewModel->canExportOperationPlan();
    return {
        {QStringLiteral("hasApplication"), true},
        {QStringLiteral("name"), app.name},
        {QStringLiteral("path"), app.path},
        {QStringLiteral("versionText"), ApplicationDetailText::versionText(app)},
        {QStringLiteral("signatureName"), ApplicationSignatureStates::localizedName(app.signatureState)},
        {QStringLiteral("signatureSymbol"), ApplicationDetailText::signatureSymbol(app.signatureState)},
        {QStringLiteral("signatureTone"),
         themeToneName(ApplicationDetailText::signatureTone(app.signatureState))},
        {QStringLiteral("sizeText"), ByteCountFormatter::gigabytesAndTerabytes().string(app.allocatedBytes)},
        {QStringLiteral("identityRows"), ApplicationDetailText::identityRows(app)},
        {QStringLiteral("ignoreButtonTitle"), ApplicationDetailText::applicationIgnoreButtonTitle(app)},
        {QStringLiteral("ignoreHelp"), ApplicationDetailText::applicationIgnoreHelp(app)},
        {QStringLiteral("ignoreAccessibilityLabel"),
         ApplicationDetailText::applicationIgnoreAccessibilityLabel(app)},
        {QStringLiteral("ignoreExplanation"), ApplicationDetailText::applicationIgnoreExplanation(app)},
        {QStringLiteral("warning"),
         restriction ? ApplicationDetailText::bundleIdentifierWarning(*restriction) : QString()},
        {QStringLiteral("residue"), residueSection()},
        {QStringLiteral("association"), associationSection()},
        {QStringLiteral("planTitle"), ApplicationDetailText::planTitle(selectedCount)},
        {QStringLiteral("planBytesText"),
         ApplicationDetailText::planBytesText(selected ? selected->allocatedBytes : 0,
                                              m_viewModel->selectedResidueBytes())},
        {QStringLiteral("canExport"), canExport},
        {QStringLiteral("exportHelp"), ApplicationDetailText::exportHelp(canExport)},
        {QStringLiteral("canUninstall"), m_viewModel->canUninstall()},
        {QStringLiteral("uninstallTitle"), ApplicationDetailText::uninstallButtonTitle(selectedCount)},
    };
}

// Keys: phase ("idle", "scanning", "completed"), ignoredCountText (empty below one),
// showsClearButton, canClear, summary, issuesTitle and issueLines (empty unless the completed scan
// recorded access problems). The rows are `residueRows`.
QVariantMap ApplicationDetailPresenter::residueSection() const
{
    // Relies on content() having checked m_viewModel; any new caller must do the same.
    QVariantMap section{{QStringLiteral("phase"), m_viewModel->residuePhaseId()}};
    const QList<AppResidueCandidate> residues = m_viewModel->residues();
    section[QStringLiteral("ignoredCountText")] =
        ApplicationDetailText::ignoredCountText(m_viewModel->ignoredResidueCount());
    // The button shows as soon as there are leftovers but can be used only with at least one
    // selected, so with three leftovers and no tick it is visible and disabled.
    section[QStringLiteral("showsClearButton")] = !residues.isEmpty();
    section[QStringLiteral("canClear")] = m_viewModel->selectedResidueCount() > 0;
    const std::optional<ResidueScanReport> &report = m_viewModel->residueReport();
    const bool completed = m_viewModel->residuePhase() == UninstallerViewModel::ResiduePhase::completed;
    // The issue lines wait for the completed phase, while the summary and the count in the title
    // follow any report that is present. The coverage pointer refers into the view model's report
    // and is used only during this call.
    addCoverage(section, report ? &report->coverage : nullptr,
                completed && report ? report->accessIssues() : QStringList(),
                trPane("已完成核对，未发现精确路径残留"));
    return section;
}

// Keys: phase ("disabled", "scanning", "completed"), rows [{id, item}], summary, issuesTitle and
// issueLines as for the leftovers.
QVariantMap ApplicationDetailPresenter::associationSection() const
{
    // Needs a view model, as residueSection does.
    QVariantMap section{{QStringLiteral("phase"), m_viewModel->associationPhaseId()}};
    const std::optional<AppAssociationReport> &report = m_viewModel->associationReport();
    QVariantList rows;
    // The rows appear with the report whatever the phase, unlike the issue lines below.
    if (report) {
        for (const AppAssociatedItem &item : report->items)
            rows.append(QVariantMap{{QStringLiteral("id"), item.id},
                                    {QStringLiteral("item"), UninstallItemRowText::associationRow(item)}});
    }
    section[QStringLiteral("rows")] = rows;
    const bool completed =
        m_viewModel->associationPhase() == UninstallerViewModel::AssociationPhase::completed;
    addCoverage(section, report ? &report->coverage : nullptr,
                completed && report ? report->accessIssues() : QStringList(),
                trPane("已完成核对，未发现明确关联项目"));
    return section;
}

QVariant ApplicationDetailPresenter::footprintReport() const
{
    // The invalid variant returned here is what AppFootprintPanelTexts::panel takes as no report.
    if (!m_viewModel || !m_viewModel->footprintReport())
        return {};
    return QVariant::fromValue(*m_viewModel->footprintReport());
}

QString ApplicationDetailPresenter::pendingIgnoreTitle() const
{
    return m_pendingIgnore ? m_pendingIgnore->title() : trPane("确认忽略范围");
}

QString ApplicationDetailPresenter::pendingIgnoreActionTitle() const
{
    return m_pendingIgnore ? m_pendingIgnore->actionTitle() : QString();
}

QString ApplicationDetailPresenter::pendingIgnoreMessage() const
{
    return m_pendingIgnore ? m_pendingIgnore->message() : QString();
}

QVariantMap ApplicationDetailPresenter::applicationEvidence() const
{
    const std::optional<InstalledApplication> shown = application();
    if (!shown)
        return {};
    // A found application implies a view model with a scan report, so the pointer needs no second
    // test.
    const auto &report = m_viewModel->scanReport();
    return evidenceOf({*shown}, report ? report->coverage : QList<ScanCoverage>{});
}

QVariantMap ApplicationDetailPresenter::residueEvidence(const QString &residueID) const
{
    if (!m_viewModel)
        return {};
    // Held in a local because `found` points into it; searching a temporary list would leave no
    // usable iterator.
    const QList<AppResidueCandidate> residues = m_viewModel->residues();
    const auto found = std::ranges::find(residues, residueID, &AppResidueCandidate::id);
    if (found == residues.end())
        return {};
    const auto &report = m_viewModel->residueReport();
    return evidenceOf({*found}, report ? report->coverage : QList<ScanCoverage>{});
}

QVariantMap ApplicationDetailPresenter::associationEvidence(const QString &itemID) const
{
    if (!m_viewModel || !m_viewModel->associationReport())
        return {};
    // Items and coverage come from the same report, so the one check above covers both.
    const AppAssociationReport &report = *m_viewModel->associationReport();
    const auto found = std::ranges::find(report.items, itemID, &AppAssociatedItem::id);
    if (found == report.items.end())
        return {};
    return evidenceOf({*found}, report.coverage);
}

void ApplicationDetailPresenter::requestApplicationIgnore()
{
    // If the application has left the report, nothing happens and an earlier pending request stays
    // as it is.
    if (const std::optional<InstalledApplication> shown = application())
        setPendingIgnore(UninstallIgnoreRequest::application(*shown));
}

void ApplicationDetailPresenter::requestCandidateIgnore(const QVariant &residue)
{
    // A variant of another type leaves the pending request untouched, here and in
    // requestPathIgnore. The two differ only in the scope of the request they build.
    if (const std::optional<AppResidueCandidate> candidate = residueOf(residue))
        setPendingIgnore(UninstallIgnoreRequest::residueCandidate(*candidate));
}

void ApplicationDetailPresenter::requestPathIgnore(const QVariant &residue)
{
    if (const std::optional<AppResidueCandidate> candidate = residueOf(residue))
        setPendingIgnore(UninstallIgnoreRequest::fixedPath(*candidate));
}

void ApplicationDetailPresenter::cancelIgnore()
{
    setPendingIgnore(std::nullopt);
}

void ApplicationDetailPresenter::confirmIgnore()
{
    // A repeated confirmation finds no request and so cannot add the rule twice.
    if (!m_pendingIgnore)
        return;
    // The rule is taken out first because the next line destroys the request.
    IgnoreRule rule = m_pendingIgnore->rule();
    setPendingIgnore(std::nullopt);
    // The returned task is not awaited: a QCoro task starts at once and runs on after its handle
    // is gone. It receives the store in effect now, so a later setIgnoreList does not redirect the
    // add.
    addThenReconcile(store(), m_viewModel, std::move(rule));
}

void ApplicationDetailPresenter::setResidueSelected(const QString &residueID, bool selected)
{
    // No tick is stored in this object; the new state arrives through the view model's signals and
    // updateResidueRows.
    if (m_viewModel)
        m_viewModel->setResidueSelectedByID(residueID, selected);
}

void ApplicationDetailPresenter::clearResidueSelection()
{
    if (m_viewModel)
        m_viewModel->clearResidueSelection();
}

void ApplicationDetailPresenter::acknowledgePersistenceError()
{
    if (IgnoreListStore *list = store())
        list->setPersistenceError(std::nullopt);
}

void ApplicationDetailPresenter::setPendingIgnore(std::optional<UninstallIgnoreRequest> request)
{
    // Two empty optionals compare equal, so cancelling with nothing pending emits no signal, and
    // neither does asking for the same request twice.
    if (m_pendingIgnore == request)
        return;
    m_pendingIgnore = std::move(request);
    Q_EMIT pendingIgnoreChanged();
}

void ApplicationDetailPresenter::setUninstallRefusal(const QString &text)
{
    // The clearing handlers run on every selection and scan phase change; this test keeps them
    // silent while there is no sentence to remove.
    if (m_uninstallRefusal == text)
        return;
    m_uninstallRefusal = text;
    Q_EMIT uninstallRefusalChanged();
}
