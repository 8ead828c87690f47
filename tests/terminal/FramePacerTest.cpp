// SPDX-License-Identifier: MIT
// Frame pacing at its edges, on an injected clock.
#include <gtest/gtest.h>

#include "hosts/terminal/FramePacer.h"

namespace {

using hosts::term::FramePacer;
using pc::BlinkAt;
using pc::BlinkPhase;

TEST(FramePacer, ACappedFrameWaitsOneSixtiethOfASecondAfterTheLast) {
  FramePacer pacer;
  pacer.Drawn(1'000'000, {}, {});
  EXPECT_FALSE(pacer.MayDraw(1'000'000 + 16'666, true));
  EXPECT_TRUE(pacer.MayDraw(1'000'000 + 16'667, true));
  EXPECT_TRUE(pacer.MayDraw(1'000'000 + 1, false)) << "an uncapped frame (a program about to wait) goes at once";
}

TEST(FramePacer, AHeldFrameIsDueWhenTheIntervalEndsAndNotBefore) {
  FramePacer pacer;
  pacer.Drawn(0, {}, {});
  EXPECT_EQ(pacer.SleepMs(5'000), 17) << "nothing held: look again a frame later";
  pacer.Hold();
  EXPECT_TRUE(pacer.held());
  EXPECT_EQ(pacer.SleepMs(0), 17);
  EXPECT_EQ(pacer.SleepMs(5'000), 12);  // 11.667 ms left, rounded up: never early
  EXPECT_EQ(pacer.SleepMs(16'666), 1);
  EXPECT_EQ(pacer.SleepMs(16'667), 0);
  EXPECT_EQ(pacer.SleepMs(40'000), 0);
  pacer.Drawn(16'667, {}, {});
  EXPECT_FALSE(pacer.held());
}

TEST(FramePacer, BlinkPhasesChangeExactlyAtTheAdapterRate) {
  // An MDA at 50.08 Hz: the cursor changes every 8 frames (the 8th frame
  // starts at 159,744.4 us), characters every 16.
  const auto mda = [](std::uint64_t t) { return BlinkAt(pc::AdapterKind::MDA, t); };
  EXPECT_EQ(mda(0), (BlinkPhase{.cursorOn = true, .charsOn = true}));
  EXPECT_EQ(mda(159'744), (BlinkPhase{.cursorOn = true, .charsOn = true}));
  EXPECT_EQ(mda(159'745), (BlinkPhase{.cursorOn = false, .charsOn = true}));
  EXPECT_EQ(mda(319'488), (BlinkPhase{.cursorOn = false, .charsOn = true}));
  EXPECT_EQ(mda(319'489), (BlinkPhase{.cursorOn = true, .charsOn = false}));
  EXPECT_EQ(mda(638'978), (BlinkPhase{.cursorOn = true, .charsOn = true}));
}

TEST(FramePacer, ABlinkPhaseChangeRedrawsOnlyAFrameThatShowsWhatBlinks) {
  // A VGA's characters change at frame 32, 456,581.9 us after the start.
  const BlinkPhase before = BlinkAt(pc::AdapterKind::VGA, 456'581), after = BlinkAt(pc::AdapterKind::VGA, 456'582);
  ASSERT_NE(before.charsOn, after.charsOn);
  FramePacer still, cells, cursor;
  still.Drawn(0, before, {false, false});
  cells.Drawn(0, before, {true, false});
  cursor.Drawn(0, before, {false, true});
  EXPECT_FALSE(still.BlinkChanged(after));
  EXPECT_TRUE(cells.BlinkChanged(after));
  EXPECT_TRUE(cursor.BlinkChanged(after));
  EXPECT_FALSE(cells.BlinkChanged(before));
}

// A presenter at rest sleeps until the next change the last frame shows: on
// an MDA the cursor's at 159,745 us, the characters' at 319,489 us.
TEST(FramePacer, TheNextBlinkIsTheFirstChangeTheFrameShows) {
  const BlinkPhase start = BlinkAt(pc::AdapterKind::MDA, 0);
  FramePacer still, cells, cursor;
  still.Drawn(0, start, {false, false});
  cells.Drawn(0, start, {true, false});
  cursor.Drawn(0, start, {false, true});
  EXPECT_EQ(still.NextBlink(pc::AdapterKind::MDA, 0), std::nullopt) << "nothing blinks: no wake-up";
  EXPECT_EQ(cursor.NextBlink(pc::AdapterKind::MDA, 0), 159'745u);
  EXPECT_EQ(cells.NextBlink(pc::AdapterKind::MDA, 0), 319'489u) << "the cursor's change alone shows nothing";
  EXPECT_EQ(cells.NextBlink(pc::AdapterKind::MDA, 400'000), 400'000u) << "a change not yet drawn is due now";
}

}  // namespace
