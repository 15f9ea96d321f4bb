/*
 * Puts the model into a chosen scan state, opens the pane and checks what its named items show as
 * results, ticks, rules and selections change. The scanners are latched, so a test decides when a
 * phase ends by finishing their calls. The pane can be opened before or after that, because it
 * follows the model. Where a result arrives through the event loop the test waits for it; where it
 * does not wait, the change has to show at once. Several tests also read the model, to prove that
 * a click or call changed the selection or left it alone.
 */
#include "ApplicationDetailScreenFixture.h"
#include "ApplicationDetailText.h"
#include "UninstallEvidenceFixtures.h"

#include <QTest>

namespace {

using Model = UninstallerViewModel;

QString textOf(QQuickItem *item)
{
    // A missing item gives an empty string, so the test fails on a text mismatch instead of
    // crashing on a null pointer.
    return item ? item->property("text").toString() : QString();
}

// A completed record of a leftover place with `accessIssues` unreadable entries, two of them sampled.
ScanCoverage placeWithAccessIssues(const AppResidueCandidate &residue, qint64 accessIssues)
{
    // The scope ID and context come from the leftover's own evidence origin, so the record
    // describes the place that leftover was found in.
    ScanCoverage record = UninstallEvidenceFixtures::record(
        residue.evidenceOrigin.scopeID, CoverageStatus::partial, residue.evidenceOrigin.context);
    record.scope.scanner = ScannerKind::residue;
    record.scope.rootPath = residue.rootPath;
    // The counts are set by hand and do not follow from the list of samples. With 5 issues and 2
    // samples, only code that reads the count arrives at 5.
    record.issueCount = accessIssues;
    record.accessIssueCount = accessIssues;
    ScanIssue sample =
        UninstallEvidenceFixtures::issue(u"无法读取 <b>" + residue.path + u"/locked</b>", true);
    sample.path = residue.path + u"/locked";
    record.issues = {sample, sample};
    // Only the path of the second sample changes; its message is a copy and still names the first
    // one.
    record.issues[1].path = residue.path + u"/locked2";
    return record;
}

} // namespace

class ApplicationDetailScreenTest : public ApplicationDetailScreenFixture
{
};

// Uninstall can be asked for as soon as the application is selected (no leftover can be ticked
// yet); the plan can only be exported once the leftover scan has completed.
TEST_F(ApplicationDetailScreenTest, LeftoverScanProgressesToRowsThatDriveThePlanRow)
{
    // Leaves Atlas selected with its leftover and background item scans still held, so the pane
    // opens in its progress state.
    scanFinding({atlas});
    open();
    EXPECT_TRUE(isShown("residueProgress"));
    EXPECT_TRUE(isShown("associationProgress"));
    EXPECT_FALSE(isShown("residueRow"));
    EXPECT_FALSE(isShown("clearResidueSelectionButton"));
    EXPECT_TRUE(item("uninstallButton")->isEnabled());
    EXPECT_FALSE(item("exportPlanButton")->isEnabled());
    EXPECT_EQ(textOf(item("uninstallButton")), u"仅卸载 APP"_qs);
    EXPECT_EQ(textOf(item("applicationName")), u"Atlas"_qs);
    EXPECT_EQ(textOf(item("versionText")), u"版本 1.0"_qs);
    picture(u"application-detail-scanning.png"_qs);

    finishSelectionScans({cache, logs});
    // The rows appear only after the finished report has passed through the event loop, so their
    // number is waited for before anything else is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItems("residueRow").size() == 2; }));
    EXPECT_FALSE(isShown("residueProgress"));
    EXPECT_TRUE(item("exportPlanButton")->isEnabled());
    EXPECT_TRUE(isShown("clearResidueSelectionButton"));
    // The button appears together with the rows but stays disabled until something is ticked.
    EXPECT_FALSE(item("clearResidueSelectionButton")->isEnabled());
    EXPECT_EQ(textOf(item("planTitle")), u"本次方案：应用本体 + 0 项残留"_qs);

    // Both rows contain a tick box of the same name, so the click has to go through the row with
    // the cache's path.
    click(inResidueRow(cache.path, "residueTickBox"));
    EXPECT_EQ(model->selectedResidueIDs(), QSet<QString>{cache.id});
    EXPECT_EQ(textOf(item("uninstallButton")), u"卸载 APP 与所选残留"_qs);
    EXPECT_EQ(textOf(item("planTitle")), u"本次方案：应用本体 + 1 项残留"_qs);
    // The expected text comes from the same text function, so this checks which amounts go in and
    // not the wording: Atlas plus the ticked cache of 300,000,000 bytes, without the 2,000 bytes
    // of the unticked logs.
    EXPECT_EQ(content().value(u"planBytesText"_qs).toString(),
              ApplicationDetailText::planBytesText(atlas.allocatedBytes, cache.allocatedBytes));
    EXPECT_TRUE(item("clearResidueSelectionButton")->isEnabled());
    picture(u"application-detail-leftovers.png"_qs);

    click("exportPlanButton");
    click("uninstallButton");
    // The owner is the first child of the window's content. A count of exactly 1 shows that one
    // click makes one request.
    EXPECT_EQ(harness->window()->contentItem()->childItems().first()->property("exports").toInt(), 1);
    EXPECT_EQ(harness->window()->contentItem()->childItems().first()->property("uninstalls").toInt(), 1);

    click("clearResidueSelectionButton");
    EXPECT_TRUE(model->selectedResidueIDs().isEmpty());
    EXPECT_FALSE(item("clearResidueSelectionButton")->isEnabled());
}

