// SPDX-License-Identifier: MIT
// What the page's canvas is given: the raster renderer's picture as RGBA,
// drawn again only when the screen or a blink phase that shows on it changes,
// and when the next such change is due.
#include <gtest/gtest.h>

#include <VUSCREEN>

#include "hosts/web/Presenter.h"
#include "machine/HeadlessMachine.h"
#include "pictures/raster/Font.h"

namespace {

using hosts::web::Presenter;
namespace raster = hosts::raster;

// The picture as the canvas gets it, back to RGB.
raster::Image Rgb(const Presenter& p) {
  raster::Image image{static_cast<unsigned>(p.Width()), static_cast<unsigned>(p.Height()), {}};
  for (std::size_t i = 0; i < p.Pixels().size(); i += 4) {
    EXPECT_EQ(p.Pixels()[i + 3], 0xFF);
    image.rgb.insert(image.rgb.end(), p.Pixels().begin() + static_cast<std::ptrdiff_t>(i),
                     p.Pixels().begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
  return image;
}

// The first time after `from` (µs) at which the characters' blink phase differs from the one at `from`.
std::uint64_t CharFlip(pc::AdapterKind adapter, std::uint64_t from) {
  const bool on = raster::BlinkAt(adapter, from).charsOn;
  std::uint64_t t = from;
  while (raster::BlinkAt(adapter, t).charsOn == on) t += raster::NextBlinkChange(adapter, t);
  return t;
}

TEST(Presenter, GivesTheRenderersPictureAndRedrawsOnlyWhatChanges) {
  hosts::HeadlessMachine m({.adapter = pc::AdapterKind::EGA, .rows = 43});
  vuscreen::VuInit();
  vuscreen::VuWrite(1, 1, 0x1F, "steady");
  Presenter p;
  ASSERT_TRUE(p.Update(m.pc(), 0));
  EXPECT_EQ(Rgb(p), raster::RenderFrame(m.Display(), raster::Cp437Fonts(), {}, raster::BlinkAt(m.pc().adapter(), 0)));
  EXPECT_EQ(p.Width(), 640);
  EXPECT_EQ(p.Height(), 350);
  EXPECT_EQ(p.Text().substr(0, 7), "steady ");

  // Nothing blinks and the cursor is off: no change is due, and time draws nothing new.
  vuscreen::SetCursor(vuscreen::CursorOff);
  EXPECT_TRUE(p.Update(m.pc(), 1));
  EXPECT_EQ(p.NextChange(1), std::nullopt);
  EXPECT_FALSE(p.Update(m.pc(), 5'000'000));

  // A blinking cell: the picture changes with the characters' phase, and then only.
  vuscreen::VuWrite(2, 1, 0x8E, "blinks");
  const std::uint64_t t = 5'000'000;
  ASSERT_TRUE(p.Update(m.pc(), t));
  const auto next = p.NextChange(t);
  ASSERT_TRUE(next.has_value());
  const std::uint64_t flip = CharFlip(m.pc().adapter(), t);
  EXPECT_LE(*next, flip);
  EXPECT_FALSE(p.Update(m.pc(), *next - 1));
  const raster::Image before = Rgb(p);
  EXPECT_TRUE(p.Update(m.pc(), flip));
  EXPECT_NE(Rgb(p), before);
  EXPECT_EQ(Rgb(p), raster::RenderFrame(m.Display(), raster::Cp437Fonts(), {}, p.Phase()));
}

TEST(Presenter, AVisibleCursorBlinksOnTheCanvas) {
  hosts::HeadlessMachine m({.adapter = pc::AdapterKind::VGA});
  vuscreen::VuInit();
  vuscreen::GoToRC(3, 5);
  vuscreen::SetCursor(vuscreen::CursorInitial);
  Presenter p;
  ASSERT_TRUE(p.Update(m.pc(), 0));
  ASSERT_TRUE(p.Phase().cursorOn);
  const auto next = p.NextChange(0);
  ASSERT_TRUE(next.has_value());  // nothing blinks but the cursor
  EXPECT_EQ(*next, raster::NextBlinkChange(pc::AdapterKind::VGA, 0));
  const raster::Image on = Rgb(p);
  ASSERT_TRUE(p.Update(m.pc(), *next));
  EXPECT_FALSE(p.Phase().cursorOn);
  EXPECT_NE(Rgb(p), on);  // its lines go out, as the renderer draws the off phase
  EXPECT_EQ(Rgb(p), raster::RenderFrame(m.Display(), raster::Cp437Fonts(), {}, {.cursorOn = false, .charsOn = true}));
}

}  // namespace
