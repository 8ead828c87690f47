#include "hosts/KeyScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include "adapter/Cp437.h"
#include "adapter/Utf8.h"
#include "pc/Keys.h"
#include "pc/SettingValue.h"

namespace hosts {

namespace {

using pc::keys::Key;

struct Named {
  std::string_view name;
  std::uint16_t key;
};

// clang-format off
constexpr Named kNamed[] = {
    {"enter", pc::keys::Enter}, {"esc", pc::keys::Esc}, {"escape", pc::keys::Esc}, {"space", pc::keys::Space},
    {"tab", pc::keys::Tab}, {"backspace", pc::keys::Backspace},
    {"up", pc::keys::Up}, {"down", pc::keys::Down}, {"left", pc::keys::Left}, {"right", pc::keys::Right},
    {"home", pc::keys::Home}, {"end", pc::keys::End}, {"pgup", pc::keys::PgUp}, {"pgdn", pc::keys::PgDn},
    {"ins", pc::keys::Ins}, {"del", pc::keys::Del},
    {"shift+tab", 0x0F00},
    {"ctrl+enter", 0x1C0A}, {"ctrl+backspace", 0x0E7F},
    {"ctrl+left", 0x73E0}, {"ctrl+right", 0x74E0}, {"ctrl+end", 0x75E0}, {"ctrl+pgdn", 0x76E0},
    {"ctrl+home", 0x77E0}, {"ctrl+pgup", 0x84E0}, {"ctrl+up", 0x8DE0}, {"ctrl+down", 0x91E0},
    {"ctrl+ins", 0x92E0}, {"ctrl+del", 0x93E0},
    {"alt+enter", 0x1C00}, {"alt+esc", 0x0100}, {"alt+backspace", 0x0E00}, {"alt+tab", 0xA500},
    {"alt+home", 0x9700}, {"alt+up", 0x9800}, {"alt+pgup", 0x9900}, {"alt+left", 0x9B00},
    {"alt+right", 0x9D00}, {"alt+end", 0x9F00}, {"alt+down", 0xA000}, {"alt+pgdn", 0xA100},
    {"alt+ins", 0xA200}, {"alt+del", 0xA300},
};
// clang-format on

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// f1..f12 with an optional modifier: the scan codes of the BIOS's
// plain, Shift, Ctrl and Alt rows (F11 and F12 apart).
std::optional<std::uint16_t> FunctionKey(std::string_view modifier, std::string_view rest) {
  if (rest.size() < 2 || rest[0] != 'f') return std::nullopt;
  int n = 0;
  const auto [p, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
  if (ec != std::errc() || p != rest.data() + rest.size() || n < 1 || n > 12) return std::nullopt;
  struct Row {
    std::string_view modifier;
    std::uint8_t f1, f11;
  };
  constexpr Row rows[] = {{"", 0x3B, 0x85}, {"shift+", 0x54, 0x87}, {"ctrl+", 0x5E, 0x89}, {"alt+", 0x68, 0x8B}};
  for (const Row& row : rows) {
    if (row.modifier != modifier) continue;
    const int scan = n <= 10 ? row.f1 + n - 1 : row.f11 + n - 11;
    return Key(static_cast<std::uint8_t>(scan), 0);
  }
  return std::nullopt;
}

std::optional<std::uint16_t> NamedKey(std::string_view word) {
  const std::string name = Lower(word);
  for (const Named& n : kNamed) {
    if (n.name == name) return n.key;
  }
  const auto plus = name.find('+');
  const std::string_view modifier = plus == std::string::npos ? "" : std::string_view(name).substr(0, plus + 1);
  const std::string_view rest =
      plus == std::string::npos ? std::string_view(name) : std::string_view(name).substr(plus + 1);
  if (auto f = FunctionKey(modifier, rest)) return f;
  if (rest.size() != 1) return std::nullopt;
  const char c = rest[0];
  if (modifier == "ctrl+" && c >= 'a' && c <= 'z') return pc::keys::ForAscii(static_cast<char>(c - 'a' + 1));
  if (modifier == "alt+") {
    // Alt with a digit row key has scan codes of its own; with a letter or
    // punctuation the key's scan code and no character.
    if (c >= '1' && c <= '9') return Key(static_cast<std::uint8_t>(0x78 + c - '1'), 0);
    if (c == '0') return Key(0x81, 0);
    if (c == '-') return Key(0x82, 0);
    if (c == '=') return Key(0x83, 0);
    if (c > ' ' && c < 0x7F) {
      if (auto k = pc::keys::ForAscii(c)) return Key(static_cast<std::uint8_t>(*k >> 8), 0);
    }
  }
  return std::nullopt;
}

std::optional<std::uint16_t> HexKey(std::string_view word) {
  if (word.size() != 6 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) return std::nullopt;
  unsigned value = 0;
  const auto [p, ec] = std::from_chars(word.data() + 2, word.data() + word.size(), value, 16);
  if (ec != std::errc() || p != word.data() + word.size()) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// The keys that type a quoted text (without its quotes, escapes undone).
bool TypeText(std::string_view text, std::vector<std::uint16_t>& out, std::string& bad) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      const auto key = pc::keys::ForAscii(static_cast<char>(b));
      if (!key) {
        bad = "character code " + std::to_string(b);
        return false;
      }
      out.push_back(*key);
      continue;
    }
    const adapter::Utf8Step step = adapter::DecodeUtf8(text.substr(i));
    const auto code = step.kind == adapter::Utf8Step::Kind::Char ? adapter::UnicodeToCp437(step.cp) : std::nullopt;
    if (!code) {
      bad = "a character code page 437 does not have";
      return false;
    }
    out.push_back(*code);
    i += step.bytes - 1;
  }
  return true;
}

}  // namespace

