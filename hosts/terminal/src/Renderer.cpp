#include "hosts/terminal/Renderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "adapter/Cp437.h"

namespace hosts::term {

const std::uint32_t kPaletteRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// Cube levels 00 5F 87 AF D7 FF: 00h -> 0, 55h -> 1 (5F), AAh -> 3 (AF), FFh -> 5.
// The two greys sit closer to the grey ramp (58h and A8h) than to the cube.
const std::uint8_t kPalette256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
const std::uint8_t kPaletteAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

namespace detail {

// A small fixed buffer for one candidate control sequence.
struct Seq {
  char data[64];
  std::size_t size = 0;
  // Every sequence built here is far shorter than the buffer; the bound keeps
  // it so whatever the numbers.
  void Add(char c) {
    if (size < sizeof data) data[size++] = c;
  }
  void Add(const char* s) {
    while (*s) Add(*s++);
  }
  void Num(int n) {
    auto [end, ec] = std::to_chars(data + size, data + sizeof data, n);
    (void)ec;
    size = static_cast<std::size_t>(end - data);
  }
};

}  // namespace detail

const char* Name(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::None: return "none";
    case ColorDepth::Ansi16: return "16";
    case ColorDepth::Indexed256: return "256";
    case ColorDepth::TrueColor: return "truecolor";
  }
  return "?";
}

namespace {

constexpr std::uint8_t kDefaultColor = 0xFE;  // the terminal's own colour (after SGR 0)

// Perceived brightness (ITU-R 601 weights) of the palette, 0-255: decides
// which side of a cell is lit when there is no colour.
constexpr std::uint8_t kLuma[16] = {0, 19, 100, 119, 51, 70, 101, 170, 85, 104, 184, 204, 136, 156, 235, 255};

constexpr bool IsBlank(std::uint8_t code) { return code == 0x00 || code == 0x20 || code == 0xFF; }

std::uint32_t Pack(const Look& l) {
  return static_cast<std::uint32_t>(l.glyph) | static_cast<std::uint32_t>(l.fg) << 8 |
         static_cast<std::uint32_t>(l.bg) << 16 | static_cast<std::uint32_t>(l.flags) << 24;
}
Look Unpack(std::uint32_t v) {
  return Look{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
              static_cast<std::uint8_t>(v >> 24)};
}

void AppendNumber(std::string& out, int n) {
  char buf[12];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  out.append(buf, end);
}
std::size_t Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

using detail::Seq;

void AddColor(Seq& s, ColorDepth depth, bool background, std::uint8_t color) {
  if (color == kDefaultColor) {
    s.Add(background ? "49" : "39");
    return;
  }
  switch (depth) {
    case ColorDepth::Ansi16: {
      const int a = kPaletteAnsi[color];
      s.Num((background ? 40 : 30) + (a < 8 ? a : a - 8 + 60));
      break;
    }
    case ColorDepth::Indexed256:
      s.Add(background ? "48;5;" : "38;5;");
      s.Num(kPalette256[color]);
      break;
    case ColorDepth::TrueColor: {
      const std::uint32_t rgb = kPaletteRgb[color];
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

std::uint64_t HashRow(const std::uint32_t* cells, int count) {
  std::uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < count; ++i) h = (h ^ cells[i]) * 1099511628211ull;
  return h;
}

}  // namespace

Look CellLook(std::uint8_t code, std::uint8_t attr, bool mono, bool blinkEnabled, bool blinkOn, ColorDepth depth) {
  std::uint8_t fg, bg, flags = 0;
  if (mono) {
    // A monochrome adapter knows only off, normal and bright, plus underline.
    const int a = attr & 0x77;
    if (a == 0x00) {
      fg = bg = 0;  // 00h, 08h, 80h, 88h show nothing
    } else if (a == 0x70) {
      fg = 0;
      bg = (attr & 0x08) ? 15 : 7;
    } else {
      fg = (attr & 0x08) ? 15 : 7;
      bg = 0;
      if ((attr & 0x07) == 0x01) flags |= Look::kUnderline;
    }
  } else {
    fg = attr & 0x0F;
    bg = static_cast<std::uint8_t>(blinkEnabled ? (attr >> 4) & 0x07 : attr >> 4);
  }
  if (blinkEnabled && (attr & 0x80) && !blinkOn) {  // off phase: foreground in background colour
    fg = bg;
    flags = 0;
  }
  Look look;
  look.glyph = code;
  const bool underline = flags & Look::kUnderline;
  if (depth == ColorDepth::None) {
    if (fg == bg) {
      look.glyph = ' ';
      if (kLuma[bg] >= 128) flags |= Look::kReverse;
    } else if (kLuma[bg] > kLuma[fg]) {
      flags |= Look::kReverse;
      if (bg >= 8) flags |= Look::kBold;
    } else if (fg >= 8) {
      flags |= Look::kBold;
    }
    if (IsBlank(look.glyph) && !underline) {
      look.glyph = ' ';
      flags &= Look::kReverse;
    }
    look.fg = Look::kAnyColor;
    look.bg = 0;
    look.flags = flags;
    return look;
  }
  if ((fg == bg || IsBlank(code)) && !underline) {
    look.glyph = ' ';
    look.fg = Look::kAnyColor;
  } else {
    look.fg = fg;
  }
  look.bg = bg;
  look.flags = flags;
  return look;
}

const std::string& GlyphUtf8(std::uint8_t code) {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int c = 0; c < 256; ++c)
      adapter::AppendUtf8(t[static_cast<std::size_t>(c)], adapter::Cp437Glyph(static_cast<std::uint8_t>(c)));
    return t;
  }();
  return table[code];
}

