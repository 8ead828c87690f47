// SPDX-License-Identifier: MIT
// The screen as the adapter's monitor shows it, dot for dot: a pure function
// of the PC's display (pc::Display, from pc::PC::Snapshot), the fonts and the
// blink phase. No I/O, no globals: every host that shows pictures (PNG files,
// the window, a web page) draws through here.
//
//   hosts::raster::Image image;
//   hosts::raster::RenderFrame(pc.Snapshot(), hosts::raster::Cp437Fonts(), {.scale = 2},
//                              hosts::raster::BlinkAt(pc.adapter(), microseconds), image);
//
// What it draws, by adapter (text modes):
//   VGA  9x16 cells, 720x400; 9x8 cells (50 rows) in 400 lines; 9x8 cells
//        (43 rows) in 350 lines; mode 7 in 9x16 cells, monochrome in greys.
//   EGA  8x14 cells, 640x350; 8x8 cells at 43 rows; mode 7 in 9x14 cells,
//        monochrome in the phosphor colour below.
//   CGA  8x8 cells, 640x200, every line shown twice (640x400) unless
//        RenderOptions::cgaDoubleLines is off.
//   MDA  9x14 cells, 720x350, green phosphor: kMdaNormal and kMdaBright.
//   40-column modes double every dot across, so the frame is as wide as in 80.
//   Lines below the last row (344 of 350 at 43 rows) are black.
// Graphics modes are not drawn: the frame is black, 640 dots by the lines of
// the mode.
//
// Cells: 9-dot cells draw the ninth column in the background colour, except
// that codes C0h-DFh repeat their eighth dot there, so line characters join.
// Attribute bit 7 blinks when Display::blink is set (the background is then
// one of colours 0-7); in the off phase the foreground takes the background
// colour. Monochrome attributes: (attr & 77h) == 00h draws nothing, == 70h is
// reverse video (bit 3 brightens the background), foreground 1 ((attr & 07h)
// == 1) is underlined (line 12 of 14 on an MDA, 13 of the cell on an EGA or
// VGA), bit 3 brightens the foreground.
// The cursor lights the scan lines Display::cursor names, across the whole
// cell, in the foreground colour of the cell under it, when the phase has it
// on.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/Blink.h"
#include "pc/Display.h"
#include "pictures/raster/Font.h"

namespace hosts::raster {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The monochrome monitor's phosphor (an MDA, or an EGA in mode 7): green.
inline constexpr Rgb kMdaNormal{0x00, 0xAA, 0x00};
inline constexpr Rgb kMdaBright{0x55, 0xFF, 0x55};
// A VGA in mode 7 drives its monochrome attributes in greys.
inline constexpr Rgb kVgaMonoNormal{0xAA, 0xAA, 0xAA};
inline constexpr Rgb kVgaMonoBright{0xFF, 0xFF, 0xFF};

// The 16 colours of the palette the BIOS loads (brown is colour 6).
extern const Rgb kPalette[16];

// Pixels, 3 bytes (R, G, B) each, row after row from the top left.
struct Image {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<std::uint8_t> rgb;

  Rgb At(unsigned x, unsigned y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
  friend bool operator==(const Image&, const Image&) = default;
};

// A rectangle of dots.
struct Rect {
  unsigned x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width == 0 || height == 0; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The smallest rectangle holding every dot where `after` differs from
// `before` (empty when none does): what a window or a recording sends of a
// new frame. All of `after` when the sizes differ or either picture's pixels
// do not fill its size.
Rect Changed(const Image& before, const Image& after);

struct RenderOptions {
  unsigned scale = 1;          // every dot becomes scale x scale pixels (1-16; 0 counts as 1)
  bool aspect43 = false;       // stretch the height so the picture is 4:3, as on the monitor
  bool cgaDoubleLines = true;  // CGA: show each of the 200 lines twice
};

// The blink clock is the adapter's (pc/Blink.h); these names keep it at hand.
using pc::BlinkAt;
using pc::BlinkPhase;
using pc::NextBlinkChange;

// What of a display the blink clock changes: the cursor while it is shown,
// and cells with the blink bit while blinking is enabled. Nothing in a
// graphics mode.
struct Blinking {
  bool cursor = false, chars = false;
  bool any() const { return cursor || chars; }
};
Blinking BlinkingOf(const pc::Display& display);
// The phase as far as it shows: what does not blink stays on, so two phases
// look alike exactly when their Visible forms are equal.
BlinkPhase Visible(BlinkPhase phase, Blinking blinking);
// Microseconds from `microseconds` to the next change of what shows; 0 when
// nothing blinks.
std::uint64_t NextVisibleBlink(pc::AdapterKind adapter, Blinking blinking, std::uint64_t microseconds);

// The adapter's own frame, before scaling: dots across and lines down.
struct FrameSize {
  unsigned width = 0;
  unsigned height = 0;
};
FrameSize NativeSize(const pc::Display& display);
// The size RenderFrame makes with `options`.
FrameSize OutputSize(const pc::Display& display, const RenderOptions& options);

// Draws `display` into `into` (resized to OutputSize; its storage is reused).
void RenderFrame(const pc::Display& display, const FontSet& fonts, const RenderOptions& options, BlinkPhase phase,
                 Image& into);
Image RenderFrame(const pc::Display& display, const FontSet& fonts, const RenderOptions& options = {},
                  BlinkPhase phase = {});

}  // namespace hosts::raster
