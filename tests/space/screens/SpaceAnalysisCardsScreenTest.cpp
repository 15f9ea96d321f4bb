/*
 * Runs the diagnosis card and the change card in a real window and checks their state, texts,
 * accessibility and pictures. Both cards watch one results model; a test feeds it by starting a
 * scan and answering the gated scanner with a prepared outcome, and the change card passes that
 * outcome on to a history store in a temporary folder. The store and the screen exist only after
 * load(), so it has to come before anything that reaches into a card. Delivery and storing may
 * finish later, which is why the helpers poll instead of reading at once. Files are really created
 * and deleted, because the sample rows depend on what is on disk.
 */
#include "SpaceAnalysisChangePresenter.h"
#include "TestTemporaryFolder.h"
#include "SpaceAnalysisDiagnosisPresenter.h"
#include "SpaceAnalysisResultsViewModel.h"
#include "SpaceChangeHistoryDocument.h"

#include "../SpaceChangeTestSupport.h"
#include "AccessibleTree.h"
#include "ChineseLocale.h"
#include "FixedClock.h"
#include "IgnoreListStore.h"
#include "InMemoryIgnoreRuleRepository.h"
#include "InjectedApplicationActivation.h"
#include "InjectedTrashMover.h"
#include "SpaceAnalysisTrashExecutor.h"
#include "SpaceAnalysisTrashViewModel.h"
#include "InjectedFileManagerRevealer.h"
#include "QmlTestHarness.h"
#include "SettledPicture.h"
#include "SpaceAnalysisGatedScanner.h"
#include "SpaceAnalysisOutcomeBuilder.h"

#include <QAccessibleInterface>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace SpaceChangeTestSupport;

// The Loader is what lets a test take the cards away and bring them back: setting shown to false
// destroys both, setting it to true builds new ones over the same model and store. The cards
// property is null in between, and the aliases give C++ a way to each view.
const QByteArray cardsScreen = R"(
import QtQuick
import QtQuick.Layouts
import Mirelune.Style
import Mirelune.Space
Item {
    id: screen
    property SpaceAnalysisResultsViewModel model
    property SpaceChangeHistoryStore history
    property SpaceAnalysisTrashViewModel trash
    property QtObject activation
    property bool recording: true
    property bool shown: true
    readonly property Item cards: loader.item
    AuroraBackground { anchors.fill: parent }
    Loader {
        id: loader
        x: 24
        y: 24
        width: parent.width - 48
        active: screen.shown
        sourceComponent: ColumnLayout {
            property alias diagnosis: diagnosisView
            property alias change: changeView
            spacing: 24
            SpaceAnalysisDiagnosisView {
                id: diagnosisView
                results: screen.model
                trash: screen.trash
                activation: screen.activation
            }
            SpaceAnalysisChangeView {
                id: changeView
                results: screen.model
                history: screen.history
                recordingEnabled: screen.recording
            }
        }
    }
}
)";

// Stands in for the random source so that salts repeat from run to run.
class FixedSalt final : public SpaceChangeRandomSource
{
public:
    std::optional<QString> randomSaltHex(int byteCount) const override
    {
        // Two hex digits make one byte, so 16 bytes give 32 sevens.
        return QString(byteCount * 2, u'7');
    }
};

class SpaceCardsScreenTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    void TearDown() override
    {
        // The pointer is still null when load() was not reached or could not create the screen;
        // warnings are checked only for a screen that came up.
        if (m_screen) {
            EXPECT_TRUE(m_harness.warnings().isEmpty()) << m_harness.warnings().join(u'\n').toStdString();
        }
        // Answers each scan with a null outcome so that none is left waiting at the gate. The loop
        // also covers calls a test has answered already, so finish() has to accept a second answer
        // for the same index.
        for (qsizetype i = 0; i < qsizetype(m_scanner->calls.size()); ++i)
            m_scanner->finish(i, nullptr);
    }

    SpaceChangeStoragePaths paths() const
    {
        // The folder is the same on each call within a test, which is what lets a second load()
        // find the records written through the first store.
        return SpaceChangeStoragePaths::in(m_home.path() + u"/Mirelune");
    }

    // Loads both cards over a store reading the temporary folder as it is now.
    void load(QSize size = QSize(900, 1400))
    {
        // Assigning here destroys the store of an earlier load(). A test that loads twice
        // therefore hides its cards first, so that none is still working with the old store.
        m_store = std::make_unique<SpaceChangeHistoryStore>(std::make_shared<LocalSpaceChangeFileAccess>(),
                                                            std::make_shared<FixedSalt>(), paths(),
                                                            m_clock.clock());
        // QML receives plain pointers; the fixture keeps ownership of the model, the store, the
        // trash and the activation, and they must outlive the screen.
        m_screen = m_harness.create(cardsScreen,
                                    {{QStringLiteral("model"), QVariant::fromValue(&m_model)},
                                     {QStringLiteral("history"), QVariant::fromValue(m_store.get())},
                                     {QStringLiteral("trash"), QVariant::fromValue(&m_trash)},
                                     {QStringLiteral("activation"), QVariant::fromValue(&m_activation)}},
                                    size);
        ASSERT_NE(m_screen, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_harness.window()));
        // This reaches the presenter of the cards just built, so it must follow the null check on
        // the screen. Cards rebuilt through the shown property are not given this revealer again.
        diagnosis()->setRevealer(m_revealer);
    }

    void show(SpaceAnalysisSharedOutcome outcome)
    {
        // The scope is the temporary folder whatever the outcome holds, so outcomes meant to match
        // it are built over m_home.path().
        m_model.startScan({{u"资料"_qs, m_home.path(), SpaceAnalysisScopeSource::chosenDirectory}});
        // Answers the scan just started, which is the last in the list: with three calls so far,
        // index 2. startScan() must have reached the scanner by this point, or the index would
        // point at an older call.
        m_scanner->finish(qsizetype(m_scanner->calls.size()) - 1, std::move(outcome));
        // The outcome may arrive through the event loop, so the phase is polled. A failed ASSERT
        // leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_model.phase() != SpaceAnalysisResultsViewModel::Phase::scanning; }));
    }
    // Shows the outcome and waits until the store has written it.
    void record(SpaceAnalysisSharedOutcome outcome, int expectedCount)
    {
        show(std::move(outcome));
        // The count expected is the store's total, not an increase. Passing a total the store
        // already has would end the wait at once and prove nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_store->snapshotCount() == expectedCount; }));
    }

    // The diagnosis card over the real outcome with its detail part open; null when it did not open.
    QObject *openDiagnosisDetail()
    {
        // The window is taller than the default to leave room for the open detail: click() aims at
        // a point in the window and does not scroll.
        load(QSize(900, 1800));
        show(realOutcome());
        QObject *card = diagnosisView();
        click(in(card, u"detailToggle"_qs));
        // Waiting for the precision card shows that the click took effect. The null result lets
        // the caller stop with its own ASSERT.
        return shows(card, u"precisionCard"_qs) ? card : nullptr;
    }

    // Null while the cards are hidden, and a different object after they are shown again. The
    // accessors below go through it without a check, so call them only with cards loaded, and
    // fetch a card pointer again after each rebuild.
    QObject *cards() const { return m_screen->property("cards").value<QObject *>(); }
    QObject *diagnosisView() const { return cards()->property("diagnosis").value<QObject *>(); }
    QObject *changeView() const { return cards()->property("change").value<QObject *>(); }
    SpaceAnalysisDiagnosisPresenter *diagnosis() const
    {
        return diagnosisView()->property("presenter").value<SpaceAnalysisDiagnosisPresenter *>();
    }
    SpaceAnalysisChangePresenter *change() const
    {
        return changeView()->property("presenter").value<SpaceAnalysisChangePresenter *>();
    }
    // The search starts at the given item, so nested calls can tell apart rows that share a name,
    // such as the sampleRow in each category card. The result is null when nothing matches.
    QQuickItem *in(QObject *card, const QString &name) const { return QmlTestHarness::findItem(card, name); }
    bool shows(QObject *card, const QString &name) const
    {
        // The item is looked up again on each poll, so it may be created while waiting. A timeout
        // gives false instead of a failure, so callers have to check the result.
        return QTest::qWaitFor([&] { return in(card, name) && in(card, name)->isVisible(); });
    }
    static QString accessible(QQuickItem *target, QAccessible::Text text)
    {
        // Accessibility is switched on before the interface is asked for, since Qt may otherwise
        // have none to give. A null target yields an empty string, so a missing item shows up as a
        // failed comparison and not as a crash.
        AccessibleTree::activate();
        QAccessibleInterface *iface = target ? QAccessible::queryAccessibleInterface(target) : nullptr;
        return iface ? iface->text(text) : QString();
    }
    static QString name(QQuickItem *target) { return accessible(target, QAccessible::Name); }
    // Reads the accessible description, where the cards put a row's details, and not
    // QAccessible::Value.
    static QString value(QQuickItem *target) { return accessible(target, QAccessible::Description); }
    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isVisible());
        // The centre is computed in the item's own coordinates and then mapped to the window: an
        // item of 100 by 40 placed at (24, 24) is clicked at (74, 44).
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_harness.window(), Qt::LeftButton, {}, centre.toPoint());
    }
    void savePicture(const QString &fileName) { SettledPicture::save(m_harness.window(), fileName); }

    // Files under the temporary home: a big user file that exists, a cache file that exists and an
    // archive that is only in the outcome.
    SpaceAnalysisSharedOutcome realOutcome(std::function<void(SpaceAnalysisOutcomeBuilder &)> more = {})
    {
        const QString root = m_home.path();
        QDir().mkpath(root + u"/文稿");
        QDir().mkpath(root + u"/Library/Caches");
        for (const QString &path : QStringList{root + u"/文稿/报告.pdf", root + u"/Library/Caches/blob.bin"}) {
            QFile file(path);
            // Opening for writing is enough to create the file. It stays empty, as the sizes shown
            // on the cards come from the entries below.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        }
        SpaceAnalysisOutcomeBuilder builder;
        // The entries add up to 50 MB: 6 for the report, 3 for the cache, 1 for the archive and 40
        // for the plist. Several expected texts rest on these sums, so changing a size here means
        // changing them too.
        builder.scope(root, u"资料"_qs)
            .entry(root + u"/文稿/报告.pdf", 6'000'000)
            .entry(root + u"/Library/Caches/blob.bin", 3'000'000)
            .entry(root + u"/下载/已删除.dmg", 1'000'000)
            .entry(root + u"/Library/Preferences/x.plist", 40'000'000)
            .adjustSummary([](SpaceAnalysisScanSummary &summary) {
                summary.startedAt = QDateTime(QDate(2026, 4, 1), QTime(9, 30), Qt::LocalTime);
                summary.finishedAt = QDateTime(QDate(2026, 4, 1), QTime(9, 42), Qt::LocalTime);
            });
        // An empty std::function throws when called, hence the test. The hook runs last, so it can
        // add to or override what was set above, for example to mark the scan as cancelled.
        if (more)
            more(builder);
        return builder.build();
    }

    // Members are built in the order they are declared, so the locale is in place before anything
    // below can produce text.
    ChineseLocale m_locale;
    TestTemporaryFolder m_home;
    // Stands at 09:00 UTC, an hour after finishedAt(), so outcomes with offsets of 0 to 120
    // seconds lie in the store's past.
    FixedClock m_clock{finishedAt(3600)};
    std::shared_ptr<SpaceAnalysisGatedScanner> m_scanner = std::make_shared<SpaceAnalysisGatedScanner>();
    // Takes the scanner declared above, so the two must keep this order. The test holds the same
    // scanner and answers the model's calls through it.
    SpaceAnalysisResultsViewModel m_model{m_scanner, nullptr};
    std::shared_ptr<InjectedFileManagerRevealer> m_revealer = std::make_shared<InjectedFileManagerRevealer>();
    std::unique_ptr<SpaceChangeHistoryStore> m_store;
    // The manual trash "moves" a file by deleting it.
    std::shared_ptr<InjectedTrashMover> m_mover = std::make_shared<InjectedTrashMover>();
    IgnoreListStore m_ignoreList{std::make_shared<InMemoryIgnoreRuleRepository>()};
    // Is built from the mover and the address of the ignore list, so both have to be declared
    // before it.
    SpaceAnalysisTrashViewModel m_trash{std::make_shared<SpaceAnalysisTrashExecutor>(m_mover), &m_ignoreList};
    InjectedApplicationActivation m_activation;
    // Declared after the objects the screen points to, and so destroyed before them.
    QmlTestHarness m_harness;
    QObject *m_screen = nullptr;
};

} // namespace

