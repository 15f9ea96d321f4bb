/*
 * Checks the first-run guide from its saved completion record up to the words on its screens. The
 * store tests seed a marker and a flag through one FileKeyValueStore, then hand a newly opened one
 * to a store and a model, so the outcome has to travel through the file. The model tests swap in
 * an in-memory store that counts its writes, and drive the model with next, back, setStep,
 * setStepIndex, setPresented and finish. The vocabulary test pins the order of the screens and
 * principles, their titles and a stored word.
 */
#include "OnboardingViewModel.h"
#include "FileKeyValueStore.h"
#include "InMemoryOnboardingCompletionStore.h"
#include "OnboardingPrinciple.h"
#include "UserDefaultsOnboardingCompletionStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Both keys come from the store's own constants, so the tests seed and read exactly the entries
// that the store uses.
const QString onboardingCompletedKey =
    QString::fromLatin1(UserDefaultsOnboardingCompletionStore::completedKey);
const QString onboardingMarkerKey =
    QString::fromLatin1(UserDefaultsOnboardingCompletionStore::markerVersionKey);

// User defaults in a file of a temporary folder, read again from the file on every open.
class OnboardingDefaultsFile
{
public:
    // Callers let the store that wrote the values go out of scope before they open the next one,
    // so nothing but the file links the two.
    std::shared_ptr<FileKeyValueStore> open() const
    {
        return std::make_shared<FileKeyValueStore>(m_dir.path() + u"/defaults.json");
    }

private:
    // QTemporaryDir removes the folder when it is destroyed, so this object has to outlive the
    // stores opened from it. A new one for each loop pass also keeps values of one case out of the
    // next.
    QTemporaryDir m_dir;
};

} // namespace

TEST(UserDefaultsOnboardingCompletionStore, CountsARecordOnlyWithAMarkerOfOneOrMoreAndTheFlag)
{
    struct Row
    {
        // An empty optional means that the key is never written, which is a different case from a
        // stored 0 or false.
        std::optional<QVariant> marker;
        std::optional<QVariant> flag;
        bool completed;
    };
    // The flag alone is not enough, and neither is the marker. With the flag true, markers 0, -1
    // and the text abc still read as not completed, while 1 and 2 do count. With the flag false,
    // even marker 2 does not count.
    const Row rows[]{
        {std::nullopt, std::nullopt, false},
        {std::nullopt, true, false},
        {0, true, false},
        {-1, true, false},
        {QStringLiteral("abc"), true, false},
        {1, false, false},
        {1, std::nullopt, false},
        {1, true, true},
        {2, true, true},
        {2, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.marker.value_or(QStringLiteral("absent")).toString().toStdString() + " / " +
                     row.flag.value_or(QStringLiteral("absent")).toString().toStdString());
        OnboardingDefaultsFile file;
        {
            // The seeding store lives in this inner block and is gone before file.open() is called
            // again for the store under test.
            std::shared_ptr<FileKeyValueStore> defaults = file.open();
            if (row.marker)
                defaults->set(onboardingMarkerKey, *row.marker);
            if (row.flag)
                defaults->set(onboardingCompletedKey, *row.flag);
        }
        auto store = std::make_shared<UserDefaultsOnboardingCompletionStore>(file.open());
        EXPECT_EQ(store->isCompleted(), row.completed);
        // The model takes its state from the store as it is built: the guide is presented exactly
        // when it is not completed, and in both cases it begins on the first screen.
        const OnboardingViewModel model(store);
        EXPECT_EQ(model.hasCompleted(), row.completed);
        EXPECT_EQ(model.isPresented(), !row.completed);
        EXPECT_EQ(model.step(), OnboardingStep::readOnlyAndSelection);
    }
}

TEST(UserDefaultsOnboardingCompletionStore, FinishingWritesBothKeysAndTheNextLaunchStartsHidden)
{
    // A fresh file, a flag without its marker, and a later marker all end as true and 1.
    const std::optional<QVariant> earlierMarkers[]{std::nullopt, 0, 2};
    for (const std::optional<QVariant> &earlier : earlierMarkers) {
        OnboardingDefaultsFile file;
        // With no earlier marker neither key is written, which gives the fresh file. Otherwise the
        // flag is true beside marker 0 or 2. Marker 2 already counts as completed, yet finish
        // still writes and brings the marker back to 1.
        if (earlier) {
            std::shared_ptr<FileKeyValueStore> defaults = file.open();
            defaults->set(onboardingMarkerKey, *earlier);
            defaults->set(onboardingCompletedKey, true);
        }
        {
            // Model and store end with this block, so the checks below see what finish left in the
            // file. The single next shows that finishing does not need the last screen.
            OnboardingViewModel model(std::make_shared<UserDefaultsOnboardingCompletionStore>(file.open()));
            model.next();
            model.finish();
        }
        std::shared_ptr<FileKeyValueStore> written = file.open();
        EXPECT_EQ(written->object(onboardingCompletedKey), QVariant(true));
        EXPECT_EQ(written->integerValue(onboardingMarkerKey), 1);
        const OnboardingViewModel secondLaunch(
            std::make_shared<UserDefaultsOnboardingCompletionStore>(written));
        EXPECT_FALSE(secondLaunch.isPresented());
        EXPECT_TRUE(secondLaunch.hasCompleted());
    }
}

