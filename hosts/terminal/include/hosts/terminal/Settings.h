// How the terminal host shows the PC, decided from the environment: the colour
// depth and which control sequences the terminal understands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "hosts/terminal/Renderer.h"
#include "pc/Machine.h"

namespace hosts::term {

struct Settings {
  ColorDepth depth = ColorDepth::Ansi16;
  TerminalFeatures features{};
  bool usable = true;  // false for TERM=dumb, which has no cursor addressing
  std::string error;   // a malformed setting: the program cannot start
};

// `env` returns a variable's value or nullptr. The colour depth is, first to
// decide: VUPC_COLORS (truecolor | 24bit, 256, 16, none), NO_COLOR (set and not
// empty: none), COLORTERM (truecolor or 24bit), TERM (*-direct: truecolor,
// *256color*: 256), else 16.
Settings DetectSettings(const std::function<const char*(const char*)>& env);
Settings SettingsFromEnvironment();

// How fast the adapter blinks: microseconds per phase (on, then off) of the
// cursor and of characters with the blink bit.
struct BlinkRate {
  std::uint32_t cursorPhaseUs;
  std::uint32_t charPhaseUs;
};
BlinkRate BlinkRateOf(pc::AdapterKind adapter);

}  // namespace hosts::term
