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
#include "hosts/terminal/KeyDecoder.h"
#include "pc/Keys.h"
#include "pc/SettingValue.h"

namespace hosts {

namespace {

struct Named {
  std::string_view name;
  std::uint16_t key;
};

// The keys with a name of their own; the grey keys and F1-F12 (with their
// modifiers) come from the words the terminal's keys give.
// clang-format off
constexpr Named kNamed[] = {
    {"enter", pc::keys::Enter}, {"esc", pc::keys::Esc}, {"escape", pc::keys::Esc}, {"space", pc::keys::Space},
    {"tab", pc::keys::Tab}, {"backspace", pc::keys::Backspace},
    {"shift+tab", 0x0F00},
    {"ctrl+enter", 0x1C0A}, {"ctrl+backspace", 0x0E7F},
    {"alt+enter", 0x1C00}, {"alt+esc", 0x0100}, {"alt+backspace", 0x0E00}, {"alt+tab", 0xA500},
};
// clang-format on

struct NamedGrey {
  std::string_view name;
  term::GreyKey key;
};

constexpr NamedGrey kGrey[] = {
    {"home", term::GreyKey::Home}, {"up", term::GreyKey::Up},       {"pgup", term::GreyKey::PgUp},
    {"left", term::GreyKey::Left}, {"right", term::GreyKey::Right}, {"end", term::GreyKey::End},
    {"down", term::GreyKey::Down}, {"pgdn", term::GreyKey::PgDn},   {"ins", term::GreyKey::Ins},
    {"del", term::GreyKey::Del},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// f1..f12 (`rest`) with Shift, Ctrl, Alt or none (`m`).
std::optional<std::uint16_t> FunctionKey(term::Modifiers m, std::string_view rest) {
  if (rest.size() < 2 || rest[0] != 'f') return std::nullopt;
  int n = 0;
  const auto [p, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
  if (ec != std::errc() || p != rest.data() + rest.size() || n < 1 || n > 12) return std::nullopt;
  return term::FunctionKey(n, m);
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
  const term::Modifiers m{.shift = modifier == "shift+", .alt = modifier == "alt+", .ctrl = modifier == "ctrl+"};
  if (!modifier.empty() && !m.shift && !m.alt && !m.ctrl) return std::nullopt;
  if (auto f = FunctionKey(m, rest)) return f;
  if (!m.shift) {
    for (const NamedGrey& g : kGrey) {
      if (g.name == rest) return term::KeyFor(g.key, m);
    }
  }
  if (rest.size() != 1) return std::nullopt;
  const char c = rest[0];
  if (m.ctrl && c >= 'a' && c <= 'z') return pc::keys::ForAscii(static_cast<char>(c - 'a' + 1));
  if (m.alt && c > ' ' && c < 0x7F) return term::AltKeyForChar(static_cast<std::uint8_t>(c));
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
      if (count.empty() || ec != std::errc() || p != count.data() + count.size() || repeat < 1 || repeat > 100000) {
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
