// SPDX-License-Identifier: MIT
#include "hosts/window/KeyMap.h"

#include "adapter/Utf8.h"
#include "pc/Input.h"
#include "pc/UsKeyboard.h"

namespace hosts::window {

using pc::keyboard::EditKey;
using pc::keyboard::GreyKey;

namespace {

// The grey cursor and edit keys.
std::optional<GreyKey> GreyKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_HOME: return GreyKey::Home;
    case SDLK_UP: return GreyKey::Up;
    case SDLK_PAGEUP: return GreyKey::PgUp;
    case SDLK_LEFT: return GreyKey::Left;
    case SDLK_RIGHT: return GreyKey::Right;
    case SDLK_END: return GreyKey::End;
    case SDLK_DOWN: return GreyKey::Down;
    case SDLK_PAGEDOWN: return GreyKey::PgDn;
    case SDLK_INSERT: return GreyKey::Ins;
    case SDLK_DELETE: return GreyKey::Del;
    default: return std::nullopt;
  }
}

// The keypad without Num Lock: its cursor and edit keys. A terminal gets the
// same sequences from them as from the grey keys, so these are the grey keys.
SDL_Keycode KeypadEditKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return key;
  }
}

int FunctionNumber(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<int>(key - SDLK_F1) + 1;
  return 0;
}

std::optional<EditKey> EditKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return EditKey::Enter;
    case SDLK_ESCAPE: return EditKey::Esc;
    case SDLK_BACKSPACE: return EditKey::Backspace;
    case SDLK_TAB: return EditKey::Tab;
    default: return std::nullopt;
  }
}

}  // namespace

KeyMods ModsOf(std::uint16_t sdlMods) {
  return {(sdlMods & KMOD_SHIFT) != 0, (sdlMods & KMOD_CTRL) != 0, (sdlMods & KMOD_ALT) != 0,
          (sdlMods & KMOD_NUM) != 0};
}

std::uint16_t HeldKeyOf(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_LSHIFT: return pc::held::kShiftLeft;
    case SDL_SCANCODE_RSHIFT: return pc::held::kShiftRight;
    case SDL_SCANCODE_LCTRL: return pc::held::kCtrlLeft;
    case SDL_SCANCODE_RCTRL: return pc::held::kCtrlRight;
    case SDL_SCANCODE_LALT: return pc::held::kAltLeft;
    case SDL_SCANCODE_RALT: return pc::held::kAltRight;
    case SDL_SCANCODE_CAPSLOCK: return pc::held::kCapsLock;
    case SDL_SCANCODE_NUMLOCKCLEAR: return pc::held::kNumLock;
    case SDL_SCANCODE_SCROLLLOCK: return pc::held::kScrollLock;
    case SDL_SCANCODE_INSERT: return pc::held::kInsert;
    case SDL_SCANCODE_SYSREQ: return pc::held::kSysReq;
    default: return 0;
  }
}

std::uint8_t LocksOf(std::uint16_t sdlMods) {
  std::uint8_t on = 0;
  if (sdlMods & KMOD_CAPS) on |= pc::locks::kCaps;
  if (sdlMods & KMOD_NUM) on |= pc::locks::kNum;
  if (sdlMods & KMOD_SCROLL) on |= pc::locks::kScroll;
  return on;
}

std::optional<std::uint16_t> KeyForPress(SDL_Keycode key, KeyMods m) {
  if (!m.numLock) key = KeypadEditKey(key);
  const pc::keyboard::Modifiers held{.shift = m.shift, .alt = m.alt, .ctrl = m.ctrl};
  if (const int n = FunctionNumber(key)) return pc::keyboard::FunctionKey(n, held);
  if (const auto grey = GreyKeyOf(key)) return pc::keyboard::KeyFor(*grey, held);
  if (const auto edit = EditKeyOf(key)) return pc::keyboard::KeyFor(*edit, held);
  if (key < 0x20 || key > 0x7E) return std::nullopt;  // keys that type nothing of ASCII
  if (m.alt) return pc::keyboard::AltKeyForChar(static_cast<std::uint8_t>(key));
  if (m.ctrl) return pc::keyboard::CtrlKeyFor(static_cast<char>(key));
  return std::nullopt;  // the text input brings it
}

void KeysForText(std::string_view utf8, std::vector<std::uint16_t>& keys) {
  while (!utf8.empty()) {
    const adapter::Utf8Step step = adapter::DecodeUtf8(utf8, true);
    if (step.bytes == 0) break;
    if (step.kind == adapter::Utf8Step::Kind::Char) {
      if (const auto key = pc::keyboard::KeyForCodePoint(step.cp)) keys.push_back(*key);
    }
    utf8.remove_prefix(step.bytes);
  }
}

}  // namespace hosts::window
