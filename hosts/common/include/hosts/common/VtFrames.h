// SPDX-License-Identifier: MIT
// What turns the PC's screen into the bytes that bring a terminal (anything
// that takes VT and ECMA-48 sequences: a Windows console once its virtual
// terminal processing is on) from the frame it shows to the next. A host that
// writes to such a thing is given one by the machine, which knows the
// terminal host's renderer: a host never knows another host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "pc/Display.h"
#include "pc/PC.h"

namespace hosts {

// How many colours the terminal shows, as the terminal host's colour rules
// decide.
enum class VtColors : std::uint8_t { None, Ansi16, Indexed256, TrueColor };

class VtFrames {
 public:
  virtual ~VtFrames() = default;

  // Appends to `out` what shows `display` on a terminal of rows x cols in the
  // given blink phases (the PC's cursor drawn in its cell): all of it centred,
  // or on a smaller terminal the part that follows the cursor and what the
  // program writes (`written`: pc::PC::LastWritten), with its indicator.
  // `now`: microseconds from any fixed start. Nothing is appended when the
  // terminal already shows it.
  virtual void Render(const pc::Display& display, const std::optional<pc::CellRun>& written, int rows, int cols,
                      bool blinkOn, bool cursorOn, std::uint64_t now, std::string& out) = 0;
  // Forget what the terminal shows: the next frame repaints all of it.
  virtual void Invalidate() = 0;
  // The screen's cell (row, column) that the terminal's cell at `row`, `col`
  // shows in the last frame; nullopt for the margins and the indicator.
  virtual std::optional<std::pair<int, int>> CellAt(int row, int col) const = 0;
};

using VtFramesMaker = std::function<std::unique_ptr<VtFrames>(VtColors)>;

}  // namespace hosts
