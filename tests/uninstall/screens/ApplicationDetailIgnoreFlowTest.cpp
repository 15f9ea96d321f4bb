/*
 * Drives the detail pane's ignore requests with real clicks and keys. A request opens a
 * confirmation dialog, confirming adds a rule to the ignore list, and once that rule is saved the
 * model drops what it matches. The tests compare the screen, the model and the rules in the
 * repository, since each could be wrong by itself. Saving is asynchronous, so they wait for a
 * state before acting on it, and the repository's hold and fail switches freeze or break a load or
 * save. The last test checks the evidence sheet, from which leftovers are ignored.
 */
#include "ApplicationDetailScreenFixture.h"
#include "UninstallEvidenceDetail.h"
#include "UninstallEvidenceFixtures.h"
#include "UninstallEvidenceSheetText.h"

#include <QTest>

namespace {

const QString notLoadedText = u"忽略列表尚未成功加载；为避免遗漏规则，当前不能修改列表或执行清理。"_qs;
const QString busyText = u"另一项忽略列表变更仍在保存，请稍后重试。"_qs;

// A missing object yields an empty string, so a comparison fails with a message instead of
// crashing the test.
QString textOf(QObject *object, const char *property = "text")
{
    return object ? object->property(property).toString() : QString();
}

} // namespace

class ApplicationDetailIgnoreFlowTest : public ApplicationDetailScreenFixture
{
public:
    // Atlas selected with its two leftovers, the cache ticked, the pane open.
    void openWithTickedCache()
    {
        // The order matters: the selection's scans have to deliver the leftovers before one of
        // them can be ticked.
        scanFinding({atlas, borealis});
        finishSelectionScans({cache, logs});
        open();
        model->setResidueSelected(true, cache);
        // A fatal assertion leaves only this helper. The failure is recorded, but the calling test
        // carries on.
        ASSERT_EQ(model->selectedResidueCount(), 1);
    }

    // Opens the cache's evidence from its row, then asks from the sheet for `button`.
    void requestFromSheet(const char *button)
    {
        // Looked up inside the row, because with two leftovers listed the object name alone would
        // not say whose button is meant.
        click(inResidueRow(cache.path, "residueEvidenceButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen("evidenceSheet"); }));
        click(button);
        // Waits for both halves of the change, so the next click cannot meet a sheet that is still
        // open.
        ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen("ignoreDialog") && !isOpen("evidenceSheet"); }));
    }

    // Waits until the dialog is gone, closing transition included, so that it cannot catch the
    // next click. It does not wait for the save, so callers that need the rule must wait for it
    // themselves.
    void confirm()
    {
        click("ignoreConfirmButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !isVisible("ignoreDialog"); }));
    }

    // Open, or still running its closing transition.
    bool isVisible(const char *objectName) const { return popup(objectName)->property("visible").toBool(); }

    QString dialogTitle() const { return textOf(popup("ignoreDialog"), "title"); }
    QString alertMessage() const { return textOf(popup("ignoreSaveFailureAlert"), "message"); }
};

// Follows one leftover rule all the way: the dialog's wording, the stored rule, the row that
// disappears, the cleared tick and the count of ignored items.
TEST_F(ApplicationDetailIgnoreFlowTest, ConfirmedLeftoverRuleIsSavedAndTheLeftoverLeavesListAndTicks)
{
    openWithTickedCache();
    requestFromSheet("ignoreCandidateButton");
    EXPECT_EQ(dialogTitle(), u"仅忽略这个卸载残留候选？"_qs);
    EXPECT_EQ(
        textOf(popup("ignoreDialog"), "message").toStdString(),
        QString(u"只匹配 Bundle Identifier com.example.atlas、残留类别 缓存 与完整路径同时相等的候选：" +
                cache.path + u"。")
            .toStdString());
    picture(u"application-detail-ignore-confirmation.png"_qs);
    confirm();

    // The rule reaches the repository first and the rows follow, so each is waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->storedRules().size() == 1; }));
    EXPECT_EQ(repository->storedRules().first().kind,
              IgnoreRuleKind::residueCandidate(cache.bundleIdentifier, cache.kind, cache.path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItems("residueRow").size() == 1; }));
    // The rule also demands the same category and the same full path, so the other leftover stays.
    EXPECT_EQ(model->residues(), QList<AppResidueCandidate>{logs});
    EXPECT_TRUE(model->selectedResidueIDs().isEmpty());
    EXPECT_EQ(textOf(item("ignoredResidueCount")), u"已忽略 1 项"_qs);
    EXPECT_FALSE(isOpen("ignoreSaveFailureAlert"));
}