TEST_F(SpaceCardsScreenTest, DiagnosisCardGuidesWithoutNumbersAndShowsTheTopThreeOfAScan)
{
    load();
    QObject *card = diagnosisView();
    ASSERT_TRUE(shows(card, u"guidance"_qs));
    EXPECT_EQ(value(in(card, u"diagnosisHeader"_qs)), u"尚未扫描，结论只覆盖本次已检查范围"_qs);
    // With no scan yet the guidance takes the place of the numbers, and the toggle is disabled
    // with a reason in its description.
    EXPECT_EQ(name(in(card, u"guidance"_qs)), u"尚无诊断"_qs);
    EXPECT_FALSE(in(card, u"numberSection"_qs)->isVisible());
    EXPECT_FALSE(in(card, u"detailToggle"_qs)->isEnabled());
    EXPECT_TRUE(value(in(card, u"detailToggle"_qs)).startsWith(u"当前没有可展开的诊断数字"_qs));
    savePicture(u"space-cards-no-data.png"_qs);

    show(realOutcome());
    ASSERT_TRUE(shows(card, u"numberSection"_qs));
    EXPECT_FALSE(in(card, u"guidance"_qs)->isVisible());
    EXPECT_EQ(diagnosis()->stateTitle(), u"扫描完成"_qs);
    // 40 of 50 MB sit in Library outside every named folder: prominent, and listed first.
    EXPECT_EQ(name(in(card, u"headline"_qs)), u"主要占用来源"_qs);
    EXPECT_EQ(name(in(card, u"topRow0"_qs)), u"占用来源 其他已扫描内容"_qs);
    EXPECT_TRUE(value(in(card, u"topRow0"_qs)).startsWith(u"40 MB，占已统计容量 80.0%，"_qs));
    // By size the rows are 40, 6 and 3 MB, so the cache comes third and the archive with 1 MB
    // drops out.
    EXPECT_EQ(name(in(card, u"topRow2"_qs)), u"占用来源 缓存与日志"_qs);
    EXPECT_EQ(in(card, u"coverageLine"_qs)->property("text").toString(),
              u"已统计 50 MB · 本轮范围已完整读取"_qs);
    EXPECT_TRUE(in(card, u"detailToggle"_qs)->isEnabled());
    savePicture(u"space-cards-complete.png"_qs);
}

