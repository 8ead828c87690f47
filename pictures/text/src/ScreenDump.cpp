#include "pictures/text/ScreenDump.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "adapter/Cp437.h"
#include "adapter/Utf8.h"
#include "pc/SettingValue.h"

namespace hosts {

namespace {

constexpr char32_t kAnyChar = U'¤';
constexpr std::string_view kAnyAttr = "..";

std::string Hex(std::uint8_t v) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", v);
  return buf;
}

char32_t GlyphOf(std::uint16_t cell) { return adapter::Cp437Glyph(static_cast<std::uint8_t>(cell & 0xFF)); }

// The code points of a line of UTF-8; a malformed byte stands for itself as
// a lone surrogate, so that it never matches a glyph.
std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  while (!s.empty()) {
    const adapter::Utf8Step step = adapter::DecodeUtf8(s);
    const bool ok = step.kind == adapter::Utf8Step::Kind::Char;
    out.push_back(ok ? step.cp : 0xDC00 | static_cast<unsigned char>(s[0]));
    s.remove_prefix(ok ? step.bytes : std::max<std::size_t>(step.bytes, 1));
  }
  return out;
}

std::vector<std::string_view> Lines(std::string_view s) {
  std::vector<std::string_view> out;
  while (!s.empty()) {
    const auto nl = s.find('\n');
    out.push_back(s.substr(0, nl));
    if (nl == std::string_view::npos) break;
    s.remove_prefix(nl + 1);
  }
  return out;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

// What a file holds, as a message shows it. Messages go to a terminal, so a
// control character (C0, DEL, C1) or a malformed byte is shown as its bytes
// in \xNN form, never as itself: an ESC or CSI from the file would drive it.
std::string Describe(std::optional<char32_t> cp) {
  if (!cp) return "the end of the row";
  if (*cp >= 0xDC00 && *cp <= 0xDCFF) return pc::QuotedSetting(std::string(1, static_cast<char>(*cp & 0xFF)));
  std::string utf8;
  adapter::AppendUtf8(utf8, *cp);
  return IsControl(*cp) ? pc::QuotedSetting(utf8) : "\"" + utf8 + "\"";
}

// Text of a file that should be plain ASCII (hex digits, a mode's name).
std::string Shown(std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  return plain ? std::string(text) : pc::QuotedSetting(text, 80);
}

}  // namespace

std::string TextDump(const pc::Display& d) {
  if (!d.text) return "graphics mode " + Hex(d.mode) + "h\n";
  std::string out;
  for (unsigned r = 0; r < d.rows; ++r) {
    for (unsigned c = 0; c < d.cols; ++c) adapter::AppendUtf8(out, GlyphOf(d.Cell(r, c)));
    out += '\n';
  }
  return out;
}

std::string AttrDump(const pc::Display& d) {
  if (!d.text) return "";
  std::string out;
  for (unsigned r = 0; r < d.rows; ++r) {
    for (unsigned c = 0; c < d.cols; ++c) out += Hex(static_cast<std::uint8_t>(d.Cell(r, c) >> 8));
    out += '\n';
  }
  return out;
}

std::string ScreenFile(const pc::Display& d) { return TextDump(d) + "--\n" + AttrDump(d); }

std::optional<ScreenDifference> CompareScreen(const pc::Display& d, std::string_view file) {
  const auto lines = Lines(file);
  const unsigned rows = d.text ? d.rows : 0;
  std::size_t sep = 0;
  while (sep < lines.size() && lines[sep] != "--") ++sep;
  auto missing = [](unsigned row, bool attribute, std::string actual) {
    return ScreenDifference{row, 1, attribute, "no such row", std::move(actual)};
  };
  if (!d.text) {
    const std::string mode = TextDump(d);
    if (lines.empty() || std::string(lines[0]) + "\n" != mode) {
      return ScreenDifference{1, 1, false, lines.empty() ? "" : Shown(lines[0]), mode.substr(0, mode.size() - 1)};
    }
    return std::nullopt;
  }
  // Characters.
  for (unsigned r = 0; r < std::max<std::size_t>(rows, sep); ++r) {
    if (r >= sep) return missing(r + 1, false, "a row of the screen");
    if (r >= rows)
      return ScreenDifference{r + 1, 1, false, "a row", "no such row (the screen has " + std::to_string(rows) + ")"};
    const auto expected = CodePoints(lines[r]);
    for (unsigned c = 0; c < std::max<std::size_t>(d.cols, expected.size()); ++c) {
      const std::optional<char32_t> want = c < expected.size() ? std::optional(expected[c]) : std::nullopt;
      const std::optional<char32_t> have = c < d.cols ? std::optional(GlyphOf(d.Cell(r, c))) : std::nullopt;
      if (want == kAnyChar && have) continue;
      if (want != have) return ScreenDifference{r + 1, c + 1, false, Describe(want), Describe(have)};
    }
  }
  // Attributes.
  for (unsigned r = 0; r < rows; ++r) {
    const std::size_t line = sep + 1 + r;
    if (line >= lines.size()) return missing(r + 1, true, "a row of the screen");
    const std::string_view expected = lines[line];
    for (unsigned c = 0; c < std::max<std::size_t>(d.cols, expected.size() / 2); ++c) {
      std::string want = 2 * c + 2 <= expected.size() ? std::string(expected.substr(2 * c, 2)) : "the end of the row";
      if (want.size() == 2) {
        for (char& ch : want) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      }
      const std::string have = c < d.cols ? Hex(static_cast<std::uint8_t>(d.Cell(r, c) >> 8)) : "the end of the row";
      if (want == kAnyAttr && c < d.cols) continue;
      if (want != have) return ScreenDifference{r + 1, c + 1, true, Shown(want), have};
    }
  }
  if (sep + 1 + rows < lines.size()) {
    return ScreenDifference{rows + 1, 1, true, "a row", "no such row (the screen has " + std::to_string(rows) + ")"};
  }
  return std::nullopt;
}

}  // namespace hosts
