#include "hosts/terminal/KeyDecoder.h"

#include <array>

#include "adapter/Utf8.h"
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

// xterm's modifier parameter: 1 + the sum of the bits held.
constexpr int kShiftBit = 1, kAltBit = 2, kCtrlBit = 4, kMetaBit = 8;

Mods ModsFrom(int param) {
  const int m = param > 1 ? param - 1 : 0;
  return Mods{(m & kShiftBit) != 0, (m & (kAltBit | kMetaBit)) != 0, (m & kCtrlBit) != 0};  // Meta counts as Alt
}

std::uint16_t Cursor(GreyKey k, Mods m) { return pc::keyboard::KeyFor(k, m); }

std::uint16_t Function(int n, Mods m) { return pc::keyboard::FunctionKey(n, m); }

void Push(std::vector<std::uint16_t>& keys, std::optional<std::uint16_t> key) {
  if (key) keys.push_back(*key);
}

// Decodes one character of typed or pasted text into its key; malformed
// UTF-8 is no key. False when more bytes are needed.
bool DecodeText(std::string_view in, bool final, std::size_t& used, std::vector<std::uint16_t>& keys) {
  const adapter::Utf8Step step = adapter::DecodeUtf8(in, final);
  if (step.kind == adapter::Utf8Step::Kind::NeedMore) return false;
  used = step.bytes;
  if (step.kind == adapter::Utf8Step::Kind::Char) Push(keys, KeyForCodePoint(step.cp));
  return true;
}

}  // namespace

std::optional<std::uint64_t> KeyDecoder::Deadline() const {
  if (!pending_.empty() || skipping_) return last_ + kEscTimeout;
  if (paste_) return last_ + kPasteStall;
  return std::nullopt;
}

void KeyDecoder::Feed(std::string_view bytes, std::uint64_t now, std::vector<std::uint16_t>& keys) {
  Expire(now, keys);
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_ = now;
  Run(keys, false);
}

void KeyDecoder::Expire(std::uint64_t now, std::vector<std::uint16_t>& keys) {
  if ((!pending_.empty() || skipping_) && now >= last_ + kEscTimeout) {
    Run(keys, true);
    pending_.clear();
    skipping_ = false;  // the rest of the sequence is not coming
  }
  // A terminal sends a paste without pauses: one that stalls lost its end
  // (the program that pasted died, or the end never came), and keys are
  // keys again.
  if (paste_ && pending_.empty() && now >= last_ + kPasteStall) paste_ = false;
}

void KeyDecoder::Run(std::vector<std::uint16_t>& keys, bool final) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    if (skipping_) {
      const auto b = static_cast<std::uint8_t>(pending_[pos]);
      if (b >= 0x20 && b <= 0x3F) {  // parameters and intermediates
        ++pos;
        continue;
      }
      skipping_ = false;
      if (b >= 0x40 && b <= 0x7E) ++pos;  // its final byte
      continue;
    }
    std::size_t used = 0;
    const std::string_view rest = std::string_view(pending_).substr(pos);
    const Step step = paste_ ? DecodePaste(rest, used, keys, final) : Decode(rest, used, keys, final);
    if (step == Step::NeedMore) break;
    pos += used;
  }
  pending_.erase(0, pos);
}

