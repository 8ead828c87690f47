// SPDX-License-Identifier: MIT
// The questions the host asks the terminal at start, on the alternate screen
// before the first frame, and the reading of its answers:
//  - does REP work? A character and a REP on the second row, then a cursor
//    position report (CSI 6 n): the cursor moved on past the repeated cells
//    only if the terminal repeated them. The row is erased again.
//  - the user's cursor style (DECRQSS for DECSCUSR), to give back on exit
//    when the host changes it.
//  - does it have the kitty keyboard protocol (CSI ? u)? Only a terminal
//    that answers gets asked for every key's press and release.
//  - does Meta send ESC before a key (DECRQM for xterm's mode 1036)? Where
//    it is known and off, Alt+letter comes as an 8-bit character, which
//    says nothing of Alt: the host turns it on, and off again at the end.
// Pure: the host writes Query(), feeds what it reads until answered() or a
// short time passes, then Finish()es. Bytes that are no answer (keys typed
// meanwhile) are kept for the key decoder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hosts::term {

class TerminalProbe {
 public:
  // How long the host waits for the answers before it takes none as "no".
  static constexpr int kWaitMs = 200;

  static std::string Query(bool askCursorStyle);

  void Feed(std::string_view bytes);
  // No more bytes are coming for the probe: a partial answer is input.
  void Finish();

  // The position report arrived: it is the last answer.
  bool answered() const { return answered_; }
  bool repeat() const { return repeat_; }
  // The user's DECSCUSR style (0-6) when the terminal told it.
  std::optional<int> cursorStyle() const { return cursorStyle_; }
  // The kitty keyboard protocol's flags now, when the terminal has it.
  std::optional<int> keyboardFlags() const { return keyboardFlags_; }
  // DECRQM's state of mode 1036 when the terminal told it: 0 not known, 1 on,
  // 2 off, 3 on for good, 4 off for good.
  std::optional<int> metaEscape() const { return metaEscape_; }
  // The bytes read that were no answer, in order.
  std::string TakeInput() { return std::move(input_); }

 private:
  enum class Match { Taken, Partial, None };
  Match TakeAnswer();

  std::string buffer_;
  std::string input_;
  bool answered_ = false;
  bool repeat_ = false;
  std::optional<int> cursorStyle_;
  std::optional<int> keyboardFlags_;
  std::optional<int> metaEscape_;
};

}  // namespace hosts::term