TEST_F(SpaceCardsScreenTest, DiagnosisDetailPutsTheUnattributedLastAndRevealsOnlySamplesStillThere)
{
    QObject *card = openDiagnosisDetail();
    ASSERT_TRUE(card);
    EXPECT_EQ(diagnosis()->controlTitle(), u"收起诊断明细与证据"_qs);

    const QVariantList categories = diagnosis()->detailCategories();
    ASSERT_EQ(categories.size(), 4);
    // The detail has its own order: otherScannedContent is the largest with 40 MB and led the top
    // rows, yet here it comes last.
    EXPECT_EQ(categories.first().toMap().value(u"id"_qs).toString(), u"userFiles"_qs);
    EXPECT_EQ(categories.last().toMap().value(u"id"_qs).toString(), u"otherScannedContent"_qs);

    // Open every category: the archive's sample is gone from disk, the others are there.
    for (int index = 0; index < 4; ++index)
        in(card, u"categoryCard%1"_qs.arg(index))->setProperty("isExpanded", true);
    QQuickItem *archives = in(card, u"categoryCard2"_qs);
    // Pins the position, so that the checks below are known to look at the archive and not at
    // another category.
    ASSERT_EQ(categories.at(2).toMap().value(u"id"_qs).toString(), u"installersAndArchives"_qs);
    QQuickItem *gone = in(archives, u"sampleRow"_qs);
    ASSERT_TRUE(shows(archives, u"sampleRow"_qs));
    // The bare path is the whole description. A row whose file can be shown has a further phrase
    // after it.
    EXPECT_EQ(value(gone), m_home.path() + u"/下载/已删除.dmg");
    EXPECT_FALSE(in(gone, u"revealSample"_qs)->isVisible());
    QQuickItem *files = in(in(card, u"categoryCard0"_qs), u"sampleRow"_qs);
    // Each path is heard once: in the button while the sample can be shown, else as the row "样本路径".
    EXPECT_EQ(name(in(files, u"revealSample"_qs)),
              u"在文件管理器中显示样本 "_qs + m_home.path() + u"/文稿/报告.pdf");
    // The list is a picture of the tree at this moment, so it is taken after the categories are
    // open.
    const QList<AccessibleNode> nodes = AccessibleTree::collect(m_harness.window()->contentItem());
    const auto exposed = [&](const QQuickItem *row) {
        return std::ranges::any_of(
            nodes, [&](const AccessibleNode &node) { return node.item == row && node.exposed; });
    };
    EXPECT_FALSE(exposed(files)) << "the row is read in its button";
    EXPECT_TRUE(exposed(gone)) << "a sample gone from disk is read as the row itself";
    // Nothing a screen reader meets in the samples or their cards says a path or a sentence twice.
    QStringList problems = AccessibleTree::problems(m_harness.window()->contentItem());
    // Drops the problems that mention neither a sample row, nor its button, nor the path label, so
    // that other parts of the window cannot fail this test.
    problems.removeIf([](const QString &problem) {
        return !problem.contains(u"sampleRow"_qs) && !problem.contains(u"revealSample"_qs) &&
               !problem.contains(u"样本路径"_qs);
    });
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(value(in(in(card, u"categoryCard0"_qs), u"categoryExplanation"_qs))
                    .startsWith(u"位于您选择的范围内、系统管理目录之外×"_qs));
    savePicture(u"space-cards-diagnosis-detail.png"_qs);

    click(in(files, u"revealSample"_qs));
    EXPECT_EQ(m_revealer->revealedPaths(), QStringList{m_home.path() + u"/文稿/报告.pdf"});
    // A path the card does not show, or one gone from disk, is never handed to the file manager.
    diagnosis()->reveal(m_home.path() + u"/下载/已删除.dmg");
    diagnosis()->reveal(u"/etc/passwd"_qs);
    // Still the one path from the click: both direct requests were turned down by the presenter,
    // and neither brought up the failure message checked next.
    EXPECT_EQ(m_revealer->revealedPaths().size(), 1);
    EXPECT_FALSE(in(in(card, u"categoryCard0"_qs), u"sampleRevealFailure"_qs)->isVisible());

    // When nothing on the desktop shows the sample, its category says so and names the folder.
    m_revealer->setFailure(u"No file manager"_qs);
    click(in(files, u"revealSample"_qs));
    QQuickItem *failure = in(in(card, u"categoryCard0"_qs), u"sampleRevealFailure"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failure->isVisible(); }));
    EXPECT_EQ(in(failure, u"sampleRevealFailureText"_qs)->property("text").toString(),
              u"没有文件管理器响应，未能显示这个文件。它所在的文件夹是 %1，可以在任意文件管理器或终端中打开。"_qs.arg(
                  m_home.path() + u"/文稿"));
    EXPECT_FALSE(in(archives, u"sampleRevealFailure"_qs)->isVisible()) << "only the sample's own category";
    savePicture(u"space-cards-diagnosis-reveal-failed.png"_qs);
    m_revealer->setFailure(std::nullopt);

    // The detail stays open while a new scan runs, with only the measuring limits.
    m_model.startScan({{u"资料"_qs, m_home.path(), SpaceAnalysisScopeSource::chosenDirectory}});
    ASSERT_TRUE(shows(card, u"guidance"_qs));
    EXPECT_TRUE(in(card, u"precisionCard"_qs)->isVisible());
    // The category cards are gone from the tree and not merely hidden, so the lookup itself gives
    // null.
    EXPECT_EQ(in(card, u"categoryCard0"_qs), nullptr);
    EXPECT_FALSE(in(card, u"detailToggle"_qs)->isEnabled());
}

