// SPDX-License-Identifier: MIT
#include "hosts/terminal/Growth.h"

#include <algorithm>

namespace hosts::term {

std::optional<TerminalSize> Growth::Ask(TerminalSize need, TerminalSize have, std::uint64_t now) {
  if (need.rows <= 0 || need.cols <= 0 || have.rows <= 0 || have.cols <= 0 || Fits(need, have)) return std::nullopt;
  // Taking the larger value on each axis means a request never shrinks the terminal: need 25x80 on
  // 24x100 asks for 25x100.
  const TerminalSize want{std::max(need.rows, have.rows), std::max(need.cols, have.cols)};
  // A terminal that did not grow to a size before will not now: not again.
  if (want.rows <= asked_.rows && want.cols <= asked_.cols) return std::nullopt;
  // Set by the first request only, so a later, larger one does not overwrite it with an already
  // grown size.
  if (!original_) original_ = have;
  asked_ = {std::max(asked_.rows, want.rows), std::max(asked_.cols, want.cols)};
  askedAt_ = now;
  return want;
}

bool Growth::WheelNeeded(TerminalSize need, TerminalSize have, std::uint64_t now) const {
  const auto due = Deadline(need, have);
  return due && now >= *due;
}

std::optional<std::uint64_t> Growth::Deadline(TerminalSize need, TerminalSize have) const {
  if (need.rows <= 0 || need.cols <= 0 || Fits(need, have)) return std::nullopt;
  // Counts from the last request made, so a size Ask declines to repeat gets no fresh wait.
  return askedAt_ + kWaitUs;
}

void Growth::Resized(TerminalSize have) {
  if (!original_) return;
  // Partial growth counts as ours: with 24x80 asked to become 50x80, 40x80 keeps the original and
  // 40x90 drops it.
  const bool ours = have.rows >= original_->rows && have.cols >= original_->cols && have.rows <= asked_.rows &&
                    have.cols <= asked_.cols;
  if (!ours) original_.reset();
}

// Lets sizes already tried be asked for again; original_ stays.
void Growth::Forget() {
  asked_ = {};
  askedAt_ = 0;
}

}  // namespace hosts::term
