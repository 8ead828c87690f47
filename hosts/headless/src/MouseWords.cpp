// SPDX-License-Identifier: MIT
#include "hosts/headless/MouseWords.h"

#include <cctype>
#include <charconv>

#include "pc/SettingValue.h"

namespace hosts {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "R,C", 1-based, each 1 to 255.
bool Cell(std::string_view text, unsigned& row, unsigned& col) {
  const auto comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  auto number = [](std::string_view digits, unsigned& out) {
    const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return !digits.empty() && ec == std::errc() && p == digits.data() + digits.size() && out >= 1 && out <= 255;
  };
  return number(text.substr(0, comma), row) && number(text.substr(comma + 1), col);
}

}  // namespace

bool ParseMouseWord(std::string_view word, std::vector<pc::InputEvent>& events, std::string& error) {
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string_view w = lower;
  pc::MouseButton button = pc::MouseButton::Left;
  bool named = false;
  if (StartsWith(w, "right+")) {
    button = pc::MouseButton::Right;
    w.remove_prefix(6);
    named = true;
  } else if (StartsWith(w, "middle+")) {
    button = pc::MouseButton::Middle;
    w.remove_prefix(7);
    named = true;
  }
  const auto at = w.find('@');
  const std::string_view action = w.substr(0, at);
  if (action != "move" && action != "click" && action != "press" && action != "release") {
    if (named) error = "unknown mouse word " + pc::QuotedSetting(word);
    return named;
  }
  events.clear();
  if (at != std::string_view::npos) {
    unsigned row = 0, col = 0;
    if (!Cell(w.substr(at + 1), row, col)) {
      error = "the mouse word " + pc::QuotedSetting(word) + " needs @ROW,COLUMN (1 to 255)";
      return true;
    }
    events.push_back(
        pc::InputEvent::PointerAtCell(static_cast<std::uint16_t>(row - 1), static_cast<std::uint16_t>(col - 1)));
  } else if (action == "move") {
    error = "the mouse word " + pc::QuotedSetting(word) + " needs @ROW,COLUMN";
    return true;
  }
  if (action == "move" && named) {
    error = "a move takes no button: " + pc::QuotedSetting(word);
    return true;
  }
  if (action == "click" || action == "press") events.push_back(pc::InputEvent::ButtonDown(button));
  if (action == "click" || action == "release") events.push_back(pc::InputEvent::ButtonUp(button));
  return true;
}

}  // namespace hosts