TEST_F(SpaceCardsScreenTest, DiagnosisSamplesLookAgainAfterTheManualTrashAndOnActivation)
{
    QObject *card = openDiagnosisDetail();
    ASSERT_TRUE(card);
    for (int index = 0; index < 4; ++index)
        in(card, u"categoryCard%1"_qs.arg(index))->setProperty("isExpanded", true);
    const QString report = m_home.path() + u"/文稿/报告.pdf";
    const QString blob = m_home.path() + u"/Library/Caches/blob.bin";
    // Finds a row by its path instead of by a fixed category position, and gives null when no open
    // category has it. Rows are fetched anew for each check, so no pointer is kept across a
    // refresh.
    const auto sampleRow = [&](const QString &path) -> QQuickItem * {
        for (int index = 0; index < 4; ++index) {
            QQuickItem *row = in(in(card, u"categoryCard%1"_qs.arg(index)), u"sampleRow"_qs);
            if (row && row->property("path").toString() == path)
                return row;
        }
        return nullptr;
    };
    const auto revealable = [&](const QString &path) {
        QQuickItem *row = sampleRow(path);
        return row && in(row, u"revealSample"_qs)->isVisible();
    };
    // Both samples must start out revealable, or their later loss would prove nothing.
    ASSERT_TRUE(revealable(report));
    ASSERT_TRUE(revealable(blob));

    // The manual trash moves the report away: once it has finished, its row offers nothing to show.
    m_mover->setBeforeMove([](const QString &path) { QFile::remove(path); });
    // Describes the report as realOutcome() does, with the same path, root and 6'000'000 bytes.
    // The trash is driven directly, without its own view.
    SpaceAnalysisEntry entry;
    entry.path = report;
    entry.displayName = u"报告.pdf"_qs;
    entry.allocatedBytes = 6'000'000;
    entry.rootPath = m_home.path();
    m_trash.toggleSelection(entry);
    m_trash.execute({entry});
    // The move can finish after execute() returns, and the card looks at the disk again once the
    // run is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_trash.phase() == SpaceAnalysisTrashViewModel::Phase::finished; }));
    ASSERT_EQ(m_mover->movedPaths(), QStringList{report});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !revealable(report); }));
    // The row stays, because the outcome on screen has not changed; only the offer to show the
    // file is withdrawn.
    EXPECT_EQ(value(sampleRow(report)), report);
    EXPECT_TRUE(revealable(blob));
    savePicture(u"space-cards-sample-trashed.png"_qs);

    // A file removed elsewhere while the application was in the background: seen on return.
    ASSERT_TRUE(QFile::remove(blob));
    // Nothing has told the card to look again, so it still offers the file. Without this check the
    // later result could not be put down to the activation.
    EXPECT_TRUE(revealable(blob));
    // Going inactive first makes the next call a real return to the foreground.
    m_activation.setActive(false);
    m_activation.setActive(true);
    // Read without waiting: the card has to look again within the activation change itself.
    EXPECT_FALSE(revealable(blob));
    EXPECT_EQ(value(sampleRow(blob)), blob);

    // And when a row is shown again after its category was closed.
    QFile restored(blob);
    // Puts an empty file back at the same path, so the sample exists again while its row still
    // says otherwise.
    ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
    restored.close();
    QQuickItem *caches = sampleRow(blob)->parentItem();
    // Climbs from the row to the card of its category, whose object name begins with categoryCard
    // and ends in an index. The loop ends with null at the top of the tree, which the ASSERT below
    // catches.
    while (caches && !caches->objectName().startsWith(u"categoryCard"_qs))
        caches = caches->parentItem();
    ASSERT_NE(caches, nullptr);
    // Closing and opening again is the only trigger here; the application stays active and no scan
    // or trash run takes place.
    caches->setProperty("isExpanded", false);
    caches->setProperty("isExpanded", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return revealable(blob); }));
    EXPECT_EQ(value(sampleRow(blob)), blob + u"，可在文件管理器中显示");
}

