// SPDX-License-Identifier: MIT
#include "Sgr.h"

#include "PackedLook.h"

namespace hosts::term {

namespace {

// The SGR parameters of each colour, made once per depth: [background][color].
struct ColorParams {
  Seq params[2][16];
  // At ColorDepth::None no case adds anything, so those entries stay empty with size 0.
  explicit ColorParams(ColorDepth depth) {
    for (int background = 0; background < 2; ++background) {
      for (int color = 0; color < 16; ++color) {
        Seq& s = params[background][color];
        switch (depth) {
          case ColorDepth::Ansi16: {
            const int a = kPaletteAnsi[color];
            // Codes 0 to 7 land on 30-37 or 40-47, codes 8 to 15 on the bright 90-97 or 100-107: a
            // = 9 as a background gives 40 + 1 + 60 = 101.
            s.Num((background ? 40 : 30) + (a < 8 ? a : a - 8 + 60));
            break;
          }
          case ColorDepth::Indexed256:
            s.Add(background ? "48;5;" : "38;5;");
            s.Num(kPalette256[color]);
            break;
          case ColorDepth::TrueColor: {
            const std::uint32_t rgb = pc::kColorRgb[color];
            s.Add(background ? "48;2;" : "38;2;");
            s.Num(static_cast<int>(rgb >> 16));
            s.Add(';');
            s.Num(static_cast<int>(rgb >> 8 & 0xFF));
            s.Add(';');
            s.Num(static_cast<int>(rgb & 0xFF));
            break;
          }
          case ColorDepth::None: break;
        }
      }
    }
  }
};

void AddColor(Seq& s, ColorDepth depth, bool background, std::uint8_t color) {
  // Tested before the lookup, as the mask there would fold this value into one of the sixteen
  // table colours.
  if (color == kDefaultColor) {
    s.Add(background ? "49" : "39");
    return;
  }
  // Indexed by the value of `depth`, so the tables must stand in the order of the enumerators.
  static const ColorParams kTables[] = {ColorParams(ColorDepth::None), ColorParams(ColorDepth::Ansi16),
                                        ColorParams(ColorDepth::Indexed256), ColorParams(ColorDepth::TrueColor)};
  const Seq& p = kTables[static_cast<int>(depth)].params[background ? 1 : 0][color & 15];
  // The longest entry, such as "38;2;255;255;255", is exactly the 16 bytes AddShort copies by
  // default.
  s.AddShort(p);
}

}  // namespace

// The whole SGR for a change of both colours and nothing else, made once
// per depth: [fg][bg].
struct ColorPairs {
  Seq sgr[16][16];
  explicit ColorPairs(ColorDepth depth) {
    for (int fg = 0; fg < 16; ++fg) {
      for (int bg = 0; bg < 16; ++bg) {
        Seq& s = sgr[fg][bg];
        s.Add("\x1b[");
        AddColor(s, depth, false, static_cast<std::uint8_t>(fg));
        s.Add(';');
        AddColor(s, depth, true, static_cast<std::uint8_t>(bg));
        s.Add('m');
      }
    }
  }
};

void AddPenChange(Pen& pen, const Look& look, ColorDepth depth, Seq& s) {
  if (PenDrawsLook(pen, look, depth)) return;  // most cells of a run of text
  // The pen must be known for its colours to be compared, and both colours must be below 16 to
  // index the table; other changes are built piece by piece below.
  if (pen.known && pen.flags == (look.flags & Look::kAttributes) && depth != ColorDepth::None && look.fg < 16 &&
      look.bg < 16 && look.fg != pen.fg && look.bg != pen.bg) {
    // Both colours and nothing else, the common change between cells of
    // different attributes.
    static const ColorPairs kPairs[] = {ColorPairs(ColorDepth::None), ColorPairs(ColorDepth::Ansi16),
                                        ColorPairs(ColorDepth::Indexed256), ColorPairs(ColorDepth::TrueColor)};
    // A true colour pair can reach 36 bytes, and AddShort then falls back to the copy by exact
    // size.
    s.AddShort<32>(kPairs[static_cast<int>(depth)].sgr[look.fg][look.bg]);
    pen.fg = look.fg;
    pen.bg = look.bg;
    return;
  }
  const std::size_t before = s.size;
  s.Add("\x1b[");
  const std::size_t start = s.size;
  auto sep = [&] {
    if (s.size > start) s.Add(';');
  };
  // The reset gives the pen a known state, so what follows adds only what differs from kResetPen.
  if (!pen.known) {
    s.Add('0');
    pen = kResetPen;
  }
  const std::uint8_t want = look.flags & Look::kAttributes;
  // From bold and underline to underline and reverse, off is bold and on is reverse, which sends
  // "22;7".
  const std::uint8_t off = pen.flags & ~want;
  const std::uint8_t on = want & ~pen.flags;
  // SGR 22, not 21, ends bold: 21 is double underline in many terminals.
  static constexpr struct {
    std::uint8_t bit;
    const char *off, *on;
  } kFlags[] = {{Look::kBold, "22", "1"}, {Look::kUnderline, "24", "4"}, {Look::kReverse, "27", "7"}};
  if (off | on) {
    for (const auto& f : kFlags) {
      if (off & f.bit) {
        sep();
        s.Add(f.off);
      }
    }
    for (const auto& f : kFlags) {
      if (on & f.bit) {
        sep();
        s.Add(f.on);
      }
    }
  }
  pen.flags = want;
  if (depth != ColorDepth::None) {
    // With kAnyColor the pen keeps its foreground, so a later look in that colour needs no change.
    if (look.fg != Look::kAnyColor && look.fg != pen.fg) {
      sep();
      AddColor(s, depth, false, look.fg);
      pen.fg = look.fg;
    }
    if (look.bg != pen.bg) {
      sep();
      AddColor(s, depth, true, look.bg);
      pen.bg = look.bg;
    }
  }
  // Nothing was added: the opening is taken back, since an SGR without parameters would reset the
  // pen.
  if (s.size == start) {
    s.size = before;
    return;
  }
  s.Add('m');
}

// Moves `pen` on as if the bytes were sent, so RunOrderer can sum a chain of runs with one pen, or
// pass a copy to price a single step.
std::size_t PenChangeBytes(Pen& pen, const Look& look, ColorDepth depth) {
  Seq s;
  AddPenChange(pen, look, depth, s);
  return s.size;
}

bool PenDraws(const Pen& pen, std::uint32_t packed, ColorDepth depth) {
  if (packed == kUnknownLook || !pen.known) return false;
  const Look look = Unpack(packed);
  if ((look.flags & Look::kAttributes) != pen.flags) return false;
  if (depth == ColorDepth::None) return true;
  return look.bg == pen.bg && (look.fg == Look::kAnyColor || look.fg == pen.fg);
}

}  // namespace hosts::term
