// SPDX-License-Identifier: MIT
// The browser's key events as the BIOS keys they stand for: what a program
// reading INT 16h AH=10h gets for each press on the page.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "hosts/web/KeyMap.h"

namespace {

using hosts::web::KeyPress;

struct Case {
  KeyPress press;
  std::optional<std::uint16_t> key;
};

constexpr bool S = true;  // for the modifier columns: Shift, Ctrl, Alt

// A press as Chromium reports it: code, key (a name, or one character).
KeyPress Named(std::string_view code, std::string_view name, bool shift = false, bool ctrl = false, bool alt = false) {
  return {.code = code, .name = name, .ch = 0, .shift = shift, .ctrl = ctrl, .alt = alt};
}
KeyPress Typed(std::string_view code, char32_t ch, bool shift = false, bool ctrl = false, bool alt = false) {
  return {.code = code, .name = "", .ch = ch, .shift = shift, .ctrl = ctrl, .alt = alt};
}

std::string Describe(const KeyPress& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.*s/%.*s/U+%04X%s%s%s", static_cast<int>(p.code.size()), p.code.data(),
                static_cast<int>(p.name.size()), p.name.data(), static_cast<unsigned>(p.ch), p.shift ? " Shift" : "",
                p.ctrl ? " Ctrl" : "", p.alt ? " Alt" : "");
  return buf;
}

