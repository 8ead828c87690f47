// SPDX-License-Identifier: MIT
// Builds the adapter's three fonts (8, 14 and 16 lines) glyph by glyph from
// Debian's font files and writes them as one blob (see pictures/raster/Font.h)
// with a report of where every glyph came from.
//
//   vu_fontgen CONSOLEFONTS_DIR X11_FONTS_DIR OUT_BLOB OUT_REPORT
//
// No single file holds all of code page 437, so each code is looked up in an
// ordered list: the VGA console fonts by their Unicode tables, then the same
// files under near forms (ß drawn as β), then a CP437-ordered X11 font of the
// same height. The 8-line cell has no such X11 font; what the console fonts
// lack there is reduced from the 16-line glyph. Any code other than the blanks
// (00h, 20h, FFh) that ends up without a dot fails the build; a file's glyph
// without a dot does not count as found.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "adapter/Cp437.h"
#include "pictures/fontgen/BoxDrawing.h"
#include "pictures/fontgen/FontFiles.h"
#include "pictures/fontgen/GlyphLikeness.h"

namespace {

using Glyph = std::vector<std::uint8_t>;

// Code points some fonts carry in place of the code page's own.
const std::multimap<char32_t, char32_t> kNearForms = {
    {0x25BA, 0x25B6},  // ► as ▶
    {0x25C4, 0x25C0},  // ◄ as ◀
    {0x00DF, 0x03B2},  // ß as β
    {0x03B5, 0x2208},  // ε as ∈
    {0x00B5, 0x03BC},  // µ as μ
    {0x03A9, 0x2126},  // Ω as the ohm sign
    {0x2219, 0x00B7},  // ∙ as ·
};

bool IsBlank(unsigned code) { return code == 0x00 || code == 0x20 || code == 0xFF; }

bool HasInk(const Glyph& g) {
  for (const std::uint8_t line : g) {
    if (line) return true;
  }
  return false;
}

// Glyphs whose shape is fixed by their definition, checked dot for dot: some
// files get them wrong (FullGreek-VGA16's ▀ fills 7 of 16 lines).
bool Plausible(char32_t cp, const Glyph& g) {
  const std::size_t h = g.size();
  for (std::size_t y = 0; y < h; ++y) {
    const bool top = y < h / 2;
    switch (cp) {
      case 0x2580:
        if (g[y] != (top ? 0xFF : 0x00)) return false;
        break;  // ▀
      case 0x2584:
        if (g[y] != (top ? 0x00 : 0xFF)) return false;
        break;  // ▄
      case 0x2588:
        if (g[y] != 0xFF) return false;
        break;  // █
      case 0x258C:
        if (g[y] != 0xF0) return false;
        break;  // ▌
      case 0x2590:
        if (g[y] != 0x0F) return false;
        break;  // ▐
      default: return true;
    }
  }
  return true;
}

struct NamedFont {
  std::string name;
  fontgen::BitmapFont font;
};

struct Built {
  std::vector<Glyph> glyphs = std::vector<Glyph>(256);
  std::vector<std::string> from = std::vector<std::string>(256);
};

// Whether `glyph` is the file's drawing of another code of the page rather
// than of `code`. A table entry is no proof that the file draws a character:
// Uni2-VGA16 lists ═ behind ─ and ▲ behind ↑ on one glyph, so the code listed
// first owns it. Separate entries with the same dots (Uni2-VGA8's Γ is its ├)
// belong to the code whose tall glyph they look more like; with no tall glyph
// to ask, neither entry is trusted. `sameEntryOnly` asks only
// about the first, for a glyph whose shape has been checked otherwise.
bool ClaimedByAnotherCode(const NamedFont& f, unsigned glyph, unsigned code, const Built* tall, bool sameEntryOnly) {
  const auto& names = f.font.names[glyph];
  const auto place = [&](char32_t c) { return std::find(names.begin(), names.end(), c) - names.begin(); };
  const auto own = place(adapter::kCp437ToUnicode[code]);
  for (unsigned other = 1; other < 256; ++other) {
    if (other == code || IsBlank(other)) continue;
    const char32_t cp = adapter::kCp437ToUnicode[other];
    auto it = f.font.byUnicode.find(cp);
    if (it == f.font.byUnicode.end() || f.font.glyphs[it->second] != f.font.glyphs[glyph]) continue;
    if (sameEntryOnly && it->second != glyph) continue;
    if (it->second == glyph) {
      if (place(cp) < own) return true;
      continue;
    }
    const Glyph& dots = f.font.glyphs[glyph];
    if (!tall || fontgen::GlyphDistance(dots, tall->glyphs[other]) < fontgen::GlyphDistance(dots, tall->glyphs[code])) {
      return true;
    }
  }
  return false;
}

// A 16-line glyph squeezed into 8 lines: its inked lines, with repeated lines
// dropped (longest repeats first) until seven are left, standing on the
// 8-line font's base line.
Glyph ReduceTo8(const Glyph& g16) {
  int top = -1, bottom = -1;
  for (int y = 0; y < 16; ++y) {
    if (g16[static_cast<std::size_t>(y)]) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  Glyph out(8, 0);
  if (top < 0) return out;
  std::vector<std::uint8_t> lines(g16.begin() + top, g16.begin() + bottom + 1);
  while (lines.size() > 7) {
    std::size_t best = lines.size(), bestRun = 1;
    for (std::size_t i = 0; i < lines.size();) {
      std::size_t j = i;
      while (j < lines.size() && lines[j] == lines[i]) ++j;
      if (j - i > bestRun) best = i, bestRun = j - i;
      i = j;
    }
    if (best == lines.size()) best = lines.size() / 2;  // no repeats: drop a middle line
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(best));
  }
  // Base line 11 of 16 becomes line 6 of 8.
  int last = std::min(6, (bottom * 6 + 5) / 11);
  int first = last - static_cast<int>(lines.size()) + 1;
  if (first < 0) first = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) out[static_cast<std::size_t>(first) + i] = lines[i];
  return out;
}