// The add outlives the pane: once the slow save ends, the rule is in the file and the model has
// dropped the leftover from its ticks, though nothing shows the pane any more.
TEST_F(ApplicationDetailIgnoreFlowTest, ConfirmedAddFinishesAfterThePaneIsGone)
{
    openWithTickedCache();
    // Set before confirming, so that the save begins and then hangs until it is released.
    repository->holdSaves = true;
    requestFromSheet("ignorePathButton");
    confirm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->heldSaves() == 1; }));
    // Read before the harness goes, since the warnings go with it.
    EXPECT_TRUE(harness->warnings().isEmpty()) << harness->warnings().join(u'\n').toStdString();
    // Takes the window and its QML objects away while the save is still pending.
    harness.reset();

    repository->releaseSaves();
    // With the screen gone, the model is where the end of the save can be seen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->selectedResidueIDs().contains(cache.id); }));
    ASSERT_EQ(repository->storedRules().size(), 1);
    EXPECT_EQ(repository->storedRules().first().kind, IgnoreRuleKind::fixedPath(cache.path));
    EXPECT_EQ(model->residues(), QList<AppResidueCandidate>{logs});
}

// The rule arrived meanwhile from elsewhere: confirming the identical request changes nothing and
// raises no alert.
TEST_F(ApplicationDetailIgnoreFlowTest, IdenticalRuleChangesNothingAndRaisesNoAlert)
{
    openWithTickedCache();
    requestFromSheet("ignorePathButton");
    EXPECT_EQ(dialogTitle(), u"忽略这个精确固定路径？"_qs);
    // The dialog is already open at this point, so the confirmation below carries a request that
    // has meanwhile become a duplicate.
    addRuleToList(IgnoreRule::fixedPath(cache.path));
    ASSERT_EQ(repository->storedRules().size(), 1);
    // Kept because kind and number would look the same if the rule had been replaced by an equal
    // one. Only the id tells them apart.
    const QUuid existing = repository->storedRules().first().id;

    confirm();
    // An alert that must not appear can only be ruled out after the list has settled and the
    // pending events have run. Checked at once, the test could pass too early.
    ASSERT_TRUE(waitUntilListSettled());
    QCoreApplication::processEvents();
    EXPECT_EQ(repository->storedRules().size(), 1);
    EXPECT_EQ(repository->storedRules().first().id, existing);
    EXPECT_FALSE(list->persistenceError());
    EXPECT_FALSE(isOpen("ignoreSaveFailureAlert"));
    EXPECT_EQ(model->residues(), QList<AppResidueCandidate>{logs});
}

// Whatever the store refuses or fails to save is shown in the alert; the rules stay as they were and
// "好" clears the error, so the alert does not come back by itself.
TEST_F(ApplicationDetailIgnoreFlowTest, RefusedOrFailedAddsShowTheAlertAndKeepTheRules)
{
    // arrange puts the store into the state that makes the add fail. The message is judged by a
    // function because a failed save puts variable detail between a fixed beginning and a fixed
    // end.
    struct Case
    {
        const char *name;
        std::function<void(ApplicationDetailIgnoreFlowTest &)> arrange;
        std::function<bool(const QString &)> expectedMessage;
    };
    const Case cases[]{
        {"still loading",
         [](ApplicationDetailIgnoreFlowTest &t) {
             // The hold comes before the reload, so the list is still loading when the request is
             // confirmed.
             t.repository->holdLoads = true;
             t.list->startReload();
             ASSERT_EQ(t.list->loadStateId(), u"loading"_qs);
         },
         [](const QString &message) { return message == notLoadedText; }},
        {"save fails", [](ApplicationDetailIgnoreFlowTest &t) { t.repository->failSaves = true; },
         [](const QString &message) {
             return message.startsWith(u"忽略列表未能保存："_qs) && message.endsWith(u" 当前规则未改变。"_qs);
         }},
        {"another change saving",
         [](ApplicationDetailIgnoreFlowTest &t) {
             t.repository->holdSaves = true;
             // The lambda captures nothing and takes the store and the rule as parameters.
             // Parameters live on in the coroutine's frame, while captures would vanish with the
             // temporary lambda at the end of this statement, before the held save resumes.
             [](IgnoreListStore &store, IgnoreRule rule) -> QCoro::Task<> {
                 co_await store.add(std::move(rule));
             }(*t.list, IgnoreRule::fixedPath(u"/elsewhere/first"_qs));
             // The other change must be under way first; otherwise the request from the dialog
             // could win and would not be turned down.
             ASSERT_TRUE(QTest::qWaitFor([&] { return t.list->isMutating(); }));
         },
         [](const QString &message) { return message == busyText; }},
    };
    // All cases share one fixture, so each has to undo its switches and rules at the end.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openWithTickedCache();
        c.arrange(*this);
        click("applicationIgnoreButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen("ignoreDialog"); }));
        confirm();
        ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen("ignoreSaveFailureAlert"); }));
        EXPECT_TRUE(c.expectedMessage(alertMessage())) << alertMessage().toStdString();
        EXPECT_EQ(textOf(popup("ignoreSaveFailureAlert"), "title"), u"忽略列表未能保存"_qs);
        picture(u"application-detail-ignore-alert-"_qs + QString::fromLatin1(c.name).replace(u' ', u'-') +
                u".png"_qs);
        // Nothing of the request took effect: Atlas stays selected with its tick.
        EXPECT_EQ(model->selectedApplicationID(), atlas.id);
        EXPECT_EQ(model->selectedResidueIDs(), QSet<QString>{cache.id});

        click("alertOkButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !isVisible("ignoreSaveFailureAlert"); }));
        EXPECT_FALSE(list->persistenceError());

        // The switches are cleared before the release, so that whatever starts afterwards is not
        // held or failed again.
        repository->holdLoads = repository->holdSaves = repository->failSaves = false;
        repository->releaseLoads();
        repository->releaseSaves();
        // Removing the rules below needs a list that has finished loading and saving.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isOperational(); }));
        // Only the change started elsewhere reached the file.
        for (const IgnoreRule &rule : repository->storedRules())
            EXPECT_EQ(rule.kind, IgnoreRuleKind::fixedPath(u"/elsewhere/first"_qs));
        // Leaves an empty list, so the next case can again tell that its own request added
        // nothing.
        removeAllRules();
    }
}

