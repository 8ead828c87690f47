// SPDX-License-Identifier: MIT
// Text cells to dots, one scan line at a time: each line of the adapter's
// frame is composed once and then widened and repeated into the picture.
#include "pictures/raster/Renderer.h"

#include <algorithm>
#include <cstring>

#include "pc/Attributes.h"
#include "pc/Palette.h"

namespace hosts::raster {

namespace {

// Turns a text display into RGB bytes in two stages. LineComposer resolves the colours of every
// cell once in its constructor, and Compose then writes any native scan line from that table.
// RenderFrame widens each line by the scale and copies it over the output rows it covers.
// NativeSize and OutputSize fix the buffer sizes for both stages, so the width rule in NativeSize
// must agree with the number of dots Compose writes. The blink helpers draw nothing; they work out
// when the visible picture changes.
constexpr Rgb FromRgb(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

}  // namespace

const Rgb kPalette[16] = {
    FromRgb(pc::kColorRgb[0]),  FromRgb(pc::kColorRgb[1]),  FromRgb(pc::kColorRgb[2]),  FromRgb(pc::kColorRgb[3]),
    FromRgb(pc::kColorRgb[4]),  FromRgb(pc::kColorRgb[5]),  FromRgb(pc::kColorRgb[6]),  FromRgb(pc::kColorRgb[7]),
    FromRgb(pc::kColorRgb[8]),  FromRgb(pc::kColorRgb[9]),  FromRgb(pc::kColorRgb[10]), FromRgb(pc::kColorRgb[11]),
    FromRgb(pc::kColorRgb[12]), FromRgb(pc::kColorRgb[13]), FromRgb(pc::kColorRgb[14]), FromRgb(pc::kColorRgb[15]),
};

namespace {

constexpr Rgb kBlack{};

bool NineDots(const pc::Display& d) {
  switch (d.adapter) {
    case pc::AdapterKind::VGA:
    case pc::AdapterKind::MDA: return true;
    case pc::AdapterKind::EGA: return d.mode == 7;
    case pc::AdapterKind::CGA: return false;
  }
  return false;
}

unsigned DotsAcross(const pc::Display& d) { return d.cols == 40 ? 2 : 1; }

unsigned NativeHeight(const pc::Display& d) {
  // A display that names no scan lines gets rows * cellHeight, and at least 1, so RenderFrame
  // never divides by a native height of zero.
  if (d.scanLines != 0) return d.scanLines;
  return std::max(1u, static_cast<unsigned>(d.rows) * d.cellHeight);
}

// One cell as it looks in this phase.
struct Look {
  Rgb fg, bg;
  Rgb cursor;  // the foreground before blinking takes it
  bool underline = false;
  std::uint8_t code = 0;
};

// The look of a cell in this phase; a monochrome adapter's levels 7 and 15 are
// its normal and bright dots.
Look LookOfCell(std::uint16_t cell, const pc::Display& d, BlinkPhase phase, Rgb normal, Rgb bright) {
  const pc::AttributeLook a = pc::LookOf(static_cast<std::uint8_t>(cell >> 8), d.mono, d.blink, phase.charsOn);
  const auto colour = [&](std::uint8_t c) {
    return !d.mono ? kPalette[c] : c == 0 ? kBlack : c == 15 ? bright : normal;
  };
  Look look;
  look.code = static_cast<std::uint8_t>(cell);
  look.fg = colour(a.fg);
  look.bg = colour(a.bg);
  look.cursor = colour(a.cursorFg);
  look.underline = a.underline;
  return look;
}

unsigned UnderlineLine(const pc::Display& d) {
  const unsigned line = d.adapter == pc::AdapterKind::MDA ? 12u : 13u;
  return line < d.cellHeight ? line : d.cellHeight - 1u;
}

inline std::uint8_t* PutOne(std::uint8_t* out, Rgb c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  return out + 3;
}

inline std::uint8_t* Put(std::uint8_t* out, Rgb c, unsigned times) {
  for (unsigned i = 0; i < times; ++i) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out += 3;
  }
  return out;
}

class LineComposer {
 public:
  LineComposer(const pc::Display& d, const FontSet& fonts, BlinkPhase phase)
      : d_(d), font_(fonts.ForHeight(d.cellHeight)), phase_(phase) {
    nine_ = NineDots(d);
    across_ = DotsAcross(d);
    underline_ = UnderlineLine(d);
    Rgb normal = kMdaNormal, bright = kMdaBright;
    if (d.adapter == pc::AdapterKind::VGA) normal = kVgaMonoNormal, bright = kVgaMonoBright;
    const std::size_t count = static_cast<std::size_t>(d.rows) * d.cols;
    looks_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      // A display made by hand may hold fewer cells than it claims: blanks.
      const std::uint16_t cell = i < d.cells.size() ? d.cells[i] : 0;
      looks_[i] = LookOfCell(cell, d, phase, normal, bright);
    }
  }