// Both cases run in one test, each with a new scan and a new scene. A missing and a malformed
// identifier differ in the value and the warning shown, but both end with closed buttons and an
// ignore scope reduced to the exact path.
TEST_F(ApplicationDetailScreenTest, UnusableIdentifiersKeepTheIdentityButCloseBothButtons)
{
    struct Case
    {
        std::optional<QString> identifier;
        QString shownIdentifier;
        QString warning;
        QString picture;
    };
    const Case cases[]{
        {std::nullopt, u"无法读取"_qs,
         u"缺少 Bundle Identifier，无法进行可解释的残留与关联分析。可以继续查看应用信息，但卸载按钮已关闭。"_qs,
         u"application-detail-missing-identifier.png"_qs},
        {u"not an identifier"_qs, u"not an identifier"_qs,
         u"Bundle Identifier 格式不符合固定规则，残留与关联范围已保留为结构化跳过记录。请修复应用元数据后重新扫描。"_qs,
         u"application-detail-invalid-identifier.png"_qs},
    };
    // The fixture's applications use 11 and 12, so the two cases get 13 and 14 and do not share an
    // inode with those or with each other.
    quint64 inode = 13;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shownIdentifier.toStdString());
        InstalledApplication odd = application(QStringLiteral("Odd"), inode++);
        odd.bundleIdentifier = c.identifier;
        // With the version gone and the build number kept, the version line has to fall back to
        // the build alone.
        odd.version.reset();
        odd.buildNumber = u"77"_qs;
        odd.signatureState = ApplicationSignatureState::unavailable;
        scanFinding({odd});
        finishSelectionScans({});
        open();
        const QVariantList rows = content().value(u"identityRows"_qs).toList();
        // A fatal check, because the lines below index into the list.
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0].toMap().value(u"value"_qs).toString(), c.shownIdentifier);
        // A missing signer reads as unreadable, while a missing team identifier on the next row
        // reads as none.
        EXPECT_EQ(rows[1].toMap().value(u"value"_qs).toString(), u"无法读取"_qs);
        EXPECT_EQ(rows[2].toMap().value(u"value"_qs).toString(), u"无"_qs);
        EXPECT_EQ(textOf(item("versionText")), u"构建 77"_qs);
        EXPECT_EQ(item("signatureSymbol")->property("name").toString(), u"questionmark.circle"_qs);
        EXPECT_TRUE(isShown("bundleIdentifierWarning"));
        EXPECT_EQ(textOf(item("bundleIdentifierWarningText")), c.warning);
        EXPECT_FALSE(item("uninstallButton")->isEnabled());
        // Both scans have completed by now, so it is the identifier and not a pending scan that
        // keeps the export closed.
        EXPECT_FALSE(item("exportPlanButton")->isEnabled());
        EXPECT_EQ(textOf(item("applicationIgnoreButton")), u"忽略此应用路径"_qs);
        EXPECT_EQ(textOf(item("ignoreExplanation")),
                  u"此应用的 Bundle Identifier 缺失或无效，忽略范围已退化为精确应用路径：" + odd.path +
                      u"。");
        picture(c.picture);
    }
}

