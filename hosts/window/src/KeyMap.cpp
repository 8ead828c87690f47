#include "hosts/window/KeyMap.h"

#include "adapter/Cp437.h"
#include "adapter/Utf8.h"
#include "hosts/terminal/KeyDecoder.h"
#include "pc/Keys.h"

namespace hosts::window {

using pc::keys::Key;

namespace {

// The cursor block as AH=10h reports it: grey key scan, Ctrl scan, Alt scan.
struct CursorKey {
  std::uint8_t scan, ctrl, alt;
};

std::optional<CursorKey> CursorKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_HOME: return CursorKey{0x47, 0x77, 0x97};
    case SDLK_UP: return CursorKey{0x48, 0x8D, 0x98};
    case SDLK_PAGEUP: return CursorKey{0x49, 0x84, 0x99};
    case SDLK_LEFT: return CursorKey{0x4B, 0x73, 0x9B};
    case SDLK_RIGHT: return CursorKey{0x4D, 0x74, 0x9D};
    case SDLK_END: return CursorKey{0x4F, 0x75, 0x9F};
    case SDLK_DOWN: return CursorKey{0x50, 0x91, 0xA0};
    case SDLK_PAGEDOWN: return CursorKey{0x51, 0x76, 0xA1};
    case SDLK_INSERT: return CursorKey{0x52, 0x92, 0xA2};
    case SDLK_DELETE: return CursorKey{0x53, 0x93, 0xA3};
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

std::uint16_t Function(int n, KeyMods m) {
  const bool low = n <= 10;
  int scan;
  if (m.alt) scan = low ? 0x68 + n - 1 : 0x8B + n - 11;
  else if (m.ctrl) scan = low ? 0x5E + n - 1 : 0x89 + n - 11;
  else if (m.shift) scan = low ? 0x54 + n - 1 : 0x87 + n - 11;
  else scan = low ? 0x3B + n - 1 : 0x85 + n - 11;
  return Key(static_cast<std::uint8_t>(scan), 0);
}

// The control character Ctrl+`ch` types, as a terminal sends it.
std::optional<std::uint8_t> ControlChar(SDL_Keycode ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 1);
  switch (ch) {
    case ' ':
    case '2':
    case '@': return 0x00;
    case '[': return 0x1B;
    case '\\': return 0x1C;
    case ']': return 0x1D;
    case '6': return 0x1E;
    case '-': return 0x1F;
    default: return std::nullopt;
  }
}

}  // namespace

KeyMods ModsOf(std::uint16_t sdlMods) {
  return {(sdlMods & KMOD_SHIFT) != 0, (sdlMods & KMOD_CTRL) != 0, (sdlMods & KMOD_ALT) != 0,
          (sdlMods & KMOD_NUM) != 0};
}

std::optional<std::uint16_t> KeyForPress(SDL_Keycode key, KeyMods m) {
  if (!m.numLock) key = KeypadEditKey(key);
  if (const int n = FunctionNumber(key)) return Function(n, m);
  if (const auto c = CursorKeyOf(key)) {
    if (m.alt) return Key(c->alt, 0);
    if (m.ctrl) return Key(c->ctrl, 0xE0);
    return Key(c->scan, 0xE0);  // Shift with a grey key gives the plain key
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return m.alt ? Key(0x1C, 0x00) : m.ctrl ? Key(0x1C, 0x0A) : pc::keys::Enter;
    case SDLK_ESCAPE: return m.alt ? Key(0x01, 0x00) : pc::keys::Esc;
    case SDLK_BACKSPACE: return m.alt ? Key(0x0E, 0x00) : m.ctrl ? Key(0x0E, 0x7F) : pc::keys::Backspace;
    case SDLK_TAB:
      return m.alt ? Key(0xA5, 0x00) : m.ctrl ? Key(0x94, 0x00) : m.shift ? Key(0x0F, 0x00) : pc::keys::Tab;
    default: break;
  }
  if (key < 0x20 || key > 0x7E) return std::nullopt;  // keys that type nothing of ASCII
  if (m.alt) return term::AltKeyForChar(static_cast<std::uint8_t>(key));
  if (m.ctrl) {
    if (const auto ch = ControlChar(key)) return term::KeyForChar(*ch);
    return std::nullopt;
  }
  return std::nullopt;  // the text input brings it
}

void KeysForText(std::string_view utf8, std::vector<std::uint16_t>& keys) {
  while (!utf8.empty()) {
    const adapter::Utf8Step step = adapter::DecodeUtf8(utf8, true);
    if (step.bytes == 0) break;
    if (step.kind == adapter::Utf8Step::Kind::Char) {
      std::optional<std::uint8_t> code;
      if (step.cp < 0x80) code = static_cast<std::uint8_t>(step.cp);
      else code = adapter::UnicodeToCp437(step.cp);
      if (code) {
        if (const auto key = term::KeyForChar(*code)) keys.push_back(*key);
      }
    }
    utf8.remove_prefix(step.bytes);
  }
}

}  // namespace hosts::window