  // Native line `line` (0-based) into `out`, NativeSize(d).width dots.
  void Compose(unsigned line, std::uint8_t* out) const {
    const unsigned width = d_.cols * (nine_ ? 9u : 8u) * across_;
    const unsigned row = d_.cellHeight ? line / d_.cellHeight : 0;
    if (!d_.text || row >= d_.rows || d_.cellHeight == 0) {
      std::memset(out, 0, static_cast<std::size_t>(width) * 3);
      return;
    }
    const unsigned y = line % d_.cellHeight;
    const pc::CursorView& cursor = d_.cursor;
    const bool cursorLine = phase_.cursorOn && cursor.visible && cursor.row == row && pc::CursorLights(cursor, y);
    const bool underlineLine = y == underline_;
    const Look* look = &looks_[static_cast<std::size_t>(row) * d_.cols];
    for (unsigned col = 0; col < d_.cols; ++col, ++look) {
      unsigned bits = y < font_.height ? font_.Glyph(look->code)[y] : 0;
      bool ninth = nine_ && look->code >= 0xC0 && look->code <= 0xDF && (bits & 1);
      Rgb fg = look->fg;
      if (look->underline && underlineLine) bits = 0xFF, ninth = true;
      // The cursor comes after the underline and so wins on a shared line. It takes its own colour
      // because fg equals bg while a blinking cell is in its off phase, which would hide the
      // cursor too.
      if (cursorLine && col == cursor.col) bits = 0xFF, ninth = true, fg = look->cursor;
      const Rgb colours[2] = {look->bg, fg};
      if (across_ == 1) {
        for (int bit = 7; bit >= 0; --bit) out = PutOne(out, colours[(bits >> bit) & 1]);
        if (nine_) out = PutOne(out, colours[ninth ? 1 : 0]);
      } else {
        for (int bit = 7; bit >= 0; --bit) out = Put(out, colours[(bits >> bit) & 1], across_);
        if (nine_) out = Put(out, colours[ninth ? 1 : 0], across_);
      }
    }
  }

 private:
  // Borrowed, like font_: the display and the font set must outlive the composer. Cells changed
  // after construction do not show, since looks_ is already filled.
  const pc::Display& d_;
  const Font& font_;
  BlinkPhase phase_;
  bool nine_ = false;
  unsigned across_ = 1;
  unsigned underline_ = 0;
  std::vector<Look> looks_;
};

unsigned Scale(const RenderOptions& o) { return std::clamp(o.scale, 1u, 16u); }

}  // namespace

FrameSize NativeSize(const pc::Display& d) {
  if (!d.text) return {640, NativeHeight(d)};
  return {d.cols * (NineDots(d) ? 9u : 8u) * DotsAcross(d), NativeHeight(d)};
}