// A leftover list left empty by an ignore rule shows the coverage verdict with the ignored count and
// no "全部不选"; the access problems of the scan are counted from every record, not from the samples.
TEST_F(ApplicationDetailScreenTest, EmptyLeftoverListShowsTheVerdictIgnoredCountAndAccessIssues)
{
    scanFinding({atlas});
    ResidueScanReport report = residueReport({cache});
    // The title must show 5 + 4 = 9. Counting samples would give 2 + 2 = 4, and counting only the
    // place of the listed leftover would give 5.
    report.coverage = {placeWithAccessIssues(cache, 5), placeWithAccessIssues(logs, 4)};
    // The scanners are finished by hand because the report carries its own coverage. The last
    // index is the call made for the current selection.
    residueScanner->calls.finish(residueScanner->calls.size() - 1, report);
    associationScanner->calls.finish(associationScanner->calls.size() - 1, AppAssociationReport{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->residuePhase() == Model::ResiduePhase::completed; }));
    open();
    EXPECT_TRUE(isShown("residueRow"));
    EXPECT_TRUE(isShown("residueAccessIssues"));
    EXPECT_EQ(item("residueAccessIssues")->property("title").toString(), u"查看原有扫描提示（9）"_qs);

    // The rule goes straight into the list and not through the pane's buttons, so the pane has to
    // follow changes made elsewhere.
    addRuleToList(IgnoreRule::residueCandidate(cache));

    ASSERT_TRUE(QTest::qWaitFor([&] { return isShown("residueEmptyView"); }));
    EXPECT_FALSE(isShown("residueRow"));
    EXPECT_EQ(textOf(item("ignoredResidueCount")), u"已忽略 1 项"_qs);
    EXPECT_FALSE(isShown("clearResidueSelectionButton"));
    // The access problems belong to the coverage records, so they stay although the only row is
    // now hidden.
    EXPECT_TRUE(isShown("residueAccessIssues"));
    picture(u"application-detail-leftovers-empty.png"_qs);
}

TEST_F(ApplicationDetailScreenTest, BackgroundItemsShowTheirPhaseRowsOrVerdict)
{
    // Turned off in the settings: the notice instead of rows or progress.
    model->startScanWithSettings({{u"analyzeAssociatedComponents"_qs, false}});
    applicationScanner->calls.finish(applicationScanner->calls.size() - 1, scanReport({atlas}));
    // The finished scan selects an application by itself. value_or() lets a missing selection
    // count as empty, so the wait goes on until there is one.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !model->selectedApplicationID().value_or(QString()).isEmpty(); }));
    finishSelectionScans({});
    open();
    EXPECT_TRUE(isShown("associationDisabledView"));
    // Switched off is a state of its own: it must look neither like a running scan nor like a scan
    // that found nothing.
    EXPECT_FALSE(isShown("associationProgress"));
    EXPECT_FALSE(isShown("associationEmptyView"));
    picture(u"application-detail-associations-disabled.png"_qs);

    // On again: rows for the items found, the verdict when there are none.
    model->startScan(std::nullopt);
    applicationScanner->calls.finish(applicationScanner->calls.size() - 1, scanReport({atlas, borealis}));
    // Waits for the scan phase and not for a selection, because the selection left by the first
    // scan could satisfy such a wait too early. Borealis is in this report so that it can be
    // selected further down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->scanPhase() == Model::ScanPhase::completed; }));
    AppAssociationReport found;
    found.items = {UninstallEvidenceFixtures::association(true),
                   UninstallEvidenceFixtures::association(false)};
    residueScanner->calls.finish(residueScanner->calls.size() - 1, residueReport({}));
    associationScanner->calls.finish(associationScanner->calls.size() - 1, found);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleItems("associationRow").size() == 2; }));
    EXPECT_FALSE(isShown("associationDisabledView"));
    EXPECT_FALSE(isShown("associationEmptyView"));
    EXPECT_TRUE(isShown("residueEmptyView"));
    picture(u"application-detail-associations.png"_qs);

    // A new selection starts its own background item scan, so progress has to replace Atlas's two
    // rows before the empty verdict can appear.
    model->selectApplication(borealis.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return isShown("associationProgress"); }));
    finishSelectionScans({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return isShown("associationEmptyView"); }));
    EXPECT_FALSE(isShown("associationRow"));
}

