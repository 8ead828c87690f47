// SPDX-License-Identifier: MIT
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

// Writes screens as text and checks them against stored files. CompareScreen walks the file's
// lines itself and stops at the first difference; for text screens the functions after it go
// through Parse and ask about one cell at a time with CharAt and AttrAt. Both routes split at the
// first "--" line and upper-case the attributes, so the matching rules stand in two places and
// must change together. The character mask is not in code page 437, so no glyph of a screen can be
// mistaken for it.
constexpr char32_t kAnyChar = U'¤';
constexpr std::string_view kAnyAttr = "..";

std::string Hex(std::uint8_t v) {
  char buf[3];
  // Upper case matters: attributes from a file are upper-cased and then compared with this result
  // as strings.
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
    // A malformed byte E9h becomes DCE9h, and Describe gets the byte back from the low eight bits.
    out.push_back(ok ? step.cp : 0xDC00 | static_cast<unsigned char>(s[0]));
    // At least one byte must go, or a step of zero bytes would loop forever. A malformed sequence
    // of several bytes leaves as one entry that keeps only its first byte.
    s.remove_prefix(ok ? step.bytes : std::max<std::size_t>(step.bytes, 1));
  }
  return out;
}

// The views point into `s`, which must outlive them. A final newline adds no empty line, but blank
// lines in between are kept because they count as rows: "a\n\nb\n" gives "a", "" and "b".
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
  // Without a "--" line this ends at lines.size(), so every line counts as characters, and the
  // attribute pass then reports its first row as missing.
  std::size_t sep = 0;
  while (sep < lines.size() && lines[sep] != "--") ++sep;
  auto missing = [](unsigned row, bool attribute, std::string actual) {
    return ScreenDifference{row, 1, attribute, "no such row", std::move(actual)};
  };
  if (!d.text) {
    const std::string mode = TextDump(d);
    // Only the first line is compared, so the "--" that ScreenFile puts after the mode's name does
    // no harm.
    if (lines.empty() || std::string(lines[0]) + "\n" != mode) {
      return ScreenDifference{1, 1, false, lines.empty() ? "" : Shown(lines[0]), mode.substr(0, mode.size() - 1)};
    }
    return std::nullopt;
  }
  // Characters.
  for (unsigned r = 0; r < std::max<std::size_t>(rows, sep); ++r) {
    // The loop runs to the longer of the two sides, so the first row that just one of them has is
    // the difference: 25 screen rows against 24 in the file give row 25.
    if (r >= sep) return missing(r + 1, false, "a row of the screen");
    if (r >= rows)
      return ScreenDifference{r + 1, 1, false, "a row", "no such row (the screen has " + std::to_string(rows) + ")"};
    const auto expected = CodePoints(lines[r]);
    for (unsigned c = 0; c < std::max<std::size_t>(d.cols, expected.size()); ++c) {
      const std::optional<char32_t> want = c < expected.size() ? std::optional(expected[c]) : std::nullopt;
      const std::optional<char32_t> have = c < d.cols ? std::optional(GlyphOf(d.Cell(r, c))) : std::nullopt;
      // The mask needs a real cell to match. Past the last column it is one character too many and
      // counts as a difference.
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
      // Half a pair is no attribute: 159 digits for 80 columns read as the end of the row at the
      // last column.
      std::string want = 2 * c + 2 <= expected.size() ? std::string(expected.substr(2 * c, 2)) : "the end of the row";
      // Only a real pair is upper-cased, so that "1f" matches 1Fh; the words for the end of the
      // row stay as they are.
      if (want.size() == 2) {
        for (char& ch : want) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      }
      const std::string have = c < d.cols ? Hex(static_cast<std::uint8_t>(d.Cell(r, c) >> 8)) : "the end of the row";
      if (want == kAnyAttr && c < d.cols) continue;
      if (want != have) return ScreenDifference{r + 1, c + 1, true, Shown(want), have};
    }
  }
  // Every row of the screen has matched by now, so lines left over are attribute rows the screen
  // does not have.
  if (sep + 1 + rows < lines.size()) {
    return ScreenDifference{rows + 1, 1, true, "a row", "no such row (the screen has " + std::to_string(rows) + ")"};
  }
  return std::nullopt;
}