TEST_F(ApplicationDetailIgnoreFlowTest, CancelAndEscapeLeaveTheListUntouched)
{
    openWithTickedCache();
    requestFromSheet("ignoreCandidateButton");
    click("ignoreCancelButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isVisible("ignoreDialog"); }));
    // Closing must also discard the request itself, not merely hide the dialog that asked about
    // it.
    EXPECT_FALSE(presenter()->property("hasPendingIgnore").toBool());

    click("applicationIgnoreButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen("ignoreDialog"); }));
    QTest::keyClick(harness->window(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isVisible("ignoreDialog"); }));
    EXPECT_FALSE(presenter()->property("hasPendingIgnore").toBool());

    // Gives queued work a chance to run, so that an add started by mistake could show up in the
    // checks below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->rules().isEmpty());
    EXPECT_TRUE(repository->storedRules().isEmpty());
    EXPECT_EQ(model->residues().size(), 2);
    EXPECT_EQ(model->selectedResidueIDs(), QSet<QString>{cache.id});
}

// A dialog keeps the control that last had its focus: pressed from the keyboard, the action button
// holds it as the dialog closes. The next request opens the dialog again on 取消, so that a key
// press there adds nothing.
TEST_F(ApplicationDetailIgnoreFlowTest, ARequestAfterOneConfirmedFromTheKeyboardOpensOnCancel)
{
    // Returns an empty name while nothing has the focus, which lets the waits below simply try
    // again.
    const auto focusedName = [&] {
        const QQuickItem *focused = harness->window()->activeFocusItem();
        return focused ? focused->objectName() : QString();
    };
    openWithTickedCache();
    // Key presses and active focus depend on the window being active.
    harness->window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness->window()));
    requestFromSheet("ignoreCandidateButton");
    // The opening focus is placed once the dialog's own handlers have run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == u"ignoreCancelButton"_qs; }))
        << "the dialog opened on " << focusedName().toStdString();
    QTest::keyClick(harness->window(), Qt::Key_Tab);
    // Checked before the key press, because Space on 取消 would close the dialog just the same and
    // add no rule.
    ASSERT_EQ(focusedName(), u"ignoreConfirmButton"_qs);
    QTest::keyClick(harness->window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isVisible("ignoreDialog"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return repository->storedRules().size() == 1; }));
    // The ignored row has to be gone before the remaining leftover's button is located and
    // clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItems("residueRow").size() == 1; }));

    click(inResidueRow(logs.path, "residueEvidenceButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen("evidenceSheet"); }));
    click("ignoreCandidateButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen("ignoreDialog") && !isOpen("evidenceSheet"); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusedName() == u"ignoreCancelButton"_qs; }))
        << "the dialog opened again on " << focusedName().toStdString();
    // Space acts on whichever button has the focus. On 取消 it closes the dialog and one rule
    // remains; on the confirming button it would store a second one.
    QTest::keyClick(harness->window(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isVisible("ignoreDialog"); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(repository->storedRules().size(), 1);
    EXPECT_EQ(model->residues(), QList<AppResidueCandidate>{logs});
}

// Ignoring the application shown hides it: the model drops its selection and the work for it, so the
// browser puts its placeholder in place of the pane.
TEST_F(ApplicationDetailIgnoreFlowTest, IgnoringTheSelectedApplicationClearsTheSelection)
{
    openWithTickedCache();
    EXPECT_EQ(textOf(item("applicationIgnoreButton")), u"忽略同 Bundle ID 应用"_qs);
    click("applicationIgnoreButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen("ignoreDialog"); }));
    EXPECT_EQ(dialogTitle(), u"忽略 Bundle Identifier 完全相同的应用？"_qs);
    // The message names the path of the selected application, but the rule saved below consists of
    // the Bundle Identifier alone.
    EXPECT_TRUE(textOf(popup("ignoreDialog"), "message").endsWith(atlas.path + u"。"));
    confirm();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->selectedApplicationID().has_value(); }));
    ASSERT_EQ(repository->storedRules().size(), 1);
    EXPECT_EQ(repository->storedRules().first().kind,
              IgnoreRuleKind::applicationBundleIdentifier(*atlas.bundleIdentifier));
    EXPECT_TRUE(model->selectedResidueIDs().isEmpty());
    // The leftovers found for the application are dropped along with it, so the phase returns to
    // idle instead of staying completed.
    EXPECT_EQ(model->residuePhase(), UninstallerViewModel::ResiduePhase::idle);
    EXPECT_EQ(model->applications(), QList<InstalledApplication>{borealis});
    EXPECT_FALSE(content().value(u"hasApplication"_qs).toBool());
}

// Each evidence button shows its item bound to the record of its own scan context and scope, not to
// a record of the same scope from another scan.
TEST_F(ApplicationDetailIgnoreFlowTest, EvidenceSheetShowsEachItemWithItsExactRecord)
{
    using namespace UninstallEvidenceFixtures;
    scanFinding({atlas});
    // One leftover and one association are enough, and they let the loop click each evidence
    // button by its object name.
    ResidueScanReport leftovers = residueReport({cache});
    ScanCoverage cacheRecord =
        record(cache.evidenceOrigin.scopeID, CoverageStatus::completed, cache.evidenceOrigin.context);
    ScanCoverage staleCache =
        record(cache.evidenceOrigin.scopeID, CoverageStatus::cancelled, otherScanContext());
    // The record of the other scan has the same scope and comes first. A lookup by scope alone
    // would pick it and show cancelled instead of completed.
    leftovers.coverage = {staleCache, cacheRecord};
    AppAssociationReport background;
    background.items = {association(false)};
    const ScanCoverage agentsRecord = record(u"scope-agents"_qs, CoverageStatus::partial);
    // The same trap for the background items: inaccessible from the other scan comes first, and
    // partial is the record that belongs to the item.
    background.coverage = {record(u"scope-agents"_qs, CoverageStatus::inaccessible, otherScanContext()),
                           agentsRecord};
    // The last call of each scanner is its most recent scan, and finishing it by hand delivers the
    // reports built above.
    residueScanner->calls.finish(residueScanner->calls.size() - 1, leftovers);
    associationScanner->calls.finish(associationScanner->calls.size() - 1, background);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return model->residuePhase() == UninstallerViewModel::ResiduePhase::completed &&
               model->associationPhase() == UninstallerViewModel::AssociationPhase::completed;
    }));
    open();

    // The bundle's record is looked up in the model's own report, which must hold one for the
    // scope Atlas came from, as the result is dereferenced at once.
    const ScanCoverage bundleRecord =
        *std::ranges::find(model->scanReport()->coverage, atlas.evidenceOrigin.scopeID,
                           [](const ScanCoverage &r) { return r.scope.id; });
    struct Case
    {
        const char *button;
        UninstallEvidenceSource source;
        ScanCoverage expected;
    };
    const Case cases[]{
        {"bundleEvidenceButton", {atlas}, bundleRecord},
        {"residueEvidenceButton", {cache}, cacheRecord},
        {"associationEvidenceButton", {association(false)}, agentsRecord},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        click(c.button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen("evidenceSheet"); }));
        // Read while the sheet is open, because closing it clears the property.
        QVariantMap shown = detail()->property("presentedEvidence").toMap();
        QVariantMap expected = UninstallEvidenceSheetText::of(UninstallEvidenceDetail{c.source, c.expected});
        // take() removes the leftover's entry from the shown map while its presence is checked: it
        // must exist for a leftover and for no other source. Its content is not compared, so it is
        // removed from the expected map as well.
        EXPECT_EQ(shown.take(u"residue"_qs).isValid(), c.source.residue() != nullptr);
        expected.remove(u"residue"_qs);
        EXPECT_EQ(shown, expected);
        picture(u"application-detail-evidence-"_qs + QString::fromLatin1(c.button) + u".png"_qs);
        click("evidenceCloseButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !isVisible("evidenceSheet"); }));
        // Once the sheet has closed nothing may remain, or the next case could read the previous
        // item's evidence.
        EXPECT_FALSE(detail()->property("presentedEvidence").isValid());
    }
}
