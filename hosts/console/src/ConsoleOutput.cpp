// SPDX-License-Identifier: MIT
#include "hosts/console/ConsoleOutput.h"

#include <string_view>

#include "pc/SettingValue.h"

namespace hosts::console {

// Turns setting strings and environment variables into an output mode and a colour depth. An
// unknown output setting yields no value, but an unknown colour depth only fills the error and
// detection goes on.
std::optional<OutputSetting> ParseOutputSetting(const char* value, std::string* error) {
  const std::string_view v = value ? value : "";
  if (v.empty() || v == "auto") return OutputSetting::Auto;
  if (v == "vt") return OutputSetting::Vt;
  if (v == "cells") return OutputSetting::Cells;
  if (error) *error = "VUPC_CONSOLE_OUTPUT: unknown console output " + pc::QuotedSetting(v) + " (vt, cells or auto)";
  return std::nullopt;
}

// Without working VT even an explicit Vt setting gives Cells; Wine overrules only Auto.
Output ChooseOutput(OutputSetting setting, bool vtHolds, bool underWine) {
  if (!vtHolds || setting == OutputSetting::Cells) return Output::Cells;
  if (setting == OutputSetting::Auto && underWine) return Output::Cells;
  return Output::Vt;
}

VtColors ColorsFrom(const std::function<const char*(const char*)>& env, std::string* error) {
  auto get = [&](const char* name) -> std::string_view {
    // The view copies nothing, so the string from env must stay valid while it is compared.
    const char* v = env(name);
    return v ? v : "";
  };
  const std::string_view forced = get("VUPC_COLORS");
  if (forced == "truecolor" || forced == "24bit") return VtColors::TrueColor;
  if (forced == "256") return VtColors::Indexed256;
  if (forced == "16") return VtColors::Ansi16;
  if (forced == "none") return VtColors::None;
  if (!forced.empty() && error)
    *error = "VUPC_COLORS: unknown colour depth " + pc::QuotedSetting(forced) + " (truecolor, 256, 16 or none)";
  // Any non-empty value counts, even "0", but a recognised VUPC_COLORS has already won.
  if (!get("NO_COLOR").empty()) return VtColors::None;
  const std::string_view colorterm = get("COLORTERM");
  if (colorterm == "truecolor" || colorterm == "24bit") return VtColors::TrueColor;
  const std::string_view term = get("TERM");
  // COLORTERM was asked first: truecolor there beats a TERM of xterm-256color, which alone gives
  // Indexed256.
  if (term.ends_with("-direct")) return VtColors::TrueColor;
  if (term.find("256color") != std::string_view::npos) return VtColors::Indexed256;
  return VtColors::Ansi16;
}

}  // namespace hosts::console
