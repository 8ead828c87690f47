// Frame pacing at its edges, on an injected clock.
#include <gtest/gtest.h>

#include "hosts/terminal/FramePacer.h"

namespace {

using hosts::term::BlinkPhases;
using hosts::term::BlinkPhasesAt;
using hosts::term::BlinkRate;
using hosts::term::FramePacer;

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
  const BlinkRate mda{160'000, 320'000};  // the cursor twice as fast as characters
  EXPECT_EQ(BlinkPhasesAt(0, mda), (BlinkPhases{true, true}));
  EXPECT_EQ(BlinkPhasesAt(159'999, mda), (BlinkPhases{true, true}));
  EXPECT_EQ(BlinkPhasesAt(160'000, mda), (BlinkPhases{true, false}));
  EXPECT_EQ(BlinkPhasesAt(319'999, mda), (BlinkPhases{true, false}));
  EXPECT_EQ(BlinkPhasesAt(320'000, mda), (BlinkPhases{false, true}));
  EXPECT_EQ(BlinkPhasesAt(640'000, mda), (BlinkPhases{true, true}));
}

TEST(FramePacer, ABlinkPhaseChangeRedrawsOnlyAFrameThatShowsWhatBlinks) {
  const BlinkRate vga{228'290, 228'290};
  const BlinkPhases before = BlinkPhasesAt(228'289, vga), after = BlinkPhasesAt(228'290, vga);
  FramePacer still, cells, cursor;
  still.Drawn(0, before, {false, false});
  cells.Drawn(0, before, {true, false});
  cursor.Drawn(0, before, {false, true});
  EXPECT_FALSE(still.BlinkChanged(after));
  EXPECT_TRUE(cells.BlinkChanged(after));
  EXPECT_TRUE(cursor.BlinkChanged(after));
  EXPECT_FALSE(cells.BlinkChanged(before));
}

}  // namespace