namespace {

// A screen file as rows of characters and rows of attributes.
struct ParsedFile {
  // Rows keep the lengths they have in the file, shorter or longer than the screen's. CharAt and
  // AttrAt do the bounds checks.
  std::vector<std::vector<char32_t>> chars;
  std::vector<std::string> attrs;  // upper case
};

ParsedFile Parse(std::string_view file) {
  ParsedFile p;
  const auto lines = Lines(file);
  std::size_t sep = 0;
  while (sep < lines.size() && lines[sep] != "--") ++sep;
  for (std::size_t i = 0; i < sep; ++i) p.chars.push_back(CodePoints(lines[i]));
  // Without a separator sep + 1 is already past the end, so attrs stays empty and every cell
  // counts as lacking its attribute.
  for (std::size_t i = sep + 1; i < lines.size(); ++i) {
    std::string row(lines[i]);
    for (char& ch : row) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    p.attrs.push_back(std::move(row));
  }
  return p;
}

// What the file says of a cell: nullopt when it has no such cell.
std::optional<char32_t> CharAt(const ParsedFile& p, unsigned r, unsigned c) {
  if (r >= p.chars.size() || c >= p.chars[r].size()) return std::nullopt;
  return p.chars[r][c];
}
std::optional<std::string> AttrAt(const ParsedFile& p, unsigned r, unsigned c) {
  // Column 3 needs digits 6 and 7, so the row must hold at least 8; a lone last digit counts as no
  // cell.
  if (r >= p.attrs.size() || 2 * c + 2 > p.attrs[r].size()) return std::nullopt;
  return p.attrs[r].substr(2 * c, 2);
}

// `r` and `c` must lie on the screen, since only the file's side is checked for bounds. The same
// holds for AttrDiffers.
bool CharDiffers(const ParsedFile& p, const pc::Display& d, unsigned r, unsigned c) {
  const auto want = CharAt(p, r, c);
  return !want || (*want != kAnyChar && *want != GlyphOf(d.Cell(r, c)));
}
bool AttrDiffers(const ParsedFile& p, const pc::Display& d, unsigned r, unsigned c) {
  const auto want = AttrAt(p, r, c);
  return !want || (*want != kAnyAttr && *want != Hex(static_cast<std::uint8_t>(d.Cell(r, c) >> 8)));
}

// Relies on Parse having upper-cased the digits, as lower-case letters are refused here. "1F"
// gives 1 * 16 + 15, which is 1Fh.
std::optional<std::uint8_t> HexByte(const std::string& two) {
  unsigned v = 0;
  for (char ch : two) {
    const int digit = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                      : ch >= 'A' && ch <= 'F'                     ? ch - 'A' + 10
                                                                   : -1;
    if (digit < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<std::uint8_t>(v);
}

// A row of the file's characters as a diff shows it: one column per cell,
// a control character or a malformed byte as '?'.
std::string Printable(const std::vector<char32_t>& row) {
  std::string out;
  for (char32_t cp : row) adapter::AppendUtf8(out, IsControl(cp) || (cp >= 0xDC00 && cp <= 0xDFFF) ? U'?' : cp);
  return out;
}

}  // namespace

std::vector<bool> DifferingCells(const pc::Display& d, std::string_view file) {
  if (!d.text) return {};
  const ParsedFile p = Parse(file);
  std::vector<bool> out(std::size_t{d.rows} * d.cols);
  for (unsigned r = 0; r < d.rows; ++r) {
    for (unsigned c = 0; c < d.cols; ++c) out[r * d.cols + c] = CharDiffers(p, d, r, c) || AttrDiffers(p, d, r, c);
  }
  return out;
}

pc::Display ExpectedDisplay(const pc::Display& d, std::string_view file) {
  // Starting from a copy keeps the size, the cursor and the other settings of the screen; only the
  // cells are rewritten below.
  pc::Display e = d;
  if (!d.text) return e;
  const ParsedFile p = Parse(file);
  for (unsigned r = 0; r < d.rows; ++r) {
    for (unsigned c = 0; c < d.cols; ++c) {
      std::uint16_t cell = d.Cell(r, c);
      std::uint8_t code = static_cast<std::uint8_t>(cell & 0xFF), attr = static_cast<std::uint8_t>(cell >> 8);
      const auto ch = CharAt(p, r, c);
      const auto at = AttrAt(p, r, c);
      if (!ch) code = ' ';
      else if (*ch != kAnyChar) code = adapter::UnicodeToCp437(*ch).value_or(static_cast<std::uint8_t>('?'));
      // The fallback depends on the character: one that the file does have gets 07h so that it can
      // be read, while a cell missing altogether becomes black.
      if (!at) attr = ch ? 0x07 : 0x00;
      else if (*at != kAnyAttr) attr = HexByte(*at).value_or(0x07);
      // The attribute goes back into the high byte: 1Fh with code 41h makes 1F41h.
      e.cells[r * d.cols + c] = static_cast<std::uint16_t>(attr << 8 | code);
    }
  }
  return e;
}

std::string RowDiff(const pc::Display& d, std::string_view file) {
  if (!d.text) {
    const auto diff = CompareScreen(d, file);
    return diff ? "- " + diff->expected + "\n+ " + diff->actual + "\n" : "";
  }
  const ParsedFile p = Parse(file);
  std::string out;
  for (unsigned r = 0; r < std::max<std::size_t>(d.rows, p.chars.size()); ++r) {
    const std::string name = "row " + std::to_string(r + 1);
    if (r >= d.rows) {
      out += name + ", characters: the screen has no such row\n- " + Printable(p.chars[r]) + "\n";
      continue;
    }
    std::string marks, screen;
    for (unsigned c = 0; c < d.cols; ++c) {
      adapter::AppendUtf8(screen, GlyphOf(d.Cell(r, c)));
      marks += CharDiffers(p, d, r, c) ? '^' : ' ';
    }
    // CharDiffers is asked only about the screen's columns, so a longer row in the file needs a
    // test of its own. One '^' just past the last column then stands for all the surplus.
    const bool more = r < p.chars.size() && p.chars[r].size() > d.cols;
    if (marks.find('^') == std::string::npos && !more) continue;
    if (more) marks += '^';
    while (!marks.empty() && marks.back() == ' ') marks.pop_back();
    out += name + ", characters:\n- " + (r < p.chars.size() ? Printable(p.chars[r]) : "(no such row)") + "\n+ " +
           screen + "\n  " + marks + "\n";
  }
  for (unsigned r = 0; r < std::max<std::size_t>(d.rows, p.attrs.size()); ++r) {
    const std::string name = "row " + std::to_string(r + 1);
    if (r >= d.rows) {
      out += name + ", attributes: the screen has no such row\n- " + Shown(p.attrs[r]) + "\n";
      continue;
    }
    std::string marks, screen;
    for (unsigned c = 0; c < d.cols; ++c) {
      screen += Hex(static_cast<std::uint8_t>(d.Cell(r, c) >> 8));
      // Two marks per cell, because an attribute is two digits wide and the marks must stay under
      // them.
      marks += AttrDiffers(p, d, r, c) ? "^^" : "  ";
    }
    const bool more = r < p.attrs.size() && p.attrs[r].size() > 2u * d.cols;
    if (marks.find('^') == std::string::npos && !more) continue;
    if (more) marks += '^';
    while (!marks.empty() && marks.back() == ' ') marks.pop_back();
    out += name + ", attributes:\n- " + (r < p.attrs.size() ? Shown(p.attrs[r]) : "(no such row)") + "\n+ " + screen +
           "\n  " + marks + "\n";
  }
  return out;
}

std::string ScreenFileKeepingMasks(const pc::Display& d, std::string_view file) {
  if (!d.text) return ScreenFile(d);
  const ParsedFile p = Parse(file);
  std::string out;
  // The loops follow the screen's shape, so masks the file has beyond its rows or columns are
  // dropped.
  for (unsigned r = 0; r < d.rows; ++r) {
    for (unsigned c = 0; c < d.cols; ++c)
      adapter::AppendUtf8(out, CharAt(p, r, c) == kAnyChar ? kAnyChar : GlyphOf(d.Cell(r, c)));
    out += '\n';
  }
  out += "--\n";
  for (unsigned r = 0; r < d.rows; ++r) {
    for (unsigned c = 0; c < d.cols; ++c) {
      // A cell the file lacks gives nullopt, which does not equal the mask, so the screen's own
      // attribute is written. The characters above follow the same rule.
      out += AttrAt(p, r, c) == std::string(kAnyAttr) ? std::string(kAnyAttr)
                                                      : Hex(static_cast<std::uint8_t>(d.Cell(r, c) >> 8));
    }
    out += '\n';
  }
  return out;
}

}  // namespace hosts