int CursorShapeFor(const pc::CursorView& cursor, std::uint8_t cellHeight) {
  const int h = cellHeight ? cellHeight : 16;
  const int lines = cursor.last - cursor.first + 1;
  const bool nearBottom = cursor.last >= h - 1 - h / 4;
  if (!cursor.split && cursor.first >= h / 2 && nearBottom && lines * 4 <= h) return 4;
  return 2;
}

Renderer::Renderer(RenderOptions options) : options_(options) {}

void Renderer::SetTerminalSize(int rows, int cols) {
  if (rows == termRows_ && cols == termCols_) return;
  termRows_ = rows;
  termCols_ = cols;
  rows_ = 0;  // geometry unknown: the next frame starts afresh
}

void Renderer::Invalidate() {
  rows_ = 0;
  notice_ = false;
  pen_ = Pen{};
  curRow_ = curCol_ = -1;
  cursorShape_ = -1;
  cursorVisible_ = -1;
}

void Renderer::FullReset(std::string& out) {
  out += "\x1b[0m\x1b[2J";
  pen_ = Pen{true, kDefaultColor, kDefaultColor, 0};
  curRow_ = curCol_ = -1;
  // Tab stops every 8 columns, as most terminals start, but set here so that
  // HT goes where it is expected whatever was done to them before (TBC, HTS).
  tabsSet_ = options_.features.tabs && termCols_ > 0;
  if (tabsSet_) {
    out += "\x1b[3g\x1b[H";
    for (int c = 8; c < termCols_; c += 8) out += "\x1b[8C\x1bH";
  }
}

void Renderer::RenderNotice(int rows, int cols, std::string& out) {
  std::string text;
  if (rows == 0) {
    text = "The PC shows no text screen (video mode " + std::to_string(cols) + ").";
  } else {
    text = "This screen needs a terminal of " + std::to_string(cols) + "x" + std::to_string(rows) + "; this one is " +
           std::to_string(termCols_) + "x" + std::to_string(termRows_) + ".";
  }
  if (notice_ && noticeRows_ == termRows_ && noticeCols_ == termCols_ && text == noticeText_) return;
  FullReset(out);
  out += "\x1b[H";
  out += text;
  out += "\x1b[?25l";
  cursorVisible_ = 0;
  curRow_ = curCol_ = -1;
  notice_ = true;
  noticeRows_ = termRows_;
  noticeCols_ = termCols_;
  noticeText_ = std::move(text);
  rows_ = 0;
}