std::string Utf8(char32_t cp) {
  std::string s;
  adapter::AppendUtf8(s, cp);
  return s;
}

// Drawings that no rule on the dots tells from another hand's drawing of the
// character: the 8-line VGA files draw α as ß, π as ≡ and ε as a shape of
// no character (measured on Debian 12's files).
bool KnownStandIn(const std::string& file, unsigned code) {
  const bool vga8 = file == "Uni2-VGA8.psf.gz" || file == "FullGreek-VGA8.psf.gz";
  return vga8 && (code == 0xE0 || code == 0xE3 || code == 0xEE);
}

// Two codes drawn alike cannot both be right: the one less like its tall
// glyph is reduced from that instead (the 8-line files give Θ the dots of ╚).
bool EveryCodeItsOwn(unsigned height, const Built* tall, Built& out, std::string& error) {
  for (unsigned a = 1; a < 255; ++a) {
    for (unsigned b = a + 1; b < 255; ++b) {
      if (a == 0x20 || b == 0x20 || out.glyphs[a] != out.glyphs[b]) continue;
      if (tall && height == 8) {
        const double da = fontgen::GlyphDistance(out.glyphs[a], tall->glyphs[a]);
        const double db = fontgen::GlyphDistance(out.glyphs[b], tall->glyphs[b]);
        const unsigned worse = da > db ? a : b;
        out.glyphs[worse] = ReduceTo8(tall->glyphs[worse]);
        out.from[worse] = "reduced from the 16-line glyph";
        if (out.glyphs[a] != out.glyphs[b]) continue;
      }
      char hex[32];
      std::snprintf(hex, sizeof hex, "%02Xh and %02Xh", a, b);
      error = std::to_string(height) + "-line font: " + hex + " are drawn alike";
      return false;
    }
  }
  return true;
}

// The font of `height` lines. `tall` is the 16-line font, built first: the
// shorter fonts take a file's glyph only if it looks like the tall one (the
// 14-line FullGreek file draws ⁿ as ©), and the 8-line font, which has no
// CP437-ordered file to fall back on, reduces the tall glyph where no file
// has one.
bool Build(unsigned height, const std::vector<NamedFont>& byUnicode, const NamedFont* byCode, const Built* tall,
           Built& out, std::string& error) {
  // │ ║ ─ ═ first: where they run is where every other box character must
  // meet the cell's edges.
  std::vector<unsigned> order = {0xB3, 0xBA, 0xC4, 0xCD};
  for (unsigned code = 0; code < 256; ++code) {
    if (std::find(order.begin(), order.end(), code) == order.end()) order.push_back(code);
  }
  std::optional<fontgen::LineGeometry> lines;
  for (const unsigned code : order) {
    const std::optional<fontgen::BoxArms> arms = fontgen::BoxArmsOf(code);
    if (arms && !lines && code != 0xB3 && code != 0xBA && code != 0xC4 && code != 0xCD) {
      lines = fontgen::MeasureLines(out.glyphs[0xB3], out.glyphs[0xBA], out.glyphs[0xC4], out.glyphs[0xCD]);
      if (!lines) {
        error = std::to_string(height) + "-line font: │ ║ ─ ═ are not plain lines through the middle";
        return false;
      }
    }
    Glyph& g = out.glyphs[code];
    std::string& from = out.from[code];
    const char32_t cp = adapter::kCp437ToUnicode[code];
    const auto take = [&](const NamedFont& f, unsigned index, std::string how) {
      if (index >= f.font.glyphs.size()) return false;
      const Glyph& candidate = f.font.glyphs[index];
      if (code != 0x20) {
        // A file may name a glyph it leaves empty (Uni2-VGA14 does for ¶).
        if (!HasInk(candidate) || !Plausible(cp, candidate)) return false;
        // A box character's shape is known exactly: one that meets the cell's
        // edges where the font's lines do is its own, whatever else the file
        // says (FullGreek-VGA8 gives its ╚ to Θ as well).
        if (KnownStandIn(f.name, code)) return false;
        const bool boxChecked = arms && lines;
        if (boxChecked && !fontgen::MeetsEdges(candidate, *arms, *lines)) return false;
        if (!f.font.names.empty() && ClaimedByAnotherCode(f, index, code, boxChecked ? nullptr : tall, boxChecked)) {
          return false;
        }
        if (!boxChecked && tall && !fontgen::LookAlike(candidate, tall->glyphs[code])) return false;
      }
      g = candidate;
      g.resize(height, 0);
      from = f.name + how;
      return true;
    };
    if (IsBlank(code) && code != 0x20) {
      g.assign(height, 0);
      from = "blank";
      continue;
    }
    bool found = false;
    for (const NamedFont& f : byUnicode) {
      auto it = f.font.byUnicode.find(cp);
      if (it != f.font.byUnicode.end() && (found = take(f, it->second, ""))) break;
    }
    for (const NamedFont& f : byUnicode) {
      if (found) break;
      const auto [begin, end] = kNearForms.equal_range(cp);
      for (auto near = begin; near != end && !found; ++near) {
        auto it = f.font.byUnicode.find(near->second);
        if (it != f.font.byUnicode.end()) found = take(f, it->second, " as " + Utf8(near->second));
      }
    }
    if (!found && byCode) {
      if (auto it = byCode->font.byCode.find(code); it != byCode->font.byCode.end()) {
        found = take(*byCode, it->second, " by code");
      }
    }
    if (!found && arms && lines) {
      if (auto drawn = fontgen::DrawMixedBox(*arms, *lines, height)) {
        g = std::move(*drawn);
        from = "drawn from the font's own │ ║ ─ ═";
        found = true;
      }
    }
    if (!found && tall && height == 8) {
      g = ReduceTo8(tall->glyphs[code]);
      from = "reduced from the 16-line glyph";
      found = true;
    }
    if (!found || (!IsBlank(code) && !HasInk(g))) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02Xh", code);
      error = std::to_string(height) + "-line font: no glyph for " + hex + " " + Utf8(cp);
      return false;
    }
  }
  return EveryCodeItsOwn(height, tall, out, error);
}