TEST_F(SpaceCardsScreenTest, DiagnosisCardPicturesEveryVerdict)
{
    load();
    QObject *card = diagnosisView();
    // One verdict to picture. An empty guidance selects the branch that expects numbers, and
    // coverage is compared in that branch alone.
    struct Case
    {
        QString picture;
        SpaceAnalysisSharedOutcome outcome;
        QString badge;
        QString guidance; // empty when numbers show
        QString coverage;
    };
    const QString root = m_home.path();
    // The first two cases keep the 50 MB of realOutcome() and differ in how much was read. The
    // third has a folder but no entries. In the last the entry holds 4096 bytes while the summary
    // is lowered to 4095, so the totals disagree and no numbers may show.
    const Case cases[]{
        {u"space-cards-partial.png"_qs,
         realOutcome([&](auto &b) { b.unreadable(root + u"/锁住"); }),
         u"部分覆盖"_qs,
         {},
         u"已统计 50 MB · 1 个目录因权限或访问限制未统计；结论只覆盖已读取部分"_qs},
        {u"space-cards-cancelled.png"_qs,
         realOutcome([](auto &b) { b.cancelled(); }),
         u"已取消"_qs,
         {},
         u"已统计 50 MB · 本次扫描已取消，以下为已扫描部分的诊断；结论只覆盖已读取部分"_qs},
        {u"space-cards-empty.png"_qs,
         SpaceAnalysisOutcomeBuilder().scope(root).directory(root + u"/空").build(),
         u"未统计到容量"_qs,
         u"本轮未统计到容量"_qs,
         {}},
        {u"space-cards-inconsistent.png"_qs,
         SpaceAnalysisOutcomeBuilder()
             .scope(root)
             .entry(root + u"/a.bin", 4096)
             .adjustSummary([](SpaceAnalysisScanSummary &summary) { summary.scannedTotalBytes -= 1; })
             .build(),
         u"诊断数据不一致"_qs,
         u"诊断数据不一致"_qs,
         {}},
    };
    for (const Case &test : cases) {
        // The cases follow one another on the same cards, so this also covers the step from
        // numbers back to guidance.
        show(test.outcome);
        // The badges all differ, so waiting for this one makes sure that the card has left the
        // previous case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return diagnosis()->stateTitle() == test.badge; }))
            << test.badge.toStdString();
        if (test.guidance.isEmpty()) {
            ASSERT_TRUE(shows(card, u"numberSection"_qs));
            EXPECT_EQ(in(card, u"coverageLine"_qs)->property("text").toString(), test.coverage);
        } else {
            ASSERT_TRUE(shows(card, u"guidance"_qs));
            EXPECT_EQ(name(in(card, u"guidance"_qs)), test.guidance);
            EXPECT_FALSE(in(card, u"numberSection"_qs)->isVisible());
        }
        savePicture(test.picture);
    }
}