// The bytes SetPen would send from `pen` for `look`, and the pen after it,
// counted without building the sequence.
std::size_t Renderer::PenBytes(Pen& pen, const Look& look) const {
  std::size_t n = 0;
  auto part = [&](std::size_t size) { n += size + (n > 0 ? 1 : 0); };
  if (!pen.known) {
    part(1);
    pen = Pen{true, kDefaultColor, kDefaultColor, 0};
  }
  const std::uint8_t off = pen.flags & ~look.flags, on = look.flags & ~pen.flags;
  for (std::uint8_t bit : {Look::kBold, Look::kUnderline, Look::kReverse}) {
    if (off & bit) part(2);
    if (on & bit) part(1);
  }
  pen.flags = look.flags;
  auto colour = [&](std::uint8_t c) -> std::size_t {
    switch (options_.depth) {
      case ColorDepth::Ansi16: return 2;  // 30-37, 90-97, 40-47 (100-107 below)
      case ColorDepth::Indexed256: return 5 + Digits(kPalette256[c]);
      case ColorDepth::TrueColor: {
        const std::uint32_t rgb = kPaletteRgb[c];
        return 7 + Digits(static_cast<int>(rgb >> 16)) + Digits(static_cast<int>(rgb >> 8 & 0xFF)) +
               Digits(static_cast<int>(rgb & 0xFF));
      }
      case ColorDepth::None: break;
    }
    return 0;
  };
  if (options_.depth != ColorDepth::None) {
    if (look.fg != Look::kAnyColor && look.fg != pen.fg) {
      part(colour(look.fg));
      pen.fg = look.fg;
    }
    if (look.bg != pen.bg) {
      part(look.bg >= 8 && options_.depth == ColorDepth::Ansi16 ? 3 : colour(look.bg));
      pen.bg = look.bg;
    }
  }
  return n ? n + 3 : 0;
}

void Renderer::SetPen(const Look& look, std::string& out) {
  Seq s;
  s.Add("\x1b[");
  const std::size_t start = s.size;
  auto sep = [&] {
    if (s.size > start) s.Add(';');
  };
  std::uint8_t flags = pen_.flags;
  if (!pen_.known) {
    s.Add('0');
    pen_ = Pen{true, kDefaultColor, kDefaultColor, 0};
    flags = 0;
  }
  const std::uint8_t off = flags & ~look.flags;
  const std::uint8_t on = look.flags & ~flags;
  if (off & Look::kBold) {
    sep();
    s.Add("22");
  }
  if (off & Look::kUnderline) {
    sep();
    s.Add("24");
  }
  if (off & Look::kReverse) {
    sep();
    s.Add("27");
  }
  if (on & Look::kBold) {
    sep();
    s.Add('1');
  }
  if (on & Look::kUnderline) {
    sep();
    s.Add('4');
  }
  if (on & Look::kReverse) {
    sep();
    s.Add('7');
  }
  pen_.flags = look.flags;
  if (options_.depth != ColorDepth::None) {
    if (look.fg != Look::kAnyColor && look.fg != pen_.fg) {
      sep();
      AddColor(s, options_.depth, false, look.fg);
      pen_.fg = look.fg;
    }
    if (look.bg != pen_.bg) {
      sep();
      AddColor(s, options_.depth, true, look.bg);
      pen_.bg = look.bg;
    }
  }
  if (s.size == start) return;
  s.Add('m');
  out.append(s.data, s.size);
}

using detail::Seq;

bool Renderer::PenFits(std::uint32_t packed) const {
  if (packed == kUnknown || !pen_.known) return false;
  const Look look = Unpack(packed);
  if (look.flags != pen_.flags) return false;
  if (options_.depth == ColorDepth::None) return true;
  return look.bg == pen_.bg && (look.fg == Look::kAnyColor || look.fg == pen_.fg);
}

int Renderer::NextTab(int col) const { return std::min((col / 8 + 1) * 8, termCols_ - 1); }

// Cells from terminal column `from` up to `to` (excluded) of terminal row
// `tr` written again as they are: possible when the terminal shows them and
// the pen draws them unchanged. Adds nothing and returns false when not, or
// when `s` would reach `limit` bytes.
bool Renderer::AddRewrite(int tr, int from, int to, std::size_t limit, Seq& s) const {
  if (from < left_ || to > left_ + cols_) return false;
  const std::size_t start = s.size;
  const std::uint32_t* row = &sent_[static_cast<std::size_t>((tr - top_) * cols_ - left_)];
  for (int c = from; c < to; ++c) {
    const std::uint32_t v = row[c];
    if (!PenFits(v)) {
      s.size = start;
      return false;
    }
    const std::string& g = GlyphUtf8(Unpack(v).glyph);
    if (s.size + g.size() >= limit) {
      s.size = start;
      return false;
    }
    s.Add(g.c_str());
  }
  return true;
}