// The pane's mend for a plan that cannot be frozen: the confirmed uninstall would otherwise do
// nothing without a word.
TEST_F(ApplicationDetailScreenTest, RefusedFreezeSaysWhyUntilTheSelectionChanges)
{
    // A leftover that names another identifier cannot join Atlas's plan.
    const AppResidueCandidate foreign = residue(borealis, AppResidueKind::logs, 31);
    scanFinding({atlas});
    finishSelectionScans({cache, foreign});
    open();
    model->setResidueSelected(true, foreign);
    // The model accepts the foreign leftover as a tick. The mismatch comes to light only when
    // startUninstall() builds the plan, so there is nothing to report yet.
    EXPECT_FALSE(isShown("uninstallRefusal"));

    model->startUninstall();
    // Must hold before the description is read below, since that dereferences the optional.
    ASSERT_TRUE(model->operationPlanBuildError());
    ASSERT_TRUE(QTest::qWaitFor([&] { return isShown("uninstallRefusal"); }));
    EXPECT_EQ(textOf(item("uninstallRefusalText")),
              u"未能开始卸载：" + model->operationPlanBuildError()->description());
    picture(u"application-detail-refused-freeze.png"_qs);

    model->setResidueSelected(false, foreign);
    // Checked without a wait: the notice has to go with the change of selection itself and not
    // with the next attempt.
    EXPECT_FALSE(isShown("uninstallRefusal"));
    // The cache was never ticked, so with the foreign leftover removed no leftover is selected and
    // the run starts.
    model->startUninstall();
    EXPECT_EQ(model->executionPhase(), Model::ExecutionPhase::running);
    EXPECT_FALSE(isShown("uninstallRefusal"));
}

// "全部不选" changes nothing while an uninstall runs or while the ignore list saves a change.
TEST_F(ApplicationDetailScreenTest, ClearingTheTicksIsInertWhileBusy)
{
    scanFinding({atlas});
    finishSelectionScans({cache, logs});
    open();
    model->setResidueSelected(true, cache);

    // With saves held, the add stays pending and isMutating() remains true for as long as the
    // check needs it.
    repository->holdSaves = true;
    // The rule names a path that belongs to neither leftover, so the tick cannot vanish because
    // its row became ignored.
    [](IgnoreListStore &store, IgnoreRule rule) -> QCoro::Task<> {
        co_await store.add(std::move(rule));
    }(*list, IgnoreRule::fixedPath(u"/elsewhere"_qs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isMutating(); }));
    // Calls the presenter directly, because click() insists on an enabled target. This way the
    // call itself is shown to do nothing, whatever the button's state.
    QMetaObject::invokeMethod(presenter(), "clearResidueSelection");
    EXPECT_EQ(model->selectedResidueIDs(), QSet<QString>{cache.id});
    // The list has to settle first, so that in the second half only the running uninstall can be
    // what keeps the tick.
    repository->releaseSaves();
    ASSERT_TRUE(waitUntilListSettled());

    model->startUninstall();
    ASSERT_EQ(model->executionPhase(), Model::ExecutionPhase::running);
    QMetaObject::invokeMethod(presenter(), "clearResidueSelection");
    EXPECT_EQ(model->selectedResidueIDs(), QSet<QString>{cache.id});
}

TEST_F(ApplicationDetailScreenTest, ExportFeedbackLineFollowsItsKind)
{
    scanFinding({atlas});
    finishSelectionScans({});
    open();
    EXPECT_FALSE(isShown("exportFeedbackLine"));
    // The feedback is a property of the owner, which starts as null and so gives no line. Setting
    // it stands for the outer screen reporting the end of an export.
    QObject *owner = harness->window()->contentItem()->childItems().first();
    struct Case
    {
        const char *kind;
        const char *symbol;
    };
    for (const Case c : {Case{"success", "checkmark.circle.fill"}, Case{"cancelled", "xmark.circle"},
                         Case{"failure", "exclamationmark.triangle.fill"}}) {
        owner->setProperty("feedback", QVariantMap{{u"kind"_qs, QString::fromLatin1(c.kind)},
                                                   {u"message"_qs, u"计划 <b>已导出</b>"_qs}});
        // No wait is needed, since setting the property updates the bindings that depend on it
        // before setProperty() returns.
        ASSERT_TRUE(isShown("exportFeedbackLine"));
        EXPECT_EQ(item("exportFeedbackSymbol")->property("name").toString(), QLatin1String(c.symbol));
        // The message contains markup characters and has to reach the text item unchanged, neither
        // escaped nor stripped.
        EXPECT_EQ(textOf(item("exportFeedbackMessage")), u"计划 <b>已导出</b>"_qs);
    }
}
