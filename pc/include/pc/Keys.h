// SPDX-License-Identifier: MIT
// Keys as the BIOS keyboard reports them (INT 16h AH=10h): scan code in the
// high byte, character code in the low byte, US layout.
#pragma once

#include <cstdint>
#include <optional>

namespace pc::keys {

constexpr std::uint16_t Key(std::uint8_t scan, std::uint8_t ch) { return static_cast<std::uint16_t>(scan << 8 | ch); }

inline constexpr std::uint16_t Esc = 0x011B;
inline constexpr std::uint16_t Enter = 0x1C0D;
inline constexpr std::uint16_t Backspace = 0x0E08;
inline constexpr std::uint16_t Tab = 0x0F09;
inline constexpr std::uint16_t Space = 0x3920;

// F1..F10 plain; F11 and F12 are AH=10h keys.
constexpr std::uint16_t F(int n) {
  return n <= 10 ? Key(static_cast<std::uint8_t>(0x3B + n - 1), 0) : Key(static_cast<std::uint8_t>(0x85 + n - 11), 0);
}

// The grey cursor keys, as AH=10h gives them (AH=00h turns E0h into 00h).
inline constexpr std::uint16_t Home = 0x47E0;
inline constexpr std::uint16_t Up = 0x48E0;
inline constexpr std::uint16_t PgUp = 0x49E0;
inline constexpr std::uint16_t Left = 0x4BE0;
inline constexpr std::uint16_t Right = 0x4DE0;
inline constexpr std::uint16_t End = 0x4FE0;
inline constexpr std::uint16_t Down = 0x50E0;
inline constexpr std::uint16_t PgDn = 0x51E0;
inline constexpr std::uint16_t Ins = 0x52E0;
inline constexpr std::uint16_t Del = 0x53E0;

// The key that types `ch` (00h-7Fh) on a US keyboard: letters, digits and
// punctuation with or without Shift, Ctrl+letter for 01h-1Ah, Enter, Esc,
// Backspace, Tab and Space. nullopt for a character no single key types.
std::optional<std::uint16_t> ForAscii(char ch);

}  // namespace pc::keys