TEST(KeyMap, PressesGiveTheKeysTheBiosReports) {
  const std::optional<std::uint16_t> none;
  // clang-format off
  const Case cases[] = {
      // Typing, US layout: the character with its key's scan code
      {Typed("KeyA", 'a'), 0x1E61}, {Typed("KeyA", 'A', S), 0x1E41}, {Typed("Digit1", '!', S), 0x0221},
      {Typed("Digit2", '@', S), 0x0340}, {Typed("Slash", '/'), 0x352F}, {Typed("Backquote", '~', S), 0x297E},
      {Typed("Space", ' '), 0x3920}, {Typed("Space", ' ', false, S), 0x3920},
      // Another layout: the character typed counts, as the US key that types it
      {Typed("KeyQ", 'a'), 0x1E61}, {Typed("KeyY", 'z'), 0x2C7A},
      // Characters of code page 437 beyond ASCII, as Alt+keypad would give them; others none
      {Typed("Quote", U'é'), 0x0082}, {Typed("KeyE", U'€'), none}, {Typed("Digit5", U'£', S), 0x009C},
      // Ctrl: letters 01h-1Ah; the other control codes; digits nothing
      {Typed("KeyA", 'a', false, S), 0x1E01}, {Typed("KeyZ", 'Z', S, S), 0x2C1A}, {Typed("KeyC", 'c', false, S), 0x2E03},
      {Typed("BracketLeft", '[', false, S), 0x1A1B}, {Typed("BracketRight", ']', false, S), 0x1B1D},
      {Typed("Backslash", '\\', false, S), 0x2B1C}, {Typed("Digit2", '2', false, S), 0x0300},
      {Typed("Digit6", '6', false, S), 0x071E}, {Typed("Minus", '-', false, S), 0x0C1F},
      {Typed("Digit1", '1', false, S), none},
      // Alt: the key's Alt code, after the US key whatever the layout types
      {Typed("KeyX", 'x', false, false, S), 0x2D00}, {Typed("KeyQ", 'a', false, false, S), 0x1000},
      {Typed("Digit1", '1', false, false, S), 0x7800}, {Typed("Digit0", ')', S, false, S), 0x8100},
      {Typed("Minus", '-', false, false, S), 0x8200}, {Typed("Equal", '=', false, false, S), 0x8300},
      {Typed("KeyA", 'a', false, S, S), 0x1E00},
      // AltGr (Ctrl+Alt) typing another character: that character
      {Typed("KeyQ", '@', false, S, S), 0x0340}, {Typed("Digit7", '{', false, S, S), 0x1A7B},
      // Enter, Esc, Backspace, Tab with their modifiers
      {Named("Enter", "Enter"), 0x1C0D}, {Named("Enter", "Enter", false, S), 0x1C0A},
      {Named("Enter", "Enter", false, false, S), 0x1C00}, {Named("Escape", "Escape"), 0x011B},
      {Named("Escape", "Escape", false, false, S), 0x0100}, {Named("Backspace", "Backspace"), 0x0E08},
      {Named("Backspace", "Backspace", false, S), 0x0E7F}, {Named("Backspace", "Backspace", false, false, S), 0x0E00},
      {Named("Tab", "Tab"), 0x0F09}, {Named("Tab", "Tab", S), 0x0F00}, {Named("Tab", "Tab", false, S), 0x9400},
      {Named("Tab", "Tab", false, false, S), 0xA500},
      // F-keys: plain, Shift, Ctrl, Alt
      {Named("F1", "F1"), 0x3B00}, {Named("F10", "F10"), 0x4400}, {Named("F11", "F11"), 0x8500},
      {Named("F12", "F12"), 0x8600}, {Named("F5", "F5", S), 0x5800}, {Named("F12", "F12", S), 0x8800},
      {Named("F1", "F1", false, S), 0x5E00}, {Named("F11", "F11", false, S), 0x8900},
      {Named("F10", "F10", false, false, S), 0x7100}, {Named("F12", "F12", false, false, S), 0x8C00},
      // The grey cursor and edit keys
      {Named("ArrowUp", "ArrowUp"), 0x48E0}, {Named("ArrowLeft", "ArrowLeft", S), 0x4BE0},
      {Named("ArrowLeft", "ArrowLeft", false, S), 0x73E0}, {Named("ArrowRight", "ArrowRight", false, false, S), 0x9D00},
      {Named("Home", "Home"), 0x47E0}, {Named("End", "End", false, S), 0x75E0}, {Named("PageUp", "PageUp"), 0x49E0},
      {Named("PageDown", "PageDown", false, S), 0x76E0}, {Named("Insert", "Insert"), 0x52E0},
      {Named("Delete", "Delete"), 0x53E0}, {Named("Delete", "Delete", false, false, S), 0xA300},
      // The keypad: Num Lock off, on, with Ctrl; its operators and Enter
      {Named("Numpad8", "ArrowUp"), 0x4800}, {Named("Numpad5", "Clear"), 0x4C00}, {Typed("Numpad7", '7'), 0x4737},
      {Typed("NumpadDecimal", '.'), 0x532E}, {Named("Numpad4", "ArrowLeft", false, S), 0x7300},
      {Named("Numpad8", "ArrowUp", false, false, S), none},
      {Typed("NumpadAdd", '+'), 0x4E2B}, {Typed("NumpadSubtract", '-', false, S), 0x8E00},
      {Typed("NumpadMultiply", '*', false, false, S), 0x3700}, {Typed("NumpadDivide", '/'), 0xE02F},
      {Named("NumpadEnter", "Enter"), 0xE00D}, {Named("NumpadEnter", "Enter", false, S), 0xE00A},
      // No key: modifiers alone, locks, dead keys
      {Named("ShiftLeft", "Shift", S), none}, {Named("ControlLeft", "Control", false, S), none},
      {Named("CapsLock", "CapsLock"), none}, {Named("BracketLeft", "Dead"), none}, {Named("AudioVolumeUp", "AudioVolumeUp"), none},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(hosts::web::KeyForPress(c.press), c.key) << Describe(c.press);
}

TEST(KeyMap, PastedTextIsOneKeyPerCharacter) {
  std::vector<std::uint16_t> keys;
  hosts::web::KeysForText(U"Hi é\r\nx\ny\rz\t€\x01", keys);
  EXPECT_EQ(keys, (std::vector<std::uint16_t>{0x2348, 0x1769, 0x3920, 0x0082, 0x1C0D, 0x2D78, 0x1C0D, 0x1579, 0x1C0D,
                                              0x2C7A, 0x0F09}));
}

}  // namespace
