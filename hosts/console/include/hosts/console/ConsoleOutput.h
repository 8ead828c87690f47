// SPDX-License-Identifier: MIT
// How the console host writes the PC's screen: as console cells
// (WriteConsoleOutputW), which every console shows, or as the terminal host's
// frames of VT sequences in UTF-8, which a console that interprets them
// (Windows 10 and later, Windows Terminal) shows with the adapter's exact
// colours and the cursor drawn as the adapter lights it. Pure, and built
// everywhere: the host reads the settings and the console's mode in.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hosts/common/VtFrames.h"

namespace hosts::console {

// VUPC_CONSOLE_OUTPUT: `vt`, `cells` or `auto` (unset or empty: auto).
enum class OutputSetting : std::uint8_t { Auto, Vt, Cells };
enum class Output : std::uint8_t { Cells, Vt };

// nullopt, with the message in `error`, for any other value.
std::optional<OutputSetting> ParseOutputSetting(const char* value, std::string* error);

// What the console's mode says once virtual terminal processing was asked
// for: whether it was read back on (`vtHolds`), and whether the console is
// Wine's, which keeps the mode but does not interpret what is written.
// VT where it holds, unless the setting says cells or, for auto, under Wine.
Output ChooseOutput(OutputSetting setting, bool vtHolds, bool underWine);

// The colours of the VT frames, by the terminal host's rules, first to
// decide: VUPC_COLORS (truecolor | 24bit, 256, 16, none; anything else is an
// error in `error`), NO_COLOR (set and not empty: none), COLORTERM (truecolor
// or 24bit), TERM (*-direct: truecolor, *256color*: 256), else 16.
// `env` returns a variable's value or nullptr.
VtColors ColorsFrom(const std::function<const char*(const char*)>& env, std::string* error);

}  // namespace hosts::console