TEST_F(SpaceCardsScreenTest, ChangeCardRecordsEachDeliveredScanOnceAndComparesTheNext)
{
    load();
    QObject *card = changeView();
    ASSERT_TRUE(shows(card, u"guidance"_qs));
    EXPECT_EQ(change()->stateTitle(), u"首次记录"_qs);
    EXPECT_EQ(name(in(card, u"guidance"_qs)), u"尚无与本次可比的历史记录"_qs);
    EXPECT_EQ(in(card, u"metaLine"_qs)->property("text").toString(),
              u"已保留 0 条记录 · 只保存类别统计与匿名范围标识"_qs);
    EXPECT_FALSE(change()->currentReport());
    savePicture(u"space-cards-first.png"_qs);

    // A cancelled scan is handed over and diagnosed but not recorded.
    show(SpaceAnalysisOutcomeBuilder()
             .scope(m_home.path())
             .entry(m_home.path() + u"/a", 4096)
             .cancelled()
             .build());
    // The cancelled scan does reach the card, so the missing record is a decision about the
    // outcome and not a lost delivery.
    ASSERT_TRUE(change()->currentReport());
    EXPECT_EQ(change()->stateTitle(), u"暂不可比较"_qs);
    EXPECT_EQ(value(in(card, u"guidance"_qs)),
              SpaceChangeTexts::explanation(SpaceChangeNotComparableReason::currentScanCancelled));
    savePicture(u"space-cards-not-comparable.png"_qs);

    record(outcome(0, 8192, m_home.path()), 1);
    // The cancelled scan does not serve as a baseline, so this is still the first record.
    EXPECT_EQ(change()->stateTitle(), u"首次记录"_qs);
    // The card shown again hands the same outcome over again; it is not recorded twice.
    m_screen->setProperty("shown", false);
    m_screen->setProperty("shown", true);
    // change() goes through cards(), which is null until the Loader has built them, so the null
    // test has to come first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cards() != nullptr && change()->currentReport().has_value(); }));
    EXPECT_EQ(m_store->snapshotCount(), 1);

    // Recording switched off records nothing, also not the outcome on screen; switched on again, the
    // outcome is not handed over again until a scan delivers one.
    m_screen->setProperty("recording", false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return change()->stateTitle() == u"记录已关闭"_qs; }));
    // Fetched again because the pointer in card belongs to the cards destroyed above.
    EXPECT_TRUE(value(in(changeView(), u"guidance"_qs)).contains(u"已保留的 1 条记录不会被删除"_qs));
    savePicture(u"space-cards-recording-off.png"_qs);
    show(outcome(60, 9000, m_home.path()));
    m_screen->setProperty("recording", true);
    EXPECT_EQ(m_store->snapshotCount(), 1);
    // The unrecorded scan is still compared with the stored one: 9000 against 8192 bytes of user
    // files, 808 more.
    EXPECT_EQ(change()->stateTitle(), u"相比上次增长"_qs);

    // The next scan of the same folder with one more file grows the user files.
    record(outcome(120, 8192 + 5'000'000, m_home.path()), 2);
    // Points the variable at the rebuilt card before it is used again.
    card = changeView();
    ASSERT_TRUE(shows(card, u"numberSection"_qs));
    EXPECT_EQ(change()->stateTitle(), u"相比上次增长"_qs);
    EXPECT_EQ(in(card, u"totalRow"_qs)->property("text").toString(), u"总量增加 5 MB"_qs);
    QQuickItem *grown = in(card, u"deltaRow_userFiles"_qs);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(name(grown), u"类别变化 用户文件"_qs);
    // The baseline is the recorded 8192 bytes, not the 9000 shown while recording was off. The new
    // size, 8192 + 5'000'000 = 5'008'192 bytes, reads as 5 MB, the same as the growth.
    EXPECT_EQ(value(grown), u"+5 MB，从 8 KB 到 5 MB"_qs);
    // The cache file holds 4096 bytes in both scans, so nothing has shrunk.
    EXPECT_FALSE(in(card, u"shrinkGroup"_qs)->isVisible());
    EXPECT_FALSE(in(card, u"flatNote"_qs)->isVisible());
    EXPECT_TRUE(in(card, u"metaLine"_qs)
                    ->property("text")
                    .toString()
                    .startsWith(u"与上次可比扫描相比 · 已保留 2 条记录 · 对比基准 "_qs));
    savePicture(u"space-cards-growth.png"_qs);

    click(in(card, u"detailToggle"_qs));
    ASSERT_TRUE(shows(card, u"retentionCard"_qs));
    EXPECT_EQ(in(card, u"retentionCard"_qs)->property("summary").toString(), u"当前已保留 2 条"_qs);
    EXPECT_FALSE(in(card, u"placeholderLine"_qs)->isVisible());
    EXPECT_EQ(value(in(card, u"detailToggle"_qs)),
              u"2 条本地记录，只查看说明，不重新扫描，不选择任何项目"_qs);
    // The statement names the folder the records are kept in (outside the home folder here).
    EXPECT_EQ(m_store->shownFolder(), paths().folder());
    EXPECT_TRUE(in(card, u"storageStatement"_qs)
                    ->property("text")
                    .toString()
                    .startsWith(u"变化记录只保存在本机应用自身的数据目录（"_qs + paths().folder() +
                                u"），包含："_qs));
    savePicture(u"space-cards-change-detail.png"_qs);
}

