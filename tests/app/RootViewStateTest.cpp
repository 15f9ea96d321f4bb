/*
 * Drives RootViewState without any QML and reads its values after each call. A normal section
 * change moves the highlight with animation and starts a sweep; leaving the history page or
 * reduced motion switches without one. The sweepStarted spy tells the two apart.
 */
#include "RootViewState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(RootViewState, SectionChangesSweepInTheDirectionOfTravel)
{
    RootViewState state;
    QSignalSpy sweeps(&state, &RootViewState::sweepStarted);

    state.select(AppSection::settings);
    EXPECT_EQ(state.selection(), AppSection::settings);
    EXPECT_EQ(state.highlightedSection(), AppSection::settings);
    EXPECT_TRUE(state.highlightAnimated());
    EXPECT_EQ(state.transitionDirection(), 1);
    // A new sweep starts at progress 0 with full opacity.
    EXPECT_EQ(state.sweepProgress(), 0.0);
    EXPECT_EQ(state.sweepOpacity(), 1.0);
    EXPECT_EQ(sweeps.count(), 1);

    state.select(AppSection::cleanup);
    EXPECT_EQ(state.transitionDirection(), -1);
    EXPECT_EQ(sweeps.count(), 2);

    // The section already shown: nothing moves.
    state.setSweepProgress(1);
    state.select(AppSection::cleanup);
    EXPECT_EQ(sweeps.count(), 2);
    EXPECT_EQ(state.sweepProgress(), 1.0);
}

TEST(RootViewState, HistoryPageKeepsTheSelectionAndIsLeftWithoutASweep)
{
    RootViewState state;
    // Sets the starting section before the spy is attached, so only what follows is counted.
    state.appear(AppSection::uninstaller);
    QSignalSpy sweeps(&state, &RootViewState::sweepStarted);

    state.showOperationHistory();
    EXPECT_TRUE(state.showsOperationHistory());
    EXPECT_EQ(state.selection(), AppSection::uninstaller);

    // Asking for the section already selected still closes the history page.
    state.select(AppSection::uninstaller);
    EXPECT_FALSE(state.showsOperationHistory());

    state.showOperationHistory();
    // A different section this time: the page closes and the selection moves, but the highlight
    // jumps.
    state.select(AppSection::overview);
    EXPECT_FALSE(state.showsOperationHistory());
    EXPECT_EQ(state.selection(), AppSection::overview);
    EXPECT_EQ(state.highlightedSection(), AppSection::overview);
    EXPECT_FALSE(state.highlightAnimated());
    // Covers both departures from the history page above.
    EXPECT_EQ(sweeps.count(), 0);
}

TEST(RootViewState, ReduceMotionSwitchesAtOnceWithAnInvisibleSweep)
{
    RootViewState state;
    // Has to be set before select(), which decides there whether to animate.
    state.setReduceMotion(true);
    QSignalSpy sweeps(&state, &RootViewState::sweepStarted);
    state.select(AppSection::cleanup);
    EXPECT_EQ(state.selection(), AppSection::cleanup);
    EXPECT_EQ(state.highlightedSection(), AppSection::cleanup);
    EXPECT_FALSE(state.highlightAnimated());
    EXPECT_EQ(state.sweepOpacity(), 0.0);
    EXPECT_EQ(sweeps.count(), 0);
}