KeyScript ParseKeyScript(std::string_view script) {
  KeyScript result;
  std::size_t line = 1;
  std::size_t i = 0;
  auto fail = [&](const std::string& what) {
    result.keys.clear();
    result.error = what + " (line " + std::to_string(line) + ")";
    return result;
  };
  while (i < script.size()) {
    const char c = script[i];
    if (c == '\n') ++line;
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < script.size() && script[i] != '\n') ++i;
      continue;
    }
    std::vector<std::uint16_t> keys;
    std::string word;
    if (c == '"') {
      std::string text;
      ++i;
      for (;; ++i) {
        if (i >= script.size()) return fail("a text without its closing \"");
        if (script[i] == '"') break;
        if (script[i] == '\\' && i + 1 < script.size() && (script[i + 1] == '"' || script[i + 1] == '\\')) ++i;
        if (script[i] == '\n') ++line;
        text += script[i];
      }
      ++i;
      std::string bad;
      if (!TypeText(text, keys, bad)) return fail("no key types " + bad + " in " + pc::QuotedSetting(text));
      word = "\"" + text + "\"";
    } else {
      const std::size_t start = i;
      while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i]))) ++i;
      word = std::string(script.substr(start, i - start));
    }
    // A repeat count: the last '*' followed by digits only (a lone "*" is the key).
    std::size_t repeat = 1;
    const auto star = word.rfind('*');
    if (c == '"' ? (i < script.size() && script[i] == '*') : (star != std::string::npos && star > 0)) {
      std::string count;
      if (c == '"') {
        const std::size_t start = ++i;
        while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i]))) ++i;
        count = std::string(script.substr(start, i - start));
      } else {
        count = word.substr(star + 1);
        word.resize(star);
      }
      const auto [p, ec] = std::from_chars(count.data(), count.data() + count.size(), repeat);
      if (count.empty() || ec != std::errc() || p != count.data() + count.size() || repeat > 100000) {
        return fail(pc::QuotedSetting("*" + count) + " is not a repeat count (1 to 100000)");
      }
    }
    if (c != '"') {
      std::optional<std::uint16_t> key;
      if (word.size() == 1 && word[0] > ' ' && word[0] < 0x7F) key = pc::keys::ForAscii(word[0]);
      if (!key) key = HexKey(word);
      if (!key) key = NamedKey(word);
      if (!key) return fail("unknown key " + pc::QuotedSetting(word));
      keys.push_back(*key);
    }
    for (std::size_t n = 0; n < repeat; ++n) result.keys.insert(result.keys.end(), keys.begin(), keys.end());
  }
  return result;
}

KeyScript KeyScriptFromSetting(std::string_view setting) {
  if (setting.empty() || setting[0] != '@') return ParseKeyScript(setting);
  const std::string path(setting.substr(1));
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, "cannot read the key script file " + pc::QuotedSetting(path, 200)};
  std::ostringstream text;
  text << in.rdbuf();
  KeyScript script = ParseKeyScript(text.str());
  if (!script.error.empty()) script.error = path + ": " + script.error;
  return script;
}

}  // namespace hosts
