// SPDX-License-Identifier: MIT
// How the terminal host shows the PC, decided from the environment: the colour
// depth and which control sequences the terminal understands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "hosts/terminal/Glyphs.h"
#include "hosts/terminal/Renderer.h"
#include "pc/Machine.h"

namespace hosts::term {

struct Settings {
  ColorDepth depth = ColorDepth::Ansi16;
  TerminalFeatures features{};
  GlyphTable glyphs{};  // in the codeset of the locale, or VUPC_CHARSET's
  bool usable = true;   // false for TERM=dumb, which has no cursor addressing
  // VUPC_CURSOR_STYLE: `drawn` (the default; the cell shows the adapter's
  // cursor) or `terminal` (the terminal's own, the default on the Linux console).
  bool drawCursor = true;
  // VUPC_SPEED: waits pass this many times faster than asked; 0: at once
  // (a test drives a program through its waits without waiting).
  double speed = 1;
  std::string error;  // a malformed setting: the program cannot start
};

// `env` returns a variable's value or nullptr. The colour depth is, first to
// decide: VUPC_COLORS (truecolor | 24bit, 256, 16, none), NO_COLOR (set and not
// empty: none), COLORTERM (truecolor or 24bit), TERM (*-direct: truecolor,
// *256color*: 256), else 16.
// The glyphs follow VUPC_CHARSET: utf-8 (or utf8) forces UTF-8; unset or
// "locale", the codeset of the locale (LC_ALL, LC_CTYPE, LANG, first set; the
// C locale's is ASCII); any other value names a codeset (ascii, iso-8859-1, ...).
// VUPC_SPEED is a decimal number, 0 or more (1 when unset).
Settings DetectSettings(const std::function<const char*(const char*)>& env);
// The codeset of the locale the environment names (as nl_langinfo(CODESET)
// gives it); for a locale not installed, the codeset its name carries
// (en_US.UTF-8), else ASCII.
std::string LocaleCodeset(const std::function<const char*(const char*)>& env);
Settings SettingsFromEnvironment();

}  // namespace hosts::term
