// SPDX-License-Identifier: MIT
#include "hosts/terminal/Settings.h"

#include <langinfo.h>
#include <locale.h>
#ifdef __APPLE__
#include <xlocale.h>  // newlocale and nl_langinfo_l
#endif

#include <cstdlib>
#include <string_view>

#include "pc/SettingValue.h"

namespace hosts::term {

namespace {
constexpr const char* kAscii = "ANSI_X3.4-1968";  // the C locale's codeset
}  // namespace

Settings DetectSettings(const std::function<const char*(const char*)>& env) {
  Settings s;
  auto get = [&](const char* name) -> std::string_view {
    const char* v = env(name);
    return v ? v : "";
  };
  const std::string_view term = get("TERM");
  const bool inTmux = env("TMUX") != nullptr;

  if (term == "dumb") s.usable = false;
  // Terminals known to lack REP, or not known to have it.
  for (std::string_view old : {"linux", "vt1", "vt2", "cons", "ansi", "rxvt", "eterm", "Eterm", "putty"}) {
    if (term.starts_with(old)) s.features.repeat = false;
  }
  if (term.starts_with("screen") && !inTmux) s.features.repeat = false;  // GNU screen
  if (get("TERM_PROGRAM") == "Apple_Terminal") s.features.repeat = false;
  if (term.starts_with("linux")) {  // the Linux console: no SU/SD, no cursor shapes
    s.features.scroll = false;
    s.features.cursorShape = false;
    s.drawCursor = false;  // its fonts lack the eighth blocks; its own cursor blinks in place
  }

  if (term.ends_with("-direct")) s.depth = ColorDepth::TrueColor;
  else if (term.find("256color") != std::string_view::npos) s.depth = ColorDepth::Indexed256;
  else s.depth = ColorDepth::Ansi16;
  const std::string_view colorterm = get("COLORTERM");
  if (colorterm == "truecolor" || colorterm == "24bit") s.depth = ColorDepth::TrueColor;
  if (!get("NO_COLOR").empty()) s.depth = ColorDepth::None;

  const std::string_view charset = get("VUPC_CHARSET");
  if (charset.empty() || charset == "locale") {
    if (auto glyphs = GlyphTable::ForCodeset(LocaleCodeset(env))) s.glyphs = *glyphs;
    else s.glyphs = *GlyphTable::ForCodeset(kAscii);  // a codeset the system cannot convert to
  } else if (auto glyphs = GlyphTable::ForCodeset(charset)) {
    s.glyphs = *glyphs;
  } else if (CodesetExists(charset)) {
    s.error = "VUPC_CHARSET: " + pc::QuotedSetting(charset) +
              " does not send ASCII as one byte per character, as a terminal reads it"
              " (utf-8, locale, or a codeset such as iso-8859-1)";
  } else {
    s.error = "VUPC_CHARSET: unknown character set " + pc::QuotedSetting(charset) +
              " (utf-8, locale, or a codeset such as iso-8859-1)";
  }

  if (const char* speed = env("VUPC_SPEED"); speed && *speed) {
    if (const auto value = pc::SpeedSetting(speed, &s.error)) s.speed = *value;
  }

  const std::string_view forced = get("VUPC_COLORS");
  if (forced == "truecolor" || forced == "24bit") s.depth = ColorDepth::TrueColor;
  else if (forced == "256") s.depth = ColorDepth::Indexed256;
  else if (forced == "16") s.depth = ColorDepth::Ansi16;
  else if (forced == "none") s.depth = ColorDepth::None;
  else if (!forced.empty())
    s.error = "VUPC_COLORS: unknown colour depth " + pc::QuotedSetting(forced) + " (truecolor, 256, 16 or none)";
  const std::string_view cursor = get("VUPC_CURSOR_STYLE");
  if (cursor == "drawn") s.drawCursor = true;
  else if (cursor == "terminal") s.drawCursor = false;
  else if (!cursor.empty() && s.error.empty())
    s.error = "VUPC_CURSOR_STYLE: unknown cursor style " + pc::QuotedSetting(cursor) + " (drawn or terminal)";
  return s;
}

// The first non-empty variable wins, in the precedence POSIX gives them.
std::string LocaleCodeset(const std::function<const char*(const char*)>& env) {
  std::string name;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = env(var);
    if (v && *v) {
      name = v;
      break;
    }
  }
  if (name.empty()) name = "C";
  if (locale_t loc = ::newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr))) {
    // Copied into a string before freelocale, which may invalidate the returned pointer.
    std::string codeset = ::nl_langinfo_l(CODESET, loc);
    ::freelocale(loc);
    return codeset;
  }
  // Not installed here: the terminal is still set up for the codeset it names.
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) return kAscii;
  const std::size_t at = name.find('@', dot);
  // For "de_DE.ISO-8859-15@euro" the dot is at 5 and the @ at 17, so 11 characters from 6 give
  // "ISO-8859-15".
  return name.substr(dot + 1, at == std::string::npos ? std::string::npos : at - dot - 1);
}

Settings SettingsFromEnvironment() {
  return DetectSettings([](const char* name) { return std::getenv(name); });
}

}  // namespace hosts::term