bool Load(const std::string& path, const std::string& name, unsigned height, std::vector<NamedFont>& into,
          std::string& error) {
  auto font = fontgen::LoadFont(path, error);
  if (!font) return false;
  if (font->height != height || font->width > 8) {
    error = path + ": not an 8x" + std::to_string(height) + " font";
    return false;
  }
  into.push_back({name, std::move(*font)});
  return true;
}

void Report(std::ofstream& out, unsigned height, const Built& b) {
  std::map<std::string, std::string> bySource;
  std::map<std::string, unsigned> counts;
  for (unsigned code = 0; code < 256; ++code) {
    const std::string& from = b.from[code];
    ++counts[from];
    if (from.rfind("Uni2-", 0) == 0 && from.find(" as ") == std::string::npos) continue;  // the main file
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02Xh", code);
    bySource[from] += std::string(bySource[from].empty() ? "" : " ") + hex + " " +
                      Utf8(adapter::Cp437Glyph(static_cast<std::uint8_t>(code)));
  }
  out << "## " << height << "-line font\n";
  for (const auto& [from, n] : counts) {
    out << "- " << from << ": " << n << " glyphs";
    if (auto it = bySource.find(from); it != bySource.end() && from != "blank") out << " (" << it->second << ")";
    out << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: vu_fontgen CONSOLEFONTS_DIR X11_FONTS_DIR OUT_BLOB OUT_REPORT\n");
    return 64;
  }
  const std::string consoleDir = argv[1], x11Dir = argv[2];
  std::string error;
  Built built[3];  // 8, 14, 16 lines
  const unsigned heights[3] = {8, 14, 16};
  for (int i = 2; i >= 0; --i) {  // the 16-line font first: the 8-line one borrows from it
    const unsigned h = heights[i];
    std::vector<NamedFont> unicode;
    for (const char* family : {"Uni2", "FullGreek"}) {
      const std::string name = std::string(family) + "-VGA" + std::to_string(h) + ".psf.gz";
      if (!Load(consoleDir + "/" + name, name, h, unicode, error)) break;
    }
    std::vector<NamedFont> code;
    if (error.empty() && h != 8) {
      const std::string name = "ter-u" + std::to_string(h) + "n_ibm437.pcf.gz";
      Load(x11Dir + "/" + name, name, h, code, error);
    }
    if (!error.empty() ||
        !Build(h, unicode, code.empty() ? nullptr : &code[0], h == 16 ? nullptr : &built[2], built[i], error)) {
      std::fprintf(stderr, "vu_fontgen: %s\n", error.c_str());
      return 1;
    }
  }
  std::ofstream blob(argv[3], std::ios::binary);
  for (const Built& b : built) {
    for (const Glyph& g : b.glyphs) blob.write(reinterpret_cast<const char*>(g.data()), static_cast<long>(g.size()));
  }
  std::ofstream report(argv[4]);
  report << "# Where each glyph of the adapter's fonts comes from\n\n";
  for (int i = 0; i < 3; ++i) Report(report, heights[i], built[i]);
  if (!blob || !report) {
    std::fprintf(stderr, "vu_fontgen: cannot write %s or %s\n", argv[3], argv[4]);
    return 1;
  }
  return 0;
}