// The shortest way along terminal row `tr` from column `from` to `to` with
// relative moves, tabs and rewritten cells, appended to `s`; false when none
// is shorter than `limit` bytes in all.
bool Renderer::AddAlongRow(int tr, int from, int to, std::size_t limit, Seq& s) const {
  const std::size_t base = s.size;
  Seq best;
  bool found = false;
  auto offer = [&](const Seq& c) {
    if (base + c.size < limit && (!found || c.size < best.size)) {
      best = c;
      found = true;
    }
  };
  auto bound = [&] { return found ? best.size : limit - std::min(limit, base); };
  // From column x, after `prefix`: the direct steps and the rewrite.
  auto steps = [&](const Seq& prefix, int x) {
    const int d = to - x;
    if (d == 0) {
      offer(prefix);
      return;
    }
    Seq c = prefix;
    if (d < 0 && d >= -3) {
      for (int i = 0; i < -d; ++i) c.Add('\b');
    } else {
      c.Add("\x1b[");
      if (std::abs(d) != 1) c.Num(std::abs(d));
      c.Add(d > 0 ? 'C' : 'D');
    }
    offer(c);
    if (d > 0) {
      c = prefix;
      if (AddRewrite(tr, x, to, bound() + 1, c)) offer(c);
    }
  };
  // Each origin also with tabs: up to the last stop at or before `to`, and
  // to the first one past it.
  auto withTabs = [&](Seq prefix, int x) {
    steps(prefix, x);
    if (!tabsSet_) return;
    for (int k = 0; k < 6 && x < to; ++k) {
      x = NextTab(x);
      prefix.Add('\t');
      if (prefix.size >= bound()) break;
      steps(prefix, x);
    }
  };
  Seq none;
  withTabs(none, from);
  if (to != from) {
    Seq cr;
    cr.Add('\r');
    withTabs(cr, 0);
    Seq cha;  // CHA: absolute column
    cha.Add("\x1b[");
    if (to != 0) cha.Num(to + 1);
    cha.Add('G');
    offer(cha);
  }
  if (!found) return false;
  for (std::size_t i = 0; i < best.size; ++i) s.Add(best.data[i]);
  return true;
}

// The shortest way from terminal cell (fromRow, fromCol) (-1: not known) to
// (tr, tc).
void Renderer::PlanMove(int fromRow, int fromCol, int tr, int tc, Seq& best) const {
  // Absolute position, always valid.
  best.size = 0;
  best.Add("\x1b[");
  if (tr != 0 || tc != 0) best.Num(tr + 1);
  if (tc != 0) {
    best.Add(';');
    best.Num(tc + 1);
  }
  best.Add('H');
  if (fromRow < 0 || fromCol < 0) return;
  // Up or down first (the column stays), then along the row.
  Seq down;
  const int dr = tr - fromRow;
  if (dr > 0 && dr <= 4) {
    for (int i = 0; i < dr; ++i) down.Add('\n');  // output processing is off: LF only moves down
  } else if (dr == -1) {
    down.Add("\x1bM");  // RI: never at the top margin here, so it does not scroll
  } else if (dr != 0) {
    down.Add("\x1b[");
    if (std::abs(dr) != 1) down.Num(std::abs(dr));
    down.Add(dr > 0 ? 'B' : 'A');
    Seq vpa;  // VPA: absolute row
    vpa.Add("\x1b[");
    if (tr != 0) vpa.Num(tr + 1);
    vpa.Add('d');
    if (vpa.size < down.size) down = vpa;
  }
  if (down.size < best.size && AddAlongRow(tr, fromCol, tc, best.size, down)) best = down;
}

void Renderer::MoveTo(int row, int col, std::string& out) {
  const int tr = top_ + row, tc = left_ + col;
  if (curRow_ == tr && curCol_ == tc) return;
  Seq best;
  PlanMove(curRow_, curCol_, tr, tc, best);
  out.append(best.data, best.size);
  curRow_ = tr;
  curCol_ = tc;
}

