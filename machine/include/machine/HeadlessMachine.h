// SPDX-License-Identifier: MIT
// A PC on a headless host, installed as the current PC while it lives: what a
// test makes to run library calls or a whole program against a machine in a
// chosen state, and to look at the screen afterwards.
//
//   hosts::HeadlessMachine m({.adapter = pc::AdapterKind::EGA, .rows = 43});
//   vuscreen::VuInit();
//   vuscreen::VuWrite(1, 1, 0x1F, "AB");
//   EXPECT_EQ(m.Text(1, 1, 2), "AB");
//   m.Png("ab.png");  // the screen as the monitor shows it
//   EXPECT_FALSE(m.Expect(golden, "report"));  // on a difference: report/screen.png and .diff
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/headless/HeadlessHost.h"
#include "machine/ProgramMachine.h"
#include "pictures/raster/Renderer.h"
#include "pictures/text/ScreenDump.h"

namespace hosts {

class HeadlessMachine {
 public:
  explicit HeadlessMachine(const pc::MachineConfig& config = {});

  HeadlessHost& host() { return host_; }
  pc::PC& pc() { return pc_; }
  pc::Display Display() const { return pc_.Snapshot(); }

  // --- the screen as the monitor shows it (1-based rows and columns) ---------
  // The whole screen as UTF-8 text, one line per row, each ending in '\n';
  // every cell is its CP437 glyph (00h and FFh as blanks).
  std::string Text() const;
  // `count` cells of row `row` from column `col` as UTF-8 (count 0: to the end
  // of the row).
  std::string Text(unsigned row, unsigned col = 1, unsigned count = 0) const;
  // The attributes, one line per row of two hex digits per cell.
  std::string Attrs() const;
  std::string Attrs(unsigned row, unsigned col = 1, unsigned count = 0) const;
  std::uint8_t Char(unsigned row, unsigned col) const;
  std::uint8_t Attr(unsigned row, unsigned col) const;

  // --- the screen as a picture (see pictures/raster/Renderer.h) -------------
  // The monitor's picture now, dot for dot, in the blink phase of the virtual
  // clock (Elapsed() since the machine was made) or in the phase given.
  raster::Image Pixels(const raster::RenderOptions& options = {}) const;
  raster::Image Pixels(const raster::RenderOptions& options, raster::BlinkPhase phase) const;
  // Pixels(options) written as a PNG file; throws std::runtime_error when the
  // file cannot be written.
  void Png(const std::string& path, const raster::RenderOptions& options = {}) const;

  // --- screen tests -----------------------------------------------------------
  // The screen compared with a screen file (pictures/text/ScreenDump.h), as
  // VUPC_EXPECT compares. At a difference, when `reportDir` is not empty, it
  // gets NAME.png (the screen with the differing cells outlined in red and
  // the screen the file expects beside it) and NAME.diff (the rows that
  // differ), made anew; throws std::runtime_error when they cannot be written.
  //   EXPECT_FALSE(m.Expect(golden, "report", "menu")) << "see report/menu.png";
  std::optional<ScreenDifference> Expect(std::string_view file, const std::string& reportDir = {},
                                         const std::string& name = "screen") const;

 private:
  HeadlessHost host_;
  pc::PC pc_;
  hosts::ScopedPC scope_;
};

}  // namespace hosts
