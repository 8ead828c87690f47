#include "hosts/window/KeyMap.h"

#include "adapter/Utf8.h"
#include "hosts/terminal/KeyDecoder.h"
#include "pc/Keys.h"

namespace hosts::window {

using pc::keys::Key;

namespace {

// The grey cursor and edit keys, whose words the terminal's keys share.
std::optional<term::GreyKey> GreyKeyOf(SDL_Keycode key) {
  using term::GreyKey;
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
  const term::Modifiers held{.shift = m.shift, .alt = m.alt, .ctrl = m.ctrl};
  if (const int n = FunctionNumber(key)) return term::FunctionKey(n, held);
  if (const auto grey = GreyKeyOf(key)) return term::KeyFor(*grey, held);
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
      if (const auto key = term::KeyForCodePoint(step.cp)) keys.push_back(*key);
    }
    utf8.remove_prefix(step.bytes);
  }
}

}  // namespace hosts::window