bool Renderer::FindScroll(Scroll& found) {
  // Rows whose content moved up or down by k lines since the last frame can be
  // moved by the terminal (DECSTBM + SU/SD) instead of being drawn again.
  const int rows = rows_, cols = cols_;
  rowHash_.resize(static_cast<std::size_t>(rows));
  sentHash_.resize(static_cast<std::size_t>(rows));
  changed_.resize(static_cast<std::size_t>(rows));
  std::vector<int>& changed = changed_;
  int totalChanged = 0;
  for (int r = 0; r < rows; ++r) {
    const std::uint32_t* l = &looks_[static_cast<std::size_t>(r * cols)];
    const std::uint32_t* s = &sent_[static_cast<std::size_t>(r * cols)];
    int n = 0;
    for (int c = 0; c < cols; ++c) n += l[c] != s[c];
    changed[static_cast<std::size_t>(r)] = n;
    totalChanged += n;
  }
  if (totalChanged < cols / 4) return false;
  // A row that did not change hashes as it was; the others once each.
  sentHashValid_.resize(static_cast<std::size_t>(rows), false);
  for (int r = 0; r < rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    if (!sentHashValid_[i]) {
      sentHash_[i] = HashRow(&sent_[i * static_cast<std::size_t>(cols)], cols);
      sentHashValid_[i] = true;
    }
    rowHash_[i] = changed[i] ? HashRow(&looks_[i * static_cast<std::size_t>(cols)], cols) : sentHash_[i];
  }
  auto same = [&](int newRow, int oldRow) {
    return rowHash_[static_cast<std::size_t>(newRow)] == sentHash_[static_cast<std::size_t>(oldRow)] &&
           std::memcmp(&looks_[static_cast<std::size_t>(newRow * cols)],
                       &sent_[static_cast<std::size_t>(oldRow * cols)],
                       static_cast<std::size_t>(cols) * sizeof(std::uint32_t)) == 0;
  };
  int bestGain = cols / 4, bestK = 0, bestA = 0, bestB = 0;
  for (int k = -(rows - 1); k <= rows - 1; ++k) {
    if (k == 0) continue;
    // New row r shows what old row r + k showed (k > 0: the content moved up).
    const int lo = std::max(0, -k), hi = std::min(rows - 1, rows - 1 - k);
    for (int r = lo; r <= hi;) {
      if (!same(r, r + k)) {
        ++r;
        continue;
      }
      const int a = r;
      int gain = 0;
      while (r <= hi && same(r, r + k)) gain += changed[static_cast<std::size_t>(r++)];
      const int b = r - 1;
      // The rows the scroll frees must be drawn again.
      const int freedFrom = k > 0 ? b + 1 : a + k, freedTo = k > 0 ? b + k : a - 1;
      for (int f = freedFrom; f <= freedTo; ++f) gain -= cols - changed[static_cast<std::size_t>(f)];
      if (gain > bestGain) {
        bestGain = gain;
        bestK = k;
        bestA = a;
        bestB = b;
      }
    }
  }
  if (bestK == 0) return false;
  found.k = bestK;
  found.top = bestK > 0 ? bestA : bestA + bestK;
  found.bottom = bestK > 0 ? bestB + bestK : bestB;
  return true;
}

