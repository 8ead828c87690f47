// SPDX-License-Identifier: MIT
// Key presses and typed text of a window (SDL) as the BIOS keyboard's key
// words (pc/UsKeyboard.h: INT 16h AH=10h, US layout), the words every host
// gives for the same keys. Pure: no window needed.
#pragma once

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace hosts::window {

struct KeyMods {
  bool shift = false, ctrl = false, alt = false;
  bool numLock = false;  // the keypad types digits, not cursor keys
};
KeyMods ModsOf(std::uint16_t sdlMods);  // SDL's KMOD_* bits

// The key word of a press that types no text of its own: function, cursor
// and edit keys (the keypad's too, without Num Lock, as the terminal gets
// them), Enter, Esc, Backspace, Tab, and any key held with Ctrl or Alt.
// nullopt for a press whose text comes as text input (and for keys the BIOS
// has no word for).
std::optional<std::uint16_t> KeyForPress(SDL_Keycode key, KeyMods mods);

// The modifier or lock key (pc::held::) a key is, by its place on the
// keyboard; 0 for the other keys. Right Alt is AltGr too.
std::uint16_t HeldKeyOf(SDL_Scancode key);
// The locks on (pc::locks::) in SDL's modifier state.
std::uint8_t LocksOf(std::uint16_t sdlMods);

// Whether text input should be taken as keys: not while Ctrl or Alt is held
// (KeyForPress gave the key already).
inline bool TakesText(KeyMods mods) { return !mods.ctrl && !mods.alt; }

// The keys typed as `utf8` (SDL text input): characters of code page 437, each
// as the key that types it; others are no key.
void KeysForText(std::string_view utf8, std::vector<std::uint16_t>& keys);

}  // namespace hosts::window
