// SPDX-License-Identifier: MIT
// What the host does about a screen larger than the terminal: it asks the
// terminal to grow (CSI 8 ; rows ; cols t, which xterm and several others
// honour) once for each larger size, and gives the terminal a moment to do
// it, as the window manager resizes it on its own time. A terminal that
// still does not hold the screen after that is one that does not grow (tmux,
// GNU screen, a tiled or maximised window): the user then moves the view
// with the mouse wheel. Pure: fed the sizes and the time (microseconds from
// any fixed start), it says what to ask and whether the wheel is needed.
#pragma once

#include <cstdint>
#include <optional>

namespace hosts::term {

struct TerminalSize {
  int rows = 0, cols = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

class Growth {
 public:
  // How long a terminal asked to grow has to do it before the wheel is offered.
  static constexpr std::uint64_t kWaitUs = 500'000;

  // The size to ask the terminal for now, if any: the larger of the two in
  // each direction, when the screen (`need`) does not fit the terminal
  // (`have`) and no ask so far went as far. Remembers the terminal's first
  // size, to give back at the end.
  std::optional<TerminalSize> Ask(TerminalSize need, TerminalSize have, std::uint64_t now);
  // Whether the screen still does not fit once the terminal has had its time.
  bool WheelNeeded(TerminalSize need, TerminalSize have, std::uint64_t now) const;
  // When WheelNeeded may become true with no other change; nullopt: never.
  std::optional<std::uint64_t> Deadline(TerminalSize need, TerminalSize have) const;

  // The terminal's size changed. A size between the one it had and the one
  // asked for may be our doing (a window manager may give less); any other
  // is the user's, which is theirs to keep: nothing is given back then.
  void Resized(TerminalSize have);
  // The size to give the terminal back at the end: the one it had before the
  // first ask (nullopt: never asked, or the user has resized it since).
  std::optional<TerminalSize> original() const { return original_; }
  // The terminal was given back meanwhile (a stop): ask again when needed.
  void Forget();

 private:
  static bool Fits(TerminalSize need, TerminalSize have) { return need.rows <= have.rows && need.cols <= have.cols; }

  std::optional<TerminalSize> original_;
  TerminalSize asked_{};  // the largest size asked for, in each direction
  std::uint64_t askedAt_ = 0;
};

}  // namespace hosts::term