void Renderer::ApplyScroll(const Scroll& scroll, std::string& out) {
  const int k = scroll.k, top = scroll.top, bottom = scroll.bottom, cols = cols_;
  sentHashValid_.assign(sentHashValid_.size(), false);
  // Erased lines take the current background: make it the terminal's own.
  if (!pen_.known || pen_.flags != 0 || pen_.bg != kDefaultColor || pen_.fg != kDefaultColor) {
    out += "\x1b[m";
    pen_ = Pen{true, kDefaultColor, kDefaultColor, 0};
  }
  out += "\x1b[";
  AppendNumber(out, top_ + top + 1);
  out += ';';
  AppendNumber(out, top_ + bottom + 1);
  out += "r\x1b[";
  if (std::abs(k) != 1) AppendNumber(out, std::abs(k));
  out += k > 0 ? 'S' : 'T';
  out += "\x1b[r";  // whole screen again; homes the cursor
  curRow_ = curCol_ = 0;
  const std::size_t rowBytes = static_cast<std::size_t>(cols) * sizeof(std::uint32_t);
  if (k > 0) {
    std::memmove(&sent_[static_cast<std::size_t>(top * cols)], &sent_[static_cast<std::size_t>((top + k) * cols)],
                 rowBytes * static_cast<std::size_t>(bottom - top + 1 - k));
    std::fill(sent_.begin() + (bottom - k + 1) * cols, sent_.begin() + (bottom + 1) * cols, kUnknown);
  } else {
    std::memmove(&sent_[static_cast<std::size_t>((top - k) * cols)], &sent_[static_cast<std::size_t>(top * cols)],
                 rowBytes * static_cast<std::size_t>(bottom - top + 1 + k));
    std::fill(sent_.begin() + top * cols, sent_.begin() + (top - k) * cols, kUnknown);
  }
}

void Renderer::RenderCursor(const pc::Display& d, bool cursorOn, std::string& out) {
  const bool show = d.cursor.visible && cursorOn && d.cursor.row < rows_ && d.cursor.col < cols_;
  if (show) {
    const int shape = CursorShapeFor(d.cursor, d.cellHeight);
    if (options_.features.cursorShape && shape != cursorShape_) {
      out += "\x1b[";
      AppendNumber(out, shape);
      out += " q";
      cursorShape_ = shape;
    }
    MoveTo(d.cursor.row, d.cursor.col, out);
    if (cursorVisible_ != 1) {
      out += "\x1b[?25h";
      cursorVisible_ = 1;
    }
  } else if (cursorVisible_ != 0) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
}

FrameUse Renderer::Render(const pc::Display& d, bool blinkOn, bool cursorOn, std::string& out) {
  FrameUse use;
  const int rows = d.rows, cols = d.cols;
  if (!d.text || rows == 0 || cols == 0 || d.cells.size() < static_cast<std::size_t>(rows * cols)) {
    RenderNotice(0, d.mode, out);
    return use;
  }
  if (termRows_ < rows || termCols_ < cols) {
    RenderNotice(rows, cols, out);
    return use;
  }
  const int top = (termRows_ - rows) / 2, left = (termCols_ - cols) / 2;
  const bool fresh = notice_ || rows != rows_ || cols != cols_ || top != top_ || left != left_;
  if (fresh) {
    notice_ = false;
    rows_ = rows;
    cols_ = cols;
    top_ = top;
    left_ = left;
    sent_.assign(static_cast<std::size_t>(rows * cols), kUnknown);
    sentHashValid_.assign(static_cast<std::size_t>(rows), false);
    FullReset(out);
  }
  const std::size_t n = static_cast<std::size_t>(rows * cols);
  looks_.resize(n);
  // The look of every attribute, once per kind of display and blink phase:
  // for a drawn character (code 'A' stands for any) and for a blank.
  const int key = (d.mono ? 1 : 0) | (d.blink ? 2 : 0) | (blinkOn ? 4 : 0);
  if (key != tableKey_) {
    for (int a = 0; a < 256; ++a) {
      const auto attr = static_cast<std::uint8_t>(a);
      const Look drawn = CellLook('A', attr, d.mono, d.blink, blinkOn, options_.depth);
      drawnLook_[a] = drawn.glyph == 'A' ? Pack(drawn) & ~0xFFu : Pack(drawn) | 0x80000000u;
      blankLook_[a] = Pack(CellLook(' ', attr, d.mono, d.blink, blinkOn, options_.depth));
    }
    tableKey_ = key;
  }
  bool blinking = false;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint16_t cell = d.cells[i];
    const auto code = static_cast<std::uint8_t>(cell);
    const unsigned attr = cell >> 8;
    blinking |= (attr & 0x80) != 0;
    const std::uint32_t drawn = drawnLook_[attr];
    looks_[i] = (IsBlank(code) || (drawn & 0x80000000u)) ? blankLook_[attr] : drawn | code;
  }
  use.blinkingCells = blinking && d.blink;

  if (options_.features.scroll && !fresh) {
    // Moving rows pays only sometimes: draw the frame both ways, keep the shorter.
    Scroll scroll;
    if (FindScroll(scroll)) {
      const Saved before = Save();
      std::string moved;
      ApplyScroll(scroll, moved);
      DrawCells(moved);
      RenderCursor(d, cursorOn, moved);
      const Saved after = Save();
      Load(before);
      std::string drawn;
      DrawCells(drawn);
      RenderCursor(d, cursorOn, drawn);
      if (moved.size() < drawn.size()) {
        Load(after);
        out += moved;
      } else {
        out += drawn;
      }
      use.cursorShown = d.cursor.visible;
      return use;
    }
  }
  DrawCells(out);
  RenderCursor(d, cursorOn, out);
  use.cursorShown = d.cursor.visible;
  return use;
}

