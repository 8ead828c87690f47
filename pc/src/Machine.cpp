// SPDX-License-Identifier: MIT
#include "pc/Machine.h"

#include <cstdlib>
#include <string_view>

#include "VideoModes.h"
#include "pc/SettingValue.h"

namespace pc {

const char* Name(AdapterKind kind) {
  switch (kind) {
    case AdapterKind::MDA: return "mda";
    case AdapterKind::CGA: return "cga";
    case AdapterKind::EGA: return "ega";
    case AdapterKind::VGA: return "vga";
  }
  return "?";
}

std::string Validate(const MachineConfig& config) {
  const auto mode = config.mode;
  const auto kind = config.adapter;
  if (!AdapterHasMode(kind, mode)) {
    // "an mda", "an ega" but "a cga", "a vga", as the names are read out.
    const bool vowelSound = kind == AdapterKind::MDA || kind == AdapterKind::EGA;
    return std::string(vowelSound ? "an " : "a ") + Name(kind) + " adapter has no video mode " + std::to_string(mode);
  }
  switch (config.rows) {
    case 25: break;
    case 43:
      if (kind != AdapterKind::EGA && kind != AdapterKind::VGA) return "43 rows need an EGA or a VGA";
      if (!IsTextMode(mode)) return "43 rows need a text mode";
      break;
    case 50:
      if (kind != AdapterKind::VGA) return "50 rows need a VGA";
      if (!IsTextMode(mode)) return "50 rows need a text mode";
      break;
    default: return "rows must be 25, 43 or 50, not " + std::to_string(config.rows);
  }
  return {};
}

namespace {

bool ParseNumber(std::string_view text, int base, unsigned long max, unsigned long& out) {
  if (text.empty()) return false;
  std::string s(text);
  char* end = nullptr;
  const unsigned long v = std::strtoul(s.c_str(), &end, base);
  if (end != s.c_str() + s.size() || v > max || s[0] == '-' || s[0] == '+') return false;
  out = v;
  return true;
}

}  // namespace

MachineConfig ConfigFromEnvironment(std::string& error) {
  MachineConfig config;
  error.clear();
  auto fail = [&](std::string message) {
    error = std::move(message);
    return MachineConfig{};
  };
  const auto get = [](const char* name) -> std::string_view {
    const char* v = std::getenv(name);
    return v ? v : "";
  };

  if (auto v = get("VUPC_ADAPTER"); !v.empty()) {
    if (v == "vga") config.adapter = AdapterKind::VGA;
    else if (v == "ega") config.adapter = AdapterKind::EGA;
    else if (v == "cga") config.adapter = AdapterKind::CGA;
    else if (v == "mda") config.adapter = AdapterKind::MDA;
    else return fail("VUPC_ADAPTER: " + QuotedSetting(v) + " is not vga, ega, cga or mda");
  }
  if (config.adapter == AdapterKind::MDA) config.mode = 7;
  if (auto v = get("VUPC_MODE"); !v.empty()) {
    unsigned long n = 0;
    const bool hex = v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X');
    if (!ParseNumber(hex ? v.substr(2) : v, hex ? 16 : 10, 0xFF, n)) {
      return fail("VUPC_MODE: " + QuotedSetting(v) + " is not a video mode number");
    }
    config.mode = static_cast<std::uint8_t>(n);
  }
  if (auto v = get("VUPC_ROWS"); !v.empty()) {
    unsigned long n = 0;
    if (!ParseNumber(v, 10, 0xFF, n)) return fail("VUPC_ROWS: " + QuotedSetting(v) + " is not 25, 43 or 50");
    config.rows = static_cast<std::uint8_t>(n);
  }
  if (auto v = get("VUPC_CURSOR"); !v.empty()) {
    unsigned long n = 0;
    if (!ParseNumber(v, 16, 0xFFFF, n)) {
      return fail("VUPC_CURSOR: " + QuotedSetting(v) + " is not a hex cursor shape such as 0607");
    }
    config.cursor = static_cast<std::uint16_t>(n);
  }
  if (auto v = get("VUPC_MOUSE"); !v.empty()) {
    if (v == "on") config.mouse = true;
    else if (v == "off") config.mouse = false;
    else return fail("VUPC_MOUSE: " + QuotedSetting(v) + " is not on or off");
  }
  if (auto problem = Validate(config); !problem.empty()) return fail("VUPC settings: " + problem);
  return config;
}

}  // namespace pc
