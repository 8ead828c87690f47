// SPDX-License-Identifier: MIT
#include "hosts/terminal/KeyDecoder.h"

#include <array>

#include "adapter/Utf8.h"
#include "pc/Input.h"
#include "pc/UsKeyboard.h"

namespace hosts::term {

using pc::keys::Key;

namespace {

constexpr char kEsc = '\x1b';

using pc::keyboard::AltKeyForChar;
using pc::keyboard::EditKey;
using pc::keyboard::GreyKey;
using pc::keyboard::KeyForChar;
using pc::keyboard::KeyForCodePoint;
using Mods = pc::keyboard::Modifiers;

// xterm's modifier parameter: 1 + the sum of the bits held. The kitty
// protocol's is the same with more bits (its 8 is Super, which counts as
// Alt here as xterm's Meta does) and the locks that are on.
constexpr int kShiftBit = 1, kAltBit = 2, kCtrlBit = 4, kMetaBit = 8, kCapsBit = 64, kNumBit = 128;

Mods ModsFrom(int param) {
  const int m = param > 1 ? param - 1 : 0;
  return Mods{(m & kShiftBit) != 0, (m & (kAltBit | kMetaBit)) != 0, (m & kCtrlBit) != 0};  // Meta counts as Alt
}

std::uint16_t HeldFor(Mods m) {
  return static_cast<std::uint16_t>((m.shift ? pc::held::kShiftLeft : 0) | (m.ctrl ? pc::held::kCtrlLeft : 0) |
                                    (m.alt ? pc::held::kAltLeft : 0));
}

// The modifiers a plain character was typed with on a US keyboard: Shift for
// the capitals and the shifted symbols, Ctrl for the control codes that no
// key of their own sends.
Mods ModsForChar(std::uint8_t ch) {
  constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
  const bool shift = (ch >= 'A' && ch <= 'Z') || (ch != 0 && kShifted.find(static_cast<char>(ch)) != kShifted.npos);
  const bool ctrl = ch < 0x20 && ch != '\t' && ch != '\r' && ch != '\b' && ch != kEsc;
  return Mods{shift, false, ctrl};
}

std::uint16_t Cursor(GreyKey k, Mods m) { return pc::keyboard::KeyFor(k, m); }

std::uint16_t Function(int n, Mods m) { return pc::keyboard::FunctionKey(n, m); }

void Push(std::vector<TermInput>& out, std::optional<std::uint16_t> key, Mods m = {}) {
  if (key) out.push_back({.kind = TermInput::Kind::Key, .key = *key, .held = HeldFor(m)});
}

// Decodes one character of typed or pasted text into its key; malformed
// UTF-8 is no key. False when more bytes are needed.
bool DecodeText(std::string_view in, bool final, std::size_t& used, std::vector<TermInput>& out) {
  const adapter::Utf8Step step = adapter::DecodeUtf8(in, final);
  if (step.kind == adapter::Utf8Step::Kind::NeedMore) return false;
  used = step.bytes;
  if (step.kind == adapter::Utf8Step::Kind::Char) Push(out, KeyForCodePoint(step.cp));
  return true;
}

bool IsParameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// A mouse button code (SGR's, or the older form's less 32): the report, or
// nullopt for the buttons past the third and the wheel's (nonexistent)
// releases.
std::optional<TermInput> MouseInput(int code, bool release, int col, int row) {
  if (code < 0 || (code & 128) != 0 || col < 1 || row < 1) return std::nullopt;
  TermInput in{.kind = TermInput::Kind::Mouse};
  in.held = HeldFor(Mods{(code & 4) != 0, (code & 8) != 0, (code & 16) != 0});
  in.mouse.row = row - 1;
  in.mouse.col = col - 1;
  if ((code & 64) != 0) {  // the wheel: 64 up, 65 down, 66 left, 67 right
    if (release || (code & 32) != 0) return std::nullopt;
    constexpr MouseReport::Action kWheel[] = {MouseReport::Action::WheelUp, MouseReport::Action::WheelDown,
                                              MouseReport::Action::WheelLeft, MouseReport::Action::WheelRight};
    in.mouse.action = kWheel[code & 3];
    in.mouse.button = 3;
    return in;
  }
  in.mouse.button = static_cast<std::uint8_t>(code & 3);
  in.mouse.action = (code & 32) != 0 ? MouseReport::Action::Motion
                    : release        ? MouseReport::Action::Release
                                     : MouseReport::Action::Press;
  if (in.mouse.action == MouseReport::Action::Press && in.mouse.button == 3)
    in.mouse.action = MouseReport::Action::Release;
  return in;
}

}  // namespace

std::optional<std::uint64_t> KeyDecoder::Deadline() const {
  if (!pending_.empty() || skipping_ != Skip::None) return last_ + kEscTimeout;
  if (paste_) return last_ + kPasteStall;
  return std::nullopt;
}

void KeyDecoder::KeysOnly(const Out& in, std::vector<std::uint16_t>& keys) {
  for (const TermInput& i : in) {
    if (i.kind == TermInput::Kind::Key) keys.push_back(i.key);
  }
}

void KeyDecoder::Feed(std::string_view bytes, std::uint64_t now, std::vector<std::uint16_t>& keys) {
  scratch_.clear();
  Feed(bytes, now, scratch_);
  KeysOnly(scratch_, keys);
}

void KeyDecoder::Expire(std::uint64_t now, std::vector<std::uint16_t>& keys) {
  scratch_.clear();
  Expire(now, scratch_);
  KeysOnly(scratch_, keys);
}

void KeyDecoder::Feed(std::string_view bytes, std::uint64_t now, Out& out) {
  Expire(now, out);
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_ = now;
  Run(out, false);
}

void KeyDecoder::Expire(std::uint64_t now, Out& out) {
  if ((!pending_.empty() || skipping_ != Skip::None) && now >= last_ + kEscTimeout) {
    Run(out, true);
    pending_.clear();
    skipping_ = Skip::None;  // the rest of the sequence is not coming
  }
  // A terminal sends a paste without pauses: one that stalls lost its end
  // (the program that pasted died, or the end never came), and keys are
  // keys again.
  if (paste_ && pending_.empty() && now >= last_ + kPasteStall) paste_ = false;
}

void KeyDecoder::SetKeyboardProtocol(bool on) {
  kitty_ = on;
  held_ = 0;
}

std::optional<std::uint8_t> KeyDecoder::Locks(int modsParam) const {
  if (!kitty_) return std::nullopt;
  const int m = modsParam > 1 ? modsParam - 1 : 0;
  return static_cast<std::uint8_t>(((m & kCapsBit) ? pc::locks::kCaps : 0) | ((m & kNumBit) ? pc::locks::kNum : 0) |
                                   scrollLock_);
}

// With the kitty protocol the modifier keys' own reports say which are down;
// a key's modifiers correct them where a report was missed (a release while
// the terminal had no focus, say).
void KeyDecoder::Reconcile(Mods m) {
  const auto pair = [&](bool down, std::uint16_t left, std::uint16_t right) {
    if (!down) held_ = static_cast<std::uint16_t>(held_ & ~(left | right));
    else if ((held_ & (left | right)) == 0) held_ = static_cast<std::uint16_t>(held_ | left);
  };
  pair(m.shift, pc::held::kShiftLeft, pc::held::kShiftRight);
  pair(m.ctrl, pc::held::kCtrlLeft, pc::held::kCtrlRight);
  pair(m.alt, pc::held::kAltLeft, pc::held::kAltRight);
}

void KeyDecoder::Emit(Out& out, std::optional<std::uint16_t> key, Mods m, int modsParam) {
  if (!kitty_) return Push(out, key, m);
  Reconcile(m);
  if (key) out.push_back({.kind = TermInput::Kind::Key, .key = *key, .held = held_, .locks = Locks(modsParam)});
}

void KeyDecoder::Released(Out& out, Mods m, int modsParam) {
  if (!kitty_) return;
  const std::uint16_t before = held_;
  Reconcile(m);
  if (held_ != before) out.push_back({.kind = TermInput::Kind::Modifiers, .held = held_, .locks = Locks(modsParam)});
}

void KeyDecoder::Run(Out& out, bool final) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    if (skipping_ != Skip::None) {
      // The rest of a sequence too long to keep, by the rules it was read
      // by: parameters, then intermediates, then its final byte; a byte out
      // of place ends it and is read again.
      const auto b = static_cast<std::uint8_t>(pending_[pos]);
      const bool inParameters = skipping_ != Skip::Intermediates;
      if (inParameters && IsParameter(b)) {
        ++pos;
        continue;
      }
      if (skipping_ == Skip::CsiParameters && b == '$') {  // rxvt's final after parameters
        skipping_ = Skip::None;
        ++pos;
        continue;
      }
      if (IsIntermediate(b)) {
        skipping_ = Skip::Intermediates;
        ++pos;
        continue;
      }
      skipping_ = Skip::None;
      if (IsFinal(b)) ++pos;
      continue;
    }
    std::size_t used = 0;
    const std::string_view rest = std::string_view(pending_).substr(pos);
    const Step step = paste_ ? DecodePaste(rest, used, out, final) : Decode(rest, used, out, final);
    if (step == Step::NeedMore) break;
    pos += used;
  }
  pending_.erase(0, pos);
}