Renderer::Saved Renderer::Save() const { return Saved{sent_, pen_, curRow_, curCol_, cursorShape_, cursorVisible_}; }

void Renderer::Load(const Saved& s) {
  sent_ = s.sent;
  sentHashValid_.assign(sentHashValid_.size(), false);
  pen_ = s.pen;
  curRow_ = s.curRow;
  curCol_ = s.curCol;
  cursorShape_ = s.cursorShape;
  cursorVisible_ = s.cursorVisible;
}

void Renderer::DrawCells(std::string& out) {
  const int rows = rows_, cols = cols_;
  // The runs of cells to draw: runs of cells that look alike, each up to the
  // last one that changed.
  runs_.clear();
  for (int r = 0; r < rows; ++r) {
    const std::uint32_t* l = &looks_[static_cast<std::size_t>(r * cols)];
    const std::uint32_t* s = &sent_[static_cast<std::size_t>(r * cols)];
    if (std::memcmp(l, s, static_cast<std::size_t>(cols) * sizeof *l) == 0) continue;  // most rows
    for (int c = 0; c < cols;) {
      if (l[c] == s[c]) {
        ++c;
        continue;
      }
      int run = 1;
      while (c + run < cols && l[c + run] == l[c]) ++run;
      while (run > 1 && s[c + run - 1] == l[c]) --run;
      runs_.push_back(Run{r, c, run});
      c += run;
    }
  }
  if (runs_.empty()) return;
  // Runs that follow each other (a word in several colours) are in their best
  // order already.
  bool chained = true;
  for (std::size_t i = 1; i < runs_.size() && chained; ++i)
    chained = runs_[i].row == runs_[i - 1].row && runs_[i].col == runs_[i - 1].col + runs_[i - 1].count;
  if (!chained && runs_.size() >= 2 && runs_.size() <= kMaxOrdered && curRow_ >= 0) OrderRuns();
  for (const Run& run : runs_) DrawRun(run, out);
}