FrameSize OutputSize(const pc::Display& d, const RenderOptions& o) {
  const FrameSize native = NativeSize(d);
  const unsigned width = native.width * Scale(o);
  // The height follows from the width alone, so doubled CGA lines make no difference here: 720
  // dots at scale 2 give 1440 by 1080.
  if (o.aspect43) return {width, width * 3 / 4};
  const unsigned lines = d.adapter == pc::AdapterKind::CGA && o.cgaDoubleLines ? 2 : 1;
  return {width, native.height * lines * Scale(o)};
}

void RenderFrame(const pc::Display& d, const FontSet& fonts, const RenderOptions& o, BlinkPhase phase, Image& into) {
  const FrameSize native = NativeSize(d);
  const FrameSize out = OutputSize(d, o);
  const unsigned scale = Scale(o);
  into.width = out.width;
  into.height = out.height;
  const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 3;
  // Reused storage keeps its old pixels, so the code below must write every row. It does, because
  // first(0) is 0 and first(native.height) is out.height, with no gap between neighbouring lines.
  into.rgb.resize(rowBytes * out.height);
  if (native.width == 0 || out.width == 0 || out.height == 0) return;
  if (!d.text) {
    std::fill(into.rgb.begin(), into.rgb.end(), std::uint8_t{0});
    return;
  }

  const LineComposer composer(d, fonts, phase);
  std::vector<std::uint8_t> line(scale == 1 ? 0 : static_cast<std::size_t>(native.width) * 3);
  std::uint8_t* const base = into.rgb.data();
  // Native line l covers output rows [first(l), first(l + 1)).
  const auto first = [&](unsigned l) {
    return static_cast<unsigned>((static_cast<std::uint64_t>(l) * out.height + native.height - 1) / native.height);
  };
  for (unsigned l = 0; l < native.height; ++l) {
    const unsigned top = first(l), end = first(l + 1);
    // Happens when the picture has fewer rows than the frame has lines. The line then has no row
    // of its own, and for the last line top can equal out.height, where Compose would write past
    // the buffer.
    if (top >= end) continue;
    std::uint8_t* const dest = base + top * rowBytes;
    if (scale == 1) {
      composer.Compose(l, dest);
    } else {
      composer.Compose(l, line.data());
      std::uint8_t* px = dest;
      for (unsigned x = 0; x < native.width; ++x) {
        const std::uint8_t* src = &line[x * 3];
        for (unsigned s = 0; s < scale; ++s, px += 3) std::memcpy(px, src, 3);
      }
    }
    for (unsigned r = top + 1; r < end; ++r) std::memcpy(base + r * rowBytes, dest, rowBytes);
  }
}

Blinking BlinkingOf(const pc::Display& d) {
  Blinking b;
  if (!d.text) return b;
  b.cursor = d.cursor.visible;
  if (d.blink) b.chars = std::any_of(d.cells.begin(), d.cells.end(), [](std::uint16_t cell) { return cell & 0x8000; });
  return b;
}

BlinkPhase Visible(BlinkPhase p, Blinking b) { return {p.cursorOn || !b.cursor, p.charsOn || !b.chars}; }

std::uint64_t NextVisibleBlink(pc::AdapterKind adapter, Blinking b, std::uint64_t now) {
  if (!b.any()) return 0;
  const BlinkPhase from = Visible(BlinkAt(adapter, now), b);
  std::uint64_t t = now;
  // The clock's next change may concern a part that does not blink here, such as the cursor when
  // only characters do, so this steps on until the visible form changes. If eight steps bring no
  // change, the time to the eighth is returned.
  for (int i = 0; i < 8; ++i) {  // the character period is a few cursor periods
    t += NextBlinkChange(adapter, t);
    if (!(Visible(BlinkAt(adapter, t), b) == from)) break;
  }
  return t - now;
}

Image RenderFrame(const pc::Display& d, const FontSet& fonts, const RenderOptions& o, BlinkPhase phase) {
  Image image;
  RenderFrame(d, fonts, o, phase, image);
  return image;
}

}  // namespace hosts::raster