KeyDecoder::Step KeyDecoder::Decode(std::string_view in, std::size_t& used, std::vector<std::uint16_t>& keys,
                                    bool final) {
  const auto b = static_cast<std::uint8_t>(in[0]);
  if (b == kEsc) return DecodeEscape(in, used, keys, final);
  if (b < 0x80) {
    Push(keys, KeyForChar(b));
    used = 1;
    return Step::Done;
  }
  return DecodeText(in, final, used, keys) ? Step::Done : Step::NeedMore;
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::string_view in, std::size_t& used, std::vector<std::uint16_t>& keys,
                                          bool final, bool alt) {
  if (in.size() < 2) {
    if (!final) return Step::NeedMore;
    keys.push_back(pc::keys::Esc);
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
      std::vector<std::uint16_t> inner;
      std::size_t innerUsed = 0;
      const bool wasPaste = paste_;
      const bool wasSkipping = skipping_;
      if (DecodeEscape(in.substr(1), innerUsed, inner, final, true) == Step::NeedMore) return Step::NeedMore;
      if (inner.size() == 1 && paste_ == wasPaste && skipping_ == wasSkipping) {
        keys.push_back(inner[0]);
        used = 1 + innerUsed;
        return Step::Done;
      }
      paste_ = wasPaste;  // not a key: decode it again after the Esc
      skipping_ = wasSkipping;
    }
    keys.push_back(pc::keys::Esc);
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
    Push(keys, AltKeyForChar(second));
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
    if (f >= 'A' && f <= 'E') keys.push_back(Function(f - 'A' + 1, Mods{false, alt, false}));
    used = 4;
    return Step::Done;
  }
  const std::size_t paramsStart = i;
  while (i < in.size() && static_cast<std::uint8_t>(in[i]) >= 0x30 && static_cast<std::uint8_t>(in[i]) <= 0x3F) ++i;
  const std::size_t paramsEnd = i;
  // rxvt ends Shift+Ins..PgDn and its other ~ keys with $, a byte that is
  // otherwise an intermediate: taken as one, it would swallow the next key.
  const bool rxvtShift = second == '[' && paramsEnd > paramsStart && i < in.size() && in[i] == '$';
  while (!rxvtShift && i < in.size() && static_cast<std::uint8_t>(in[i]) >= 0x20 &&
         static_cast<std::uint8_t>(in[i]) <= 0x2F)
    ++i;
  constexpr std::size_t kLongest = 32;
  if (i >= in.size()) {
    if (!final && i < kLongest) return Step::NeedMore;
    used = i;
    if (!final) {
      // Longer than any key's: forget what came, and drop the rest of it as
      // it arrives rather than take it for keys.
      skipping_ = true;
      return Step::Done;
    }
    // Cut off. ESC [ and ESC O alone were Alt+[ and Alt+O.
    if (i == 2 && !alt) Push(keys, AltKeyForChar(second));
    return Step::Done;
  }
  const auto fin = static_cast<std::uint8_t>(in[i]);
  if (!rxvtShift && (fin < 0x40 || fin > 0x7E)) {
    // Not a sequence after all: drop what was read, go on with this byte.
    if (i == 2 && !alt) Push(keys, AltKeyForChar(second));
    used = i;
    return Step::Done;
  }
  used = i + 1;
  const std::string_view params = in.substr(paramsStart, paramsEnd - paramsStart);
  if (paramsEnd != i) return Step::Done;                                           // intermediates: no key of ours
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return Step::Done;  // private: mouse, replies
  int p[4] = {0, 0, 0, 0};
  int count = 0;
  for (char c : params) {
    if (c == ';') {
      if (++count >= 4) return Step::Done;
    } else if (c >= '0' && c <= '9') {
      if (p[count] < 10000) p[count] = p[count] * 10 + (c - '0');
    } else {
      return Step::Done;  // sub-parameters and the like
    }
  }
  // CSI row ; col R with a row past 1 is a cursor position report (the
  // host's question at start, answered late), not F3, whose first parameter is 1.
  if (second == '[' && fin == 'R' && p[0] > 1) return Step::Done;
  Mods mods = second == 'O' ? ModsFrom(p[0]) : ModsFrom(p[1]);
  mods.alt = mods.alt || alt;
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
      keys.push_back(Cursor(kArrows[fin - 'a'], Mods{second == '[', alt, second == 'O'}));
      return Step::Done;
    }
    default: break;
  }
  switch (fin) {
    case 'A': keys.push_back(Cursor(GreyKey::Up, mods)); return Step::Done;
    case 'B': keys.push_back(Cursor(GreyKey::Down, mods)); return Step::Done;
    case 'C': keys.push_back(Cursor(GreyKey::Right, mods)); return Step::Done;
    case 'D': keys.push_back(Cursor(GreyKey::Left, mods)); return Step::Done;
    case 'H': keys.push_back(Cursor(GreyKey::Home, mods)); return Step::Done;
    case 'F': keys.push_back(Cursor(GreyKey::End, mods)); return Step::Done;
    case 'E': keys.push_back(mods.ctrl ? Key(0x8F, 0) : Key(0x4C, 0)); return Step::Done;  // keypad 5
    case 'P':
    case 'Q':
    case 'R':
    case 'S': keys.push_back(Function(fin - 'P' + 1, mods)); return Step::Done;
    case 'Z':
      if (second == '[') keys.push_back(pc::keyboard::KeyFor(EditKey::Tab, {.shift = true, .alt = mods.alt}));
      return Step::Done;
    case 'M':
      if (second == 'O') keys.push_back(mods.alt ? Key(0xA6, 0) : mods.ctrl ? Key(0xE0, 0x0A) : Key(0xE0, 0x0D));
      return Step::Done;
    case '~':
    case '^':
    case '$':
    case '@': break;
    default: return Step::Done;
  }
  if (second != '[') return Step::Done;
  switch (p[0]) {
    case 1:
    case 7: keys.push_back(Cursor(GreyKey::Home, mods)); break;
    case 2: keys.push_back(Cursor(GreyKey::Ins, mods)); break;
    case 3: keys.push_back(Cursor(GreyKey::Del, mods)); break;
    case 4:
    case 8: keys.push_back(Cursor(GreyKey::End, mods)); break;
    case 5: keys.push_back(Cursor(GreyKey::PgUp, mods)); break;
    case 6: keys.push_back(Cursor(GreyKey::PgDn, mods)); break;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: keys.push_back(Function(p[0] - 10, mods)); break;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: keys.push_back(Function(p[0] - 11, mods)); break;
    case 23:
    case 24: keys.push_back(Function(p[0] - 12, mods)); break;
    // F13-F20: what rxvt and the Linux console send for Shift+F3..F10 (their
    // Shift+F1 and F2 are F11 and F12).
    case 25:
    case 26: keys.push_back(Function(p[0] - 22, {true, mods.alt, mods.ctrl})); break;
    case 28:
    case 29: keys.push_back(Function(p[0] - 23, {true, mods.alt, mods.ctrl})); break;
    case 31:
    case 32:
    case 33:
    case 34: keys.push_back(Function(p[0] - 24, {true, mods.alt, mods.ctrl})); break;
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

KeyDecoder::Step KeyDecoder::DecodePaste(std::string_view in, std::size_t& used, std::vector<std::uint16_t>& keys,
                                         bool final) {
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
    keys.push_back(pc::keys::Enter);
    used = 1;
  } else if (lf || b == '\t' || b >= 0x20) {
    if (b == '\t') keys.push_back(pc::keys::Tab);
    if (lf || b == '\t' || b == 0x7F) {
      used = 1;
    } else if (b < 0x80) {
      Push(keys, KeyForChar(b));
      used = 1;
    } else {
      if (!DecodeText(in, final, used, keys)) return Step::NeedMore;
    }
  } else {
    used = 1;  // other control characters in pasted text are dropped
  }
  pasteCr_ = cr;
  return Step::Done;
}

}  // namespace hosts::term
