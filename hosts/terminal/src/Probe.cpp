// SPDX-License-Identifier: MIT
#include "hosts/terminal/Probe.h"

#include <algorithm>

namespace hosts::term {

namespace {

// The probe's character goes to row 2, column 1 and is repeated twice: the
// cursor is then at column 4, or at column 2 where REP is not known. Row 2,
// so that the answer CSI 2 ; n R is never a key (F3's first parameter is 1).
constexpr int kProbeRow = 2, kColumnWithRep = 4;
constexpr int kMetaMode = 1036;

bool Digits(std::string_view s, std::size_t& i, int& value) {
  const std::size_t start = i;
  value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 5) value = value * 10 + (s[i++] - '0');
  return i > start;
}

}  // namespace

std::string TerminalProbe::Query(bool askCursorStyle) {
  std::string q;
  if (askCursorStyle) q += "\x1bP$q q\x1b\\";  // DECRQSS: the cursor style
  q += "\x1b[?u";                              // the kitty keyboard protocol's flags
  q += "\x1b[?1036$p";                         // DECRQM: does Meta send ESC (xterm's mode 1036)?
  q += "\x1b[2;1H\x1b[0mx\x1b[2b\x1b[6n";      // REP, then where the cursor is
  q += "\x1b[2;1H\x1b[2K";                     // and nothing left to see
  return q;
}

// Reads one answer at the start of buffer_: Taken (and removed), Partial (it
// may still become one) or None.
TerminalProbe::Match TerminalProbe::TakeAnswer() {
  const std::string_view b = buffer_;
  if (b.size() < 2) return b == "\x1b" ? Match::Partial : Match::None;
  std::size_t i = 2;
  if (b[1] == '[' && b.size() > 2 && b[2] == '?') {  // CSI ? flags u, or CSI ? mode ; state $ y
    int value = 0;
    i = 3;
    const bool f = Digits(b, i, value);
    if (i == b.size()) return Match::Partial;
    if (f && b[i] == 'u') {
      keyboardFlags_ = value;
      buffer_.erase(0, i + 1);
      return Match::Taken;
    }
    if (!f || b[i++] != ';') return Match::None;
    int state = 0;
    const bool st = Digits(b, i, state);
    if (i == b.size()) return Match::Partial;
    if (!st || b[i] != '$') return Match::None;
    if (i + 1 == b.size()) return Match::Partial;
    if (b[i + 1] != 'y') return Match::None;
    if (value == kMetaMode) metaEscape_ = state;
    buffer_.erase(0, i + 2);
    return Match::Taken;
  }
  if (b[1] == '[') {  // CSI row ; col R
    int row = 0, col = 0;
    const bool r = Digits(b, i, row);
    if (i == b.size()) return Match::Partial;
    if (!r || b[i++] != ';') return Match::None;
    const bool c = Digits(b, i, col);
    if (i == b.size()) return Match::Partial;
    if (!c || b[i] != 'R') return Match::None;
    answered_ = true;
    repeat_ = row == kProbeRow && col == kColumnWithRep;
    buffer_.erase(0, i + 1);
    return Match::Taken;
  }
  if (b[1] == 'P') {  // DECRQSS: ESC P 1 $ r Ps SP q ESC \, or ESC P 0 $ r ESC \ (not known)
    constexpr std::string_view kValid = "\x1bP1$r", kInvalid = "\x1bP0$r";
    const std::size_t n = std::min(b.size(), kValid.size());
    const bool valid = b.substr(0, n) == kValid.substr(0, n);
    if (!valid && b.substr(0, n) != kInvalid.substr(0, n)) return Match::None;
    const std::size_t end = b.find("\x1b\\");
    if (end == std::string_view::npos) return b.size() < 64 ? Match::Partial : Match::None;
    if (n < kValid.size() || end < kValid.size()) return Match::None;
    i = kValid.size();
    int style = 0;
    if (valid && Digits(b, i, style) && b.substr(i, 2) == " q" && i + 2 == end && style <= 6) cursorStyle_ = style;
    buffer_.erase(0, end + 2);
    return Match::Taken;
  }
  return Match::None;
}

void TerminalProbe::Feed(std::string_view bytes) {
  buffer_.append(bytes);
  while (!buffer_.empty()) {
    const std::size_t esc = buffer_.find('\x1b');
    if (esc != 0) {  // input up to the next ESC
      input_.append(buffer_, 0, esc);
      buffer_.erase(0, esc);
      continue;
    }
    const Match m = TakeAnswer();
    if (m == Match::Partial) return;
    if (m == Match::None) {  // an ESC that starts no answer: a key's
      input_ += '\x1b';
      buffer_.erase(0, 1);
    }
  }
}

void TerminalProbe::Finish() {
  input_ += buffer_;
  buffer_.clear();
}

}  // namespace hosts::term