TEST_F(SpaceCardsScreenTest, ChangeCardCountsTheStoredRecordsBeforeTheFirstScanAfterARestart)
{
    load();
    record(outcome(0, 8192, m_home.path()), 1);
    record(outcome(60, 9000, m_home.path()), 2);

    // Started again: a store reading the same files and a page with no scan yet.
    m_screen->setProperty("shown", false);
    // The model belongs to the fixture and outlives the page. Without this the new cards would be
    // handed the last outcome, as happens when cards are shown again.
    m_model.clearResult();
    load();
    // Both records come from the files on disk, as the new store has been given no scan.
    ASSERT_EQ(m_store->snapshotCount(), 2);
    QObject *card = changeView();
    ASSERT_TRUE(shows(card, u"guidance"_qs));
    EXPECT_FALSE(change()->currentReport());
    // Stored records alone make no comparison; without a current scan the card stays at its first
    // state while still counting both.
    EXPECT_EQ(change()->stateTitle(), u"首次记录"_qs);
    EXPECT_EQ(in(card, u"metaLine"_qs)->property("text").toString(),
              u"已保留 2 条记录 · 只保存类别统计与匿名范围标识"_qs);
    click(in(card, u"detailToggle"_qs));
    ASSERT_TRUE(shows(card, u"retentionCard"_qs));
    EXPECT_EQ(in(card, u"retentionCard"_qs)->property("summary").toString(), u"当前已保留 2 条"_qs);
    EXPECT_EQ(value(in(card, u"detailToggle"_qs)),
              u"2 条本地记录，只查看说明，不重新扫描，不选择任何项目"_qs);
    savePicture(u"space-cards-after-restart.png"_qs);
}

TEST_F(SpaceCardsScreenTest, ChangeCardShowsAFlatComparisonWithoutLists)
{
    load();
    record(outcome(0, 8192, m_home.path()), 1);
    // The same bytes again: flat, with neither list.
    record(outcome(60, 8192, m_home.path()), 2);
    QObject *card = changeView();
    ASSERT_TRUE(shows(card, u"flatNote"_qs));
    // Both scans hold 8192 + 4096 = 12288 bytes, and only their finish times differ, by 60
    // seconds.
    EXPECT_EQ(change()->stateTitle(), u"相比上次无明显变化"_qs);
    EXPECT_EQ(in(card, u"totalRow"_qs)->property("text").toString(), u"总量持平"_qs);
    EXPECT_FALSE(in(card, u"growthGroup"_qs)->isVisible());
    EXPECT_EQ(name(in(card, u"flatNote"_qs)), u"类别持平说明"_qs);
    savePicture(u"space-cards-flat.png"_qs);
}

TEST_F(SpaceCardsScreenTest, ChangeCardShowsADamagedHistoryWhateverTheRecordingChoice)
{
    // A history of another format version freezes recording and says so, also with recording off.
    QDir().mkpath(m_home.path() + u"/Mirelune");
    // Written before load(), at the path the store will read, so the store meets it when it
    // starts.
    QFile history(paths().historyFilePath);
    ASSERT_TRUE(history.open(QIODevice::WriteOnly));
    // This is well-formed JSON with an empty list, so the version number is what the store objects
    // to and not the syntax.
    history.write(R"({"formatVersion":2,"snapshots":[]})");
    history.close();
    load();
    QObject *card = changeView();
    ASSERT_TRUE(shows(card, u"guidance"_qs));
    EXPECT_EQ(change()->stateTitle(), u"记录异常"_qs);
    EXPECT_EQ(value(in(card, u"guidance"_qs)),
              SpaceChangeTexts::explanation(SpaceChangeDamagedKind::migrationFailed));
    savePicture(u"space-cards-damaged.png"_qs);
    m_screen->setProperty("recording", false);
    // The damaged state takes precedence over the title for recording switched off.
    EXPECT_EQ(change()->stateTitle(), u"记录异常"_qs);
    show(outcome(120, 8192, m_home.path()));
    // The scan is delivered, but the frozen store takes no record from it.
    EXPECT_EQ(m_store->snapshotCount(), 0);
}