TEST(OnboardingViewModel, NextAndBackStopAtTheEnds)
{
    OnboardingViewModel model(std::make_shared<InMemoryOnboardingCompletionStore>());
    // The spy is attached before the first back, so a signal sent for a move that goes nowhere
    // would be counted.
    QSignalSpy stepChanges(&model, &OnboardingViewModel::stepChanged);
    model.back();
    EXPECT_EQ(model.step(), OnboardingStep::readOnlyAndSelection);
    EXPECT_EQ(stepChanges.count(), 0);

    // The last screen is listed twice because the third next must stay on it. Three calls
    // therefore give two stepChanged signals.
    const OnboardingStep forward[]{OnboardingStep::singleAction, OnboardingStep::permissionsOnDemand,
                                   OnboardingStep::permissionsOnDemand};
    for (OnboardingStep expected : forward) {
        model.next();
        EXPECT_EQ(model.step(), expected);
    }
    EXPECT_EQ(stepChanges.count(), 2);
    model.back();
    EXPECT_EQ(model.step(), OnboardingStep::singleAction);
    model.back();
    EXPECT_EQ(model.step(), OnboardingStep::readOnlyAndSelection);
    // Paging through the screens leaves the guide open; it takes finish or setPresented to hide
    // it.
    EXPECT_TRUE(model.isPresented());
}

TEST(OnboardingViewModel, FinishFromAnyScreenRecordsHidesAndRewinds)
{
    for (OnboardingStep step : OnboardingSteps::allSteps()) {
        SCOPED_TRACE(int(step));
        // A new store for each step makes the write count of 1 belong to this one finish.
        auto store = std::make_shared<InMemoryOnboardingCompletionStore>();
        OnboardingViewModel model(store);
        model.setStep(step);
        model.finish();
        EXPECT_EQ(model.step(), OnboardingStep::readOnlyAndSelection);
        EXPECT_FALSE(model.isPresented());
        EXPECT_TRUE(model.hasCompleted());
        EXPECT_TRUE(store->isCompleted());
        EXPECT_EQ(store->writes(), 1);
    }
}

TEST(OnboardingViewModel, AReopenedGuideKeepsItsCompletionAndFinishingAgainWritesAgain)
{
    // The store starts as completed, so the guide starts hidden. That initial state is not a
    // write: after the two finishes below, the count is 2.
    auto store = std::make_shared<InMemoryOnboardingCompletionStore>(true);
    OnboardingViewModel model(store);
    EXPECT_FALSE(model.isPresented());

    // The skip action lands on the last screen; the settings page re-opens on the first.
    model.setStepIndex(int(OnboardingStep::permissionsOnDemand));
    model.setStep(OnboardingStep::readOnlyAndSelection);
    // Presentation and completion are separate states. Showing the guide again must not clear the
    // record, or a user who leaves it open would count as new at the next launch.
    model.setPresented(true);
    EXPECT_TRUE(model.hasCompleted());
    EXPECT_TRUE(model.isPresented());

    model.finish();
    model.setPresented(true);
    model.finish();
    // The second finish writes even though the record is already true, so finish does not skip the
    // store when nothing would change.
    EXPECT_EQ(store->writes(), 2);
    EXPECT_FALSE(model.isPresented());
}

TEST(OnboardingViewModel, AStepIndexOutsideTheGuideChangesNothing)
{
    OnboardingViewModel model(std::make_shared<InMemoryOnboardingCompletionStore>());
    // Starting from the middle screen makes a wrong reaction visible: clamping -1 to the first
    // screen or 3 to the last would both move away from singleAction.
    model.setStepIndex(1);
    for (int index : {-1, 3, 42}) {
        model.setStepIndex(index);
        EXPECT_EQ(model.step(), OnboardingStep::singleAction) << index;
        EXPECT_FALSE(OnboardingSteps::fromRawValue(index).has_value()) << index;
    }
}

TEST(OnboardingVocabulary, ScreensAndPrinciplesReadWordForWord)
{
    struct Row
    {
        OnboardingStep step;
        QString title;
        QString position;
    };
    const Row rows[]{
        {OnboardingStep::readOnlyAndSelection, QStringLiteral("先看清楚"), QStringLiteral("第 1 / 3 屏")},
        {OnboardingStep::singleAction, QStringLiteral("只做一件事"), QStringLiteral("第 2 / 3 屏")},
        {OnboardingStep::permissionsOnDemand, QStringLiteral("权限按需"), QStringLiteral("第 3 / 3 屏")},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(OnboardingSteps::title(row.step), row.title);
        EXPECT_EQ(OnboardingSteps::positionText(row.step), row.position);
        // The raw value of a screen leads back to the same screen, which setStepIndex relies on
        // when it is given int(step).
        EXPECT_EQ(OnboardingSteps::fromRawValue(int(row.step)), row.step);
    }
    EXPECT_EQ(allCases<OnboardingPrinciple>(),
              (QList{OnboardingPrinciple::readOnlyScan, OnboardingPrinciple::nothingPreselected,
                     OnboardingPrinciple::trashOnly, OnboardingPrinciple::localProcessing}));
    EXPECT_EQ(fromStoredForm<OnboardingPrinciple>(u"trashOnly"), OnboardingPrinciple::trashOnly);
    // Stored words are matched with their case, so a capital T is enough to get no value.
    EXPECT_FALSE(fromStoredForm<OnboardingPrinciple>(u"TrashOnly").has_value());
    EXPECT_EQ(OnboardingPrinciples::title(OnboardingPrinciple::trashOnly), QStringLiteral("只进废纸篓"));
}