void Renderer::OrderRuns() {
  // Few runs (a scatter of single cells): try every order, each step costing
  // the move to the run and the change of pen on the way; the first step
  // starts at the cursor. Row order is the first tried and wins ties.
  const std::size_t n = runs_.size();
  std::uint16_t move[kMaxOrdered + 1][kMaxOrdered];
  Look look[kMaxOrdered];
  Seq seq;
  for (std::size_t to = 0; to < n; ++to)
    look[to] = Unpack(looks_[static_cast<std::size_t>(runs_[to].row * cols_ + runs_[to].col)]);
  for (std::size_t from = 0; from <= n; ++from) {
    int fr = curRow_, fc = curCol_;
    if (from < n) {
      const Run& a = runs_[from];
      fr = top_ + a.row;
      fc = left_ + a.col + a.count;
      if (fc >= termCols_) fr = fc = -1;
    }
    for (std::size_t to = 0; to < n; ++to) {
      if (to == from) continue;
      PlanMove(fr, fc, top_ + runs_[to].row, left_ + runs_[to].col, seq);
      move[from][to] = static_cast<std::uint16_t>(seq.size);
    }
  }
  // The exact cost of an order: moves, and pens carried from run to run.
  auto costOf = [&](const std::uint8_t* order) {
    Pen pen = pen_;
    std::size_t total = 0, at = n;
    for (std::size_t i = 0; i < n; ++i) {
      total += move[at][order[i]] + PenBytes(pen, look[order[i]]);
      at = order[i];
    }
    return total;
  };
  std::array<std::uint8_t, kMaxOrdered> rowOrder{}, bestOrder{};
  for (std::size_t i = 0; i < n; ++i) rowOrder[i] = static_cast<std::uint8_t>(i);
  // Held-Karp over subsets; a step's pen change is reckoned from the pen the
  // run before left (its foreground, when it showed none, taken as today's).
  std::uint16_t pen[kMaxOrdered][kMaxOrdered];
  Pen after[kMaxOrdered + 1];
  after[n] = pen_;
  for (std::size_t a = 0; a < n; ++a) {
    after[a] = Pen{true, look[a].fg == Look::kAnyColor ? pen_.fg : look[a].fg, look[a].bg, look[a].flags};
  }
  for (std::size_t a = 0; a <= n; ++a)
    for (std::size_t b = 0; b < n; ++b) {
      if (a == b) continue;
      Pen p = after[a];
      const std::size_t c = move[a][b] + PenBytes(p, look[b]);
      (a == n ? first_[b] : pen[a][b]) = static_cast<std::uint16_t>(c);
    }
  const std::size_t full = (std::size_t{1} << n) - 1;
  for (std::size_t m = 1; m <= full; ++m)
    for (std::size_t b = 0; b < n; ++b) dp_[m][b] = 0xFFFF;
  for (std::size_t b = 0; b < n; ++b) dp_[std::size_t{1} << b][b] = first_[b];
  for (std::size_t m = 1; m <= full; ++m) {
    for (std::size_t a = 0; a < n; ++a) {
      if (!(m >> a & 1) || dp_[m][a] == 0xFFFF) continue;
      for (std::size_t b = 0; b < n; ++b) {
        if (m >> b & 1) continue;
        const std::size_t m2 = m | std::size_t{1} << b;
        const auto c = static_cast<std::uint16_t>(dp_[m][a] + pen[a][b]);
        if (c < dp_[m2][b]) {
          dp_[m2][b] = c;
          from_[m2][b] = static_cast<std::uint8_t>(a);
        }
      }
    }
  }
  std::size_t last = 0;
  for (std::size_t b = 1; b < n; ++b)
    if (dp_[full][b] < dp_[full][last]) last = b;
  for (std::size_t m = full, i = n; i-- > 0;) {
    bestOrder[i] = static_cast<std::uint8_t>(last);
    const std::size_t prev = from_[m][last];
    m &= ~(std::size_t{1} << last);
    last = prev;
  }
  if (costOf(bestOrder.data()) >= costOf(rowOrder.data())) return;
  std::array<Run, kMaxOrdered> sorted;
  for (std::size_t i = 0; i < n; ++i) sorted[i] = runs_[bestOrder[i]];
  std::copy(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n), runs_.begin());
}

void Renderer::DrawRun(const Run& r, std::string& out) {
  const std::size_t at = static_cast<std::size_t>(r.row * cols_ + r.col);
  const std::uint32_t v = looks_[at];
  const int run = r.count;
  const Look look = Unpack(v);
  MoveTo(r.row, r.col, out);
  SetPen(look, out);
  const std::string& g = GlyphUtf8(look.glyph);
  out += g;
  if (run > 1) {
    const std::size_t repeatCost = 3 + Digits(run - 1);
    // REP only after an ASCII character: tmux, for one, does not repeat a
    // character sent as several UTF-8 bytes.
    if (options_.features.repeat && g.size() == 1 && repeatCost < static_cast<std::size_t>(run - 1)) {
      out += "\x1b[";
      AppendNumber(out, run - 1);
      out += 'b';
    } else {
      for (int i = 1; i < run; ++i) out += g;
    }
  }
  curCol_ += run;
  if (curCol_ >= termCols_) curRow_ = curCol_ = -1;  // pending wrap: position uncertain
  std::fill(sent_.begin() + static_cast<std::ptrdiff_t>(at), sent_.begin() + static_cast<std::ptrdiff_t>(at) + run, v);
  if (static_cast<std::size_t>(r.row) < sentHashValid_.size()) sentHashValid_[static_cast<std::size_t>(r.row)] = false;
}

}  // namespace hosts::term
