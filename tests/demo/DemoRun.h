// SPDX-License-Identifier: MIT
// Runs the whole demonstration on a headless PC and keeps what stood on the
// screen at every key prompt.
#pragma once

#include <VUSCREEN>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "adapter/Cp437.h"
#include "machine/HeadlessMachine.h"
#include "pc/Keys.h"
#include "vudemo/VuDemo.h"

namespace vudemo_test {

// The screen and the waits at the moment one key was handed to the demo.
struct Prompt {
  pc::Display display;
  std::size_t waitsBefore = 0;  // waits asked for before this prompt
};

struct DemoRun {
  std::optional<int> status;  // set when the program ended through DOS
  std::string error;          // an unexpected exception, e.g. the key script ran out
  std::vector<Prompt> prompts;
  std::vector<std::uint32_t> waits;
  pc::Display end;
  // The cursor shape word in the BIOS data area, at start-up and at the end.
  std::uint16_t startCursor = 0;
  std::uint16_t biosCursor = 0;
  std::uint8_t crtRows = 0;  // the library's CRTRows when the program ended
};

// A machine to start on; the defaults are a VGA in mode 3 with 25 rows.
inline pc::MachineConfig Machine(pc::AdapterKind adapter = pc::AdapterKind::VGA, std::uint8_t rows = 25,
                                 std::uint8_t mode = 3) {
  pc::MachineConfig config;
  config.adapter = adapter;
  config.rows = rows;
  config.mode = mode;
  return config;
}
inline pc::MachineConfig StartingAt(pc::TimeOfDay time) {
  pc::MachineConfig config;
  config.time = time;
  return config;
}

inline DemoRun RunDemo(const pc::MachineConfig& config, const std::vector<std::uint16_t>& keys) {
  hosts::HeadlessMachine m(config);
  m.host().CatchExit(true);
  for (const std::uint16_t key : keys) m.host().Key(key);
  DemoRun run;
  m.host().OnKeyRead([&](std::size_t) { run.prompts.push_back({m.Display(), m.host().Waits().size()}); });
  run.startCursor = m.pc().ReadWord(0x0040, 0x0060);
  vuscreen::VuInit();  // read this PC, not the one the library started on
  try {
    vudemo::VuDemoMain();
  } catch (const hosts::ProgramExit& e) {
    run.status = e.status();
  } catch (const std::exception& e) {
    run.error = e.what();
  }
  run.waits = m.host().Waits();
  run.end = m.Display();
  run.biosCursor = m.pc().ReadWord(0x0040, 0x0060);
  run.crtRows = vuscreen::CRTRows;
  return run;
}

// Enter at each of `n` prompts.
inline std::vector<std::uint16_t> Enters(std::size_t n) { return std::vector<std::uint16_t>(n, pc::keys::Enter); }

inline constexpr std::size_t kPrompts = 24;

// An area the demo draws at random: the screen tests leave it out of their
// goldens and check it cell by cell by its page's rules; the pictures leave it
// out of their comparisons. 1-based.
struct Area {
  int row, col, rows, cols;
  bool text = true;  // false: only the attributes are random
  bool Contains(int r, int c) const { return r >= row && r < row + rows && c >= col && c < col + cols; }
};

struct PromptCase {
  const char* name;
  int promptRow;  // where " Press any key... " stands
  std::vector<Area> random;
};

// Prompt k of the run, in order.
inline const std::vector<PromptCase>& PromptCases() {
  static const std::vector<PromptCase> cases = {
      {"01-title", 25, {}},
      // The red box (rows 8-17, columns 19-60) over a thousand rectangles.
      {"02-rectangles", 25, {{2, 2, 6, 78}, {18, 2, 7, 78}, {8, 2, 10, 17}, {8, 61, 10, 19}}},
      {"03-overview", 25, {}},
      {"04-write-words", 9, {{10, 10, 15, 66}}},
      {"05-write-centred", 18, {}},
      {"06-write-eos", 20, {}},
      {"07-write-slowly", 23, {{20, 11, 1, 55, false}}},
      {"08-write-quickly", 23, {{20, 11, 1, 55, false}}},
      {"09-same-attr", 25, {}},
      {"10-cursor-moves", 17, {}},
      {"11-cursor-shapes", 25, {}},
      {"12-fill", 15, {{10, 10, 14, 58}}},
      {"13-attr-bar", 15, {}},
      {"14-read", 15, {}},
      {"15-box", 15, {{9, 9, 16, 65}}},
      {"16-shadow", 15, {{10, 9, 15, 67}}},
      {"17-explode", 15, {{11, 9, 14, 67}}},
      {"18-border-styles", 25, {}},
      {"19-scroll", 18, {}},
      // The opening screen again, but for the explanation box.
      {"20-restored", 25, {{1, 1, 2, 80}, {10, 1, 16, 80}, {3, 1, 7, 3}, {3, 56, 7, 25}}},
      {"21-font", 50, {}},
      {"22-constants", 25, {}},
      {"23-procedures", 25, {}},
      {"24-functions", 25, {}},
  };
  return cases;
}

// 1-based cell access.
inline std::uint8_t Char(const pc::Display& d, int row, int col) {
  return static_cast<std::uint8_t>(d.Cell(static_cast<unsigned>(row - 1), static_cast<unsigned>(col - 1)) & 0xFF);
}
inline std::uint8_t Attr(const pc::Display& d, int row, int col) {
  return static_cast<std::uint8_t>(d.Cell(static_cast<unsigned>(row - 1), static_cast<unsigned>(col - 1)) >> 8);
}
inline std::string Text(const pc::Display& d, int row, int col, int count) {
  std::string out;
  for (int c = col; c < col + count; ++c) adapter::AppendUtf8(out, adapter::Cp437Glyph(Char(d, row, c)));
  return out;
}
inline std::string Hex(std::uint8_t value) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", value);
  return buf;
}

}  // namespace vudemo_test