KeyDecoder::Step KeyDecoder::Decode(std::string_view in, std::size_t& used, Out& out, bool final) {
  const auto b = static_cast<std::uint8_t>(in[0]);
  if (b == kEsc) return DecodeEscape(in, used, out, final);
  if (b < 0x80) {
    Emit(out, KeyForChar(b), ModsForChar(b));
    used = 1;
    return Step::Done;
  }
  return DecodeText(in, final, used, out) ? Step::Done : Step::NeedMore;
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::string_view in, std::size_t& used, Out& out, bool final, bool alt) {
  if (in.size() < 2) {
    if (!final) return Step::NeedMore;
    Emit(out, pc::keys::Esc, {});
    used = 1;
    return Step::Done;
  }
  const auto second = static_cast<std::uint8_t>(in[1]);
  if (second == kEsc && !alt) {
    // ESC before a whole key sequence is that key with Alt (rxvt's Alt+Up is
    // ESC ESC [ A, its Alt+F4 ESC ESC [ 1 4 ~); otherwise Esc pressed twice,
    // or Esc before something else.
    if (in.size() < 3 && !final) return Step::NeedMore;
    if (in.size() >= 3 && (in[2] == '[' || in[2] == 'O')) {
      Out inner;
      std::size_t innerUsed = 0;
      const bool wasPaste = paste_;
      const Skip wasSkipping = skipping_;
      const std::uint16_t wasHeld = held_;
      if (DecodeEscape(in.substr(1), innerUsed, inner, final, true) == Step::NeedMore) return Step::NeedMore;
      if (inner.size() == 1 && inner[0].kind == TermInput::Kind::Key && paste_ == wasPaste &&
          skipping_ == wasSkipping) {
        out.push_back(inner[0]);
        used = 1 + innerUsed;
        return Step::Done;
      }
      paste_ = wasPaste;  // not a key: decode it again after the Esc
      skipping_ = wasSkipping;
      held_ = wasHeld;
    }
    Emit(out, pc::keys::Esc, {});
    used = 1;
    return Step::Done;
  }
  if (second == 'P') {
    // ESC P 0|1 $ r ... ESC \ is the terminal's late answer to the host's
    // question at start (DECRQSS), never keys; anything else is Alt+P.
    constexpr std::string_view kHead = "\x1bP?$r";
    bool reply = true;
    for (std::size_t k = 2; k < kHead.size() && reply; ++k) {
      if (k >= in.size()) {
        if (!final) return Step::NeedMore;
        reply = false;
      } else {
        reply = kHead[k] == '?' ? (in[k] == '0' || in[k] == '1') : in[k] == kHead[k];
      }
    }
    if (reply) {
      // Its end is looked for within this many bytes only, however they were
      // read: an answer cut into pieces is dropped just as one read whole.
      constexpr std::size_t kLongestReply = 256;
      const std::string_view kept = in.substr(0, kLongestReply);
      const std::size_t end = kept.find("\x1b\\", kHead.size());
      if (end != std::string_view::npos) {
        used = end + 2;
        return Step::Done;
      }
      if (!final && in.size() < kLongestReply) return Step::NeedMore;
      used = kept.size();  // cut off or too long: dropped, as other sequences are
      return Step::Done;
    }
  }
  if (second != '[' && second != 'O') {
    used = 2;
    if (second >= 0x80) {  // Alt with a non-ASCII character: the character
      used = 1;
      return Step::Done;
    }
    Mods m = ModsForChar(second);
    m.alt = true;
    Emit(out, AltKeyForChar(second), m);
    return Step::Done;
  }
  // ESC [ ... final (CSI) or ESC O ... final (SS3). Parameters 30h-3Fh,
  // intermediates 20h-2Fh, final 40h-7Eh.
  std::size_t i = 2;
  // The Linux console's F1-F5: ESC [ [ A .. E.
  if (second == '[' && i < in.size() && in[i] == '[') {
    if (in.size() < 4) {
      if (final) {
        used = in.size();
        return Step::Done;
      }
      return Step::NeedMore;
    }
    const char f = in[3];
    if (f >= 'A' && f <= 'E') Emit(out, Function(f - 'A' + 1, Mods{false, alt, false}), Mods{false, alt, false});
    used = 4;
    return Step::Done;
  }
  // A sequence is read up to kLongest bytes whatever the reads; past that,
  // its rest is dropped as it comes (Run), by the same rules.
  const std::size_t paramsStart = i;
  while (i < in.size() && i < kLongest && IsParameter(static_cast<std::uint8_t>(in[i]))) ++i;
  const std::size_t paramsEnd = i;
  if (i >= kLongest) {
    used = i;
    skipping_ = second == '[' ? Skip::CsiParameters : Skip::Parameters;
    return Step::Done;
  }
  // rxvt ends Shift+Ins..PgDn and its other ~ keys with $, a byte that is
  // otherwise an intermediate: taken as one, it would swallow the next key.
  // Not after a private marker: CSI ? mode ; state $ y is a DECRQM answer.
  const bool rxvtShift = second == '[' && paramsEnd > paramsStart && in[paramsStart] >= '0' && in[paramsStart] <= '9' &&
                         i < in.size() && in[i] == '$';
  while (!rxvtShift && i < in.size() && i < kLongest && IsIntermediate(static_cast<std::uint8_t>(in[i]))) ++i;
  if (i >= kLongest) {
    used = i;
    skipping_ = Skip::Intermediates;
    return Step::Done;
  }
  if (i >= in.size()) {
    if (!final) return Step::NeedMore;
    // Cut off. ESC [ and ESC O alone were Alt+[ and Alt+O.
    used = i;
    if (i == 2 && !alt) Emit(out, AltKeyForChar(second), Mods{false, true, false});
    return Step::Done;
  }
  const auto fin = static_cast<std::uint8_t>(in[i]);
  if (!rxvtShift && !IsFinal(fin)) {
    // Not a sequence after all: drop what was read, go on with this byte.
    if (i == 2 && !alt) Emit(out, AltKeyForChar(second), Mods{false, true, false});
    used = i;
    return Step::Done;
  }
  used = i + 1;
  const std::string_view params = in.substr(paramsStart, paramsEnd - paramsStart);
  if (paramsEnd != i) return Step::Done;  // intermediates: no key of ours
  // The older mouse report: ESC [ M and three bytes, each 32 more than the
  // button code, the column and the row.
  if (second == '[' && params.empty() && fin == 'M') {
    if (in.size() < i + 4) {
      if (!final) return Step::NeedMore;
      used = in.size();  // cut off: dropped
      return Step::Done;
    }
    const auto code = static_cast<std::uint8_t>(in[i + 1]), x = static_cast<std::uint8_t>(in[i + 2]),
               y = static_cast<std::uint8_t>(in[i + 3]);
    if (code < 0x20 || x < 0x20 || y < 0x20) return Step::Done;  // not a report: the rest is read again
    used = i + 4;
    if (const auto m = MouseInput(code - 32, false, x - 32, y - 32)) out.push_back(*m);
    return Step::Done;
  }
  // SGR mouse reports: CSI < button ; column ; row M (pressed, moved) or m (released).
  if (second == '[' && !params.empty() && params[0] == '<') {
    int v[3] = {0, 0, 0};
    int count = 0;
    for (const char c : params.substr(1)) {
      if (c == ';') {
        if (++count >= 3) return Step::Done;
      } else if (c >= '0' && c <= '9') {
        if (v[count] < 100'000) v[count] = v[count] * 10 + (c - '0');
      } else {
        return Step::Done;
      }
    }
    if (count == 2 && (fin == 'M' || fin == 'm')) {
      if (const auto m = MouseInput(v[0], fin == 'm', v[1], v[2])) out.push_back(*m);
    }
    return Step::Done;
  }
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return Step::Done;  // private: replies
  // Up to four parameters, each with up to three sub-parameters (the kitty
  // protocol's key:shifted key and modifiers:event type).
  int p[4][3] = {};
  int n[4] = {};
  int field = 0, sub = 0;
  for (char c : params) {
    if (c == ';') {
      if (++field >= 4) return Step::Done;
      sub = 0;
    } else if (c == ':') {
      if (++sub >= 3) return Step::Done;
    } else if (c >= '0' && c <= '9') {
      if (p[field][sub] < 10'000'000) p[field][sub] = p[field][sub] * 10 + (c - '0');
      n[field] = std::max(n[field], sub + 1);
    } else {
      return Step::Done;
    }
  }
  if (second == '[' && fin == 'u') {
    DecodeCsiU(p, n, out, alt);
    return Step::Done;
  }
  // CSI row ; col R with a row past 1 is a cursor position report (the
  // host's question at start, answered late), not F3, whose first parameter is 1.
  if (second == '[' && fin == 'R' && p[0][0] > 1) return Step::Done;
  const int modsParam = second == 'O' ? p[0][0] : p[1][0];
  Mods mods = ModsFrom(modsParam);
  mods.alt = mods.alt || alt;
  // The kitty protocol reports these keys' releases too: no key, only what
  // they say of the modifiers.
  if (second == '[' && n[1] > 1 && p[1][1] == 3) {
    Released(out, mods, modsParam);
    return Step::Done;
  }
  const auto key = [&](std::uint16_t k) { Emit(out, k, mods, modsParam); };
  switch (fin) {
    // rxvt: ~ keys with Ctrl end in ^, with Shift in $, with both in @; the
    // arrows with Shift are CSI a-d, with Ctrl SS3 a-d.
    case '^': mods.ctrl = true; break;
    case '$': mods.shift = true; break;
    case '@': mods.ctrl = mods.shift = true; break;
    case 'a':
    case 'b':
    case 'c':
    case 'd': {
      constexpr GreyKey kArrows[] = {GreyKey::Up, GreyKey::Down, GreyKey::Right, GreyKey::Left};
      const Mods m{second == '[', alt, second == 'O'};
      Emit(out, Cursor(kArrows[fin - 'a'], m), m);
      return Step::Done;
    }
    default: break;
  }
  switch (fin) {
    case 'A': key(Cursor(GreyKey::Up, mods)); return Step::Done;
    case 'B': key(Cursor(GreyKey::Down, mods)); return Step::Done;
    case 'C': key(Cursor(GreyKey::Right, mods)); return Step::Done;
    case 'D': key(Cursor(GreyKey::Left, mods)); return Step::Done;
    case 'H': key(Cursor(GreyKey::Home, mods)); return Step::Done;
    case 'F': key(Cursor(GreyKey::End, mods)); return Step::Done;
    case 'E': key(mods.ctrl ? Key(0x8F, 0) : Key(0x4C, 0)); return Step::Done;  // keypad 5
    case 'P':
    case 'Q':
    case 'R':
    case 'S': key(Function(fin - 'P' + 1, mods)); return Step::Done;
    case 'Z':
      if (second == '[') {
        const Mods m{true, mods.alt, false};
        Emit(out, pc::keyboard::KeyFor(EditKey::Tab, m), m, modsParam);
      }
      return Step::Done;
    case 'M':
      if (second == 'O') key(mods.alt ? Key(0xA6, 0) : mods.ctrl ? Key(0xE0, 0x0A) : Key(0xE0, 0x0D));
      return Step::Done;
    case '~':
    case '^':
    case '$':
    case '@': break;
    default: return Step::Done;
  }
  if (second != '[') return Step::Done;
  const auto shifted = [&](int f) {
    const Mods m{true, mods.alt, mods.ctrl};
    Emit(out, Function(f, m), m, modsParam);
  };
  switch (p[0][0]) {
    case 1:
    case 7: key(Cursor(GreyKey::Home, mods)); break;
    case 2: key(Cursor(GreyKey::Ins, mods)); break;
    case 3: key(Cursor(GreyKey::Del, mods)); break;
    case 4:
    case 8: key(Cursor(GreyKey::End, mods)); break;
    case 5: key(Cursor(GreyKey::PgUp, mods)); break;
    case 6: key(Cursor(GreyKey::PgDn, mods)); break;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: key(Function(p[0][0] - 10, mods)); break;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: key(Function(p[0][0] - 11, mods)); break;
    case 23:
    case 24: key(Function(p[0][0] - 12, mods)); break;
    // F13-F20: what rxvt and the Linux console send for Shift+F3..F10 (their
    // Shift+F1 and F2 are F11 and F12).
    case 25:
    case 26: shifted(p[0][0] - 22); break;
    case 28:
    case 29: shifted(p[0][0] - 23); break;
    case 31:
    case 32:
    case 33:
    case 34: shifted(p[0][0] - 24); break;
    case 200:
      // Only the exact start of a paste starts one (a paste runs until its
      // end sequence or a stall, and keys would be text meanwhile).
      if (fin == '~' && params == "200" && !alt) {
        paste_ = true;
        pasteCr_ = false;
      }
      break;
    default: break;
  }
  return Step::Done;
}

void KeyDecoder::DecodeCsiU(const int (&p)[4][3], const int (&n)[4], Out& out, bool alt) {
  const int code = p[0][0];
  const int shiftedKey = n[0] > 1 ? p[0][1] : 0;
  const int modsParam = n[1] > 0 ? p[1][0] : 1;
  const int event = n[1] > 1 ? p[1][1] : 1;  // 1 press, 2 repeat, 3 release
  const int text = n[2] > 0 ? p[2][0] : 0;
  Mods mods = ModsFrom(modsParam);
  mods.alt = mods.alt || alt;

  // The modifier and lock keys themselves.
  std::uint16_t bit = 0;
  switch (code) {
    case 57441: bit = pc::held::kShiftLeft; break;
    case 57447: bit = pc::held::kShiftRight; break;
    case 57442: bit = pc::held::kCtrlLeft; break;
    case 57448: bit = pc::held::kCtrlRight; break;
    case 57443:  // Alt, and Super and Meta, which count as Alt
    case 57444:
    case 57446: bit = pc::held::kAltLeft; break;
    case 57449:
    case 57450:
    case 57452: bit = pc::held::kAltRight; break;
    case 57358: bit = pc::held::kCapsLock; break;
    case 57359: bit = pc::held::kScrollLock; break;
    case 57360: bit = pc::held::kNumLock; break;
    default: break;
  }
  if (bit != 0) {
    if (!kitty_) return;
    if (bit == pc::held::kScrollLock && event == 1) scrollLock_ ^= pc::locks::kScroll;
    held_ = static_cast<std::uint16_t>(event == 3 ? held_ & ~bit : held_ | bit);
    out.push_back({.kind = TermInput::Kind::Modifiers, .held = held_, .locks = Locks(modsParam)});
    return;
  }
  if (event == 3) return Released(out, mods, modsParam);
  if (code >= 57441 && code <= 57454) return;  // Hyper, the ISO level shifts: nothing the PC has

  const auto grey = [&](GreyKey k) { Emit(out, Cursor(k, mods), mods, modsParam); };
  const auto edit = [&](EditKey k) { Emit(out, pc::keyboard::KeyFor(k, mods), mods, modsParam); };
  switch (code) {
    case 13:
    case 57345:
    case 57414: return edit(EditKey::Enter);
    case 9:
    case 57346: return edit(EditKey::Tab);
    case 8:
    case 127:
    case 57347: return edit(EditKey::Backspace);
    case 27:
    case 57344: return edit(EditKey::Esc);
    case 57348:
    case 57425: return grey(GreyKey::Ins);
    case 57349:
    case 57426: return grey(GreyKey::Del);
    case 57350:
    case 57417: return grey(GreyKey::Left);
    case 57351:
    case 57418: return grey(GreyKey::Right);
    case 57352:
    case 57419: return grey(GreyKey::Up);
    case 57353:
    case 57420: return grey(GreyKey::Down);
    case 57354:
    case 57421: return grey(GreyKey::PgUp);
    case 57355:
    case 57422: return grey(GreyKey::PgDn);
    case 57356:
    case 57423: return grey(GreyKey::Home);
    case 57357:
    case 57424: return grey(GreyKey::End);
    case 57427: return Emit(out, mods.ctrl ? Key(0x8F, 0) : Key(0x4C, 0), mods, modsParam);  // keypad 5
    default: break;
  }
  // The keypad's digits and operators type their characters.
  constexpr std::string_view kKeypad = "0123456789./*-+";
  int ch = code;
  if (code >= 57399 && code < 57399 + static_cast<int>(kKeypad.size()))
    ch = kKeypad[static_cast<std::size_t>(code - 57399)];
  else if (code >= 57344) return;  // F13 and on, media keys: none on this keyboard
  if (!mods.ctrl && !mods.alt && text >= 0x20)
    return Emit(out, KeyForCodePoint(static_cast<char32_t>(text)), mods, modsParam);
  if (mods.shift && shiftedKey > 0) ch = shiftedKey;
  else if (mods.shift && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
  if (ch >= 0x80 || ch < 0x20) {
    if (!mods.ctrl && !mods.alt) Emit(out, KeyForCodePoint(static_cast<char32_t>(ch)), mods, modsParam);
    return;
  }
  const auto c = static_cast<std::uint8_t>(ch);
  if (mods.alt) return Emit(out, AltKeyForChar(c), mods, modsParam);
  if (mods.ctrl) {
    const auto lower = static_cast<char>(code < 0x80 && code >= 0x20 ? code : ch);
    return Emit(out, pc::keyboard::CtrlKeyFor(lower), mods, modsParam);
  }
  Emit(out, KeyForChar(c), mods, modsParam);
}

KeyDecoder::Step KeyDecoder::DecodePaste(std::string_view in, std::size_t& used, Out& out, bool final) {
  // Pasted text is typed with no modifiers, or with those held for the paste.
  const auto typed = [&](std::optional<std::uint16_t> key) {
    if (key) out.push_back({.kind = TermInput::Kind::Key, .key = *key, .held = kitty_ ? held_ : std::uint16_t{0}});
  };
  constexpr std::string_view kPasteEnd = "\x1b[201~";
  const auto b = static_cast<std::uint8_t>(in[0]);
  if (b == kEsc) {
    const std::size_t n = std::min(in.size(), kPasteEnd.size());
    if (kPasteEnd.starts_with(in.substr(0, n))) {
      if (n < kPasteEnd.size()) {
        if (!final) return Step::NeedMore;
        used = n;  // the paste was cut off
        paste_ = false;
        return Step::Done;
      }
      used = kPasteEnd.size();
      paste_ = false;
      return Step::Done;
    }
    used = 1;  // an Esc inside pasted text is not a key press
    return Step::Done;
  }
  const bool cr = b == '\r';
  const bool lf = b == '\n';
  if (cr || (lf && !pasteCr_)) {
    typed(pc::keys::Enter);
    used = 1;
  } else if (lf || b == '\t' || b >= 0x20) {
    if (b == '\t') typed(pc::keys::Tab);
    if (lf || b == '\t' || b == 0x7F) {
      used = 1;
    } else if (b < 0x80) {
      typed(KeyForChar(b));
      used = 1;
    } else {
      const adapter::Utf8Step step = adapter::DecodeUtf8(in, final);
      if (step.kind == adapter::Utf8Step::Kind::NeedMore) return Step::NeedMore;
      used = step.bytes;
      if (step.kind == adapter::Utf8Step::Kind::Char) typed(KeyForCodePoint(step.cp));
    }
  } else {
    used = 1;  // other control characters in pasted text are dropped
  }
  pasteCr_ = cr;
  return Step::Done;
}

}  // namespace hosts::term
