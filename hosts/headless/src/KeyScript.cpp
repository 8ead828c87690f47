// SPDX-License-Identifier: MIT
#include "hosts/headless/KeyScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "adapter/Cp437.h"
#include "adapter/Utf8.h"
#include "hosts/headless/MouseWords.h"
#include "pc/Keys.h"
#include "pc/SettingValue.h"
#include "pc/UsKeyboard.h"

namespace hosts {

namespace {

using pc::keyboard::EditKey;
using pc::keyboard::GreyKey;

struct NamedEdit {
  std::string_view name;
  EditKey key;
};

// The edit keys by name; with a modifier only where it gives a word of its
// own (shift+tab, ctrl+enter, alt+esc, ...).
constexpr NamedEdit kEdit[] = {
    {"enter", EditKey::Enter},         {"esc", EditKey::Esc}, {"escape", EditKey::Esc}, {"tab", EditKey::Tab},
    {"backspace", EditKey::Backspace},
};

struct NamedGrey {
  std::string_view name;
  GreyKey key;
};

constexpr NamedGrey kGrey[] = {
    {"home", GreyKey::Home},   {"up", GreyKey::Up},   {"pgup", GreyKey::PgUp}, {"left", GreyKey::Left},
    {"right", GreyKey::Right}, {"end", GreyKey::End}, {"down", GreyKey::Down}, {"pgdn", GreyKey::PgDn},
    {"ins", GreyKey::Ins},     {"del", GreyKey::Del},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// f1..f12 (`rest`) with Shift, Ctrl, Alt or none (`m`).
std::optional<std::uint16_t> FunctionKey(pc::keyboard::Modifiers m, std::string_view rest) {
  if (rest.size() < 2 || rest[0] != 'f') return std::nullopt;
  int n = 0;
  const auto [p, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
  if (ec != std::errc() || p != rest.data() + rest.size() || n < 1 || n > 12) return std::nullopt;
  return pc::keyboard::FunctionKey(n, m);
}

std::optional<std::uint16_t> NamedKey(std::string_view word) {
  const std::string name = Lower(word);
  if (name == "space") return pc::keys::Space;
  const auto plus = name.find('+');
  const std::string_view modifier = plus == std::string::npos ? "" : std::string_view(name).substr(0, plus + 1);
  const std::string_view rest =
      plus == std::string::npos ? std::string_view(name) : std::string_view(name).substr(plus + 1);
  const pc::keyboard::Modifiers m{
      .shift = modifier == "shift+", .alt = modifier == "alt+", .ctrl = modifier == "ctrl+"};
  if (!modifier.empty() && !m.shift && !m.alt && !m.ctrl) return std::nullopt;
  for (const NamedEdit& e : kEdit) {
    if (e.name != rest) continue;
    const std::uint16_t key = pc::keyboard::KeyFor(e.key, m);
    if (!modifier.empty() && key == pc::keyboard::KeyFor(e.key, {})) return std::nullopt;
    return key;
  }
  if (auto f = FunctionKey(m, rest)) return f;
  if (!m.shift) {
    for (const NamedGrey& g : kGrey) {
      if (g.name == rest) return pc::keyboard::KeyFor(g.key, m);
    }
  }
  if (rest.size() != 1) return std::nullopt;
  const char c = rest[0];
  if (m.ctrl && c >= 'a' && c <= 'z') return pc::keyboard::CtrlKeyFor(c);
  if (m.alt && c > ' ' && c < 0x7F) return pc::keyboard::AltKeyForChar(static_cast<std::uint8_t>(c));
  return std::nullopt;
}

std::optional<std::uint16_t> HexKey(std::string_view word) {
  if (word.size() != 6 || word[0] != '0' || (word[1] != 'x' && word[1] != 'X')) return std::nullopt;
  unsigned value = 0;
  const auto [p, ec] = std::from_chars(word.data() + 2, word.data() + word.size(), value, 16);
  // 0000h is what the BIOS never reports: no key has that word.
  if (ec != std::errc() || p != word.data() + word.size() || value == 0) return std::nullopt;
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

// Reads at most one byte past the limit, so that a file without end
// (/dev/zero) is refused too. Empty, or what is wrong with the file.
std::string ReadScriptFile(const std::string& path, std::string& text) {
  const std::string shown = pc::QuotedSetting(path, 200);
  const std::string unreadable = "cannot read the key script file " + shown;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "the key script file " + shown + " is a directory";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return unreadable;
  std::string error;
  char buf[65536];
  while (error.empty()) {
    const std::size_t n = std::fread(buf, 1, sizeof buf, file);
    if (n == 0) {
      if (std::ferror(file)) error = unreadable;
      break;
    }
    text.append(buf, n);
    if (text.size() > kMaxScriptBytes) {
      error =
          "the key script file " + shown + " is longer than the limit of " + std::to_string(kMaxScriptBytes) + " bytes";
    }
  }
  std::fclose(file);
  return error;
}

}  // namespace

KeyScript ParseKeyScript(std::string_view script) {
  KeyScript result;
  std::size_t line = 1;
  std::size_t i = 0;
  auto fail = [&](const std::string& what) {
    result.keys.clear();
    result.input.clear();
    result.error = what + " (line " + std::to_string(line) + ")";
    return result;
  };
  if (script.size() > kMaxScriptBytes) {
    result.error = "the key script is longer than the limit of " + std::to_string(kMaxScriptBytes) + " bytes";
    return result;
  }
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
      std::vector<pc::InputEvent> events;
      std::string bad;
      if (ParseMouseWord(word, events, bad)) {
        if (!bad.empty()) return fail(bad);
        for (std::size_t n = 0; n < repeat; ++n) result.input.push_back({result.keys.size(), events});
        continue;
      }
      std::optional<std::uint16_t> key;
      if (word.size() == 1 && word[0] > ' ' && word[0] < 0x7F) key = pc::keys::ForAscii(word[0]);
      if (!key) key = HexKey(word);
      if (!key) key = NamedKey(word);
      if (!key) return fail("unknown key " + pc::QuotedSetting(word));
      keys.push_back(*key);
    }
    // Counted before any is stored: "\"...\"*100000" must not fill the memory.
    if (keys.size() > (kMaxScriptKeys - result.keys.size()) / repeat) {
      return fail("more keys than the limit of " + std::to_string(kMaxScriptKeys));
    }
    for (std::size_t n = 0; n < repeat; ++n) result.keys.insert(result.keys.end(), keys.begin(), keys.end());
  }
  return result;
}

KeyScript KeyScriptFromSetting(std::string_view setting) {
  if (setting.empty() || setting[0] != '@') return ParseKeyScript(setting);
  const std::string path(setting.substr(1));
  const std::string shown = pc::QuotedSetting(path, 200);
  std::string text;
  if (std::string error = ReadScriptFile(path, text); !error.empty()) return {{}, error};
  // A byte-order mark, as some editors start UTF-8 files with.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  KeyScript script = ParseKeyScript(text);
  if (!script.error.empty()) script.error = shown + ": " + script.error;
  return script;
}

}  // namespace hosts
