// SPDX-License-Identifier: MIT
// A host's keyboard and mouse in the order they happened: the keys, which the
// PC reads through Host::ReadKey, PeekKey and AwaitInput, and the rest of the
// input (pc/Input.h: modifier keys, the pointer, its buttons, Ctrl+Break),
// which it takes through Host::TakeInput. The rest is given out only up to the
// next key, so a program sees Shift go down before the key typed with it and
// come up after. Not thread-safe: a host with threads locks around it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "pc/Input.h"

namespace hosts {

class InputQueue {
 public:
  void Key(std::uint16_t key) {
    items_.push_back({key, std::nullopt});
    ++keys_;
  }
  // Pointer motion right after pointer motion takes its place: only where
  // the pointer is now counts, and a program that never asks cannot make the
  // queue grow by moving the mouse.
  void Input(const pc::InputEvent& e) {
    if (e.kind == pc::InputEvent::Kind::Pointer && !items_.empty() && items_.back().input &&
        items_.back().input->kind == pc::InputEvent::Kind::Pointer) {
      items_.back().input = e;
      return;
    }
    items_.push_back({0, e});
  }

  bool Empty() const { return items_.empty(); }
  bool HasKey() const { return keys_ > 0; }
  // The key that is next, if nothing else comes before it.
  std::optional<std::uint16_t> FrontKey() const {
    if (items_.empty() || items_.front().input) return std::nullopt;
    return items_.front().key;
  }
  std::optional<pc::InputEvent> TakeInput() {
    if (items_.empty() || !items_.front().input) return std::nullopt;
    const pc::InputEvent e = *items_.front().input;
    items_.pop_front();
    return e;
  }
  // The first key (HasKey must be true). Input before it stays first, for
  // TakeInput: a program that reads the host straight has it after the key.
  std::uint16_t TakeKey() {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (it->input) continue;
      const std::uint16_t key = it->key;
      items_.erase(it);
      --keys_;
      return key;
    }
    return 0;
  }

 private:
  struct Item {
    std::uint16_t key;
    std::optional<pc::InputEvent> input;  // set: not a key
  };
  std::deque<Item> items_;
  std::size_t keys_ = 0;
};

}  // namespace hosts
