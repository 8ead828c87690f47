// SPDX-License-Identifier: MIT
// The frame driver: decides what each frame draws (the notice, a full
// repaint, a scroll, the changed runs, the cursor, the indicator of a partial
// view) and keeps what the terminal shows.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Frame.h"
#include "Looks.h"
#include "PackedLook.h"
#include "Seq.h"

namespace hosts::term {

// The room DrawRun needs: for the head of a run (a Seq: move, pen change,
// character set, first glyph) and a REP after it (a Seq too), and per further
// cell a change of character set and a glyph, and in a run of several pens a
// pen change (a Seq). A Seq built in place has its whole capacity.
constexpr std::size_t kRunHeadBytes = 2 * Seq::kCapacity;
constexpr std::size_t kCellBytes = 3 + sizeof(Glyph::bytes);

namespace {

// The first and the last cell where rows `a` and `b` of `n` cells differ
// (they do somewhere), four cells at a time.
std::size_t FirstDifference(const std::uint16_t* a, const std::uint16_t* b, std::size_t n) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 4 <= n; i += 4) {
      std::uint64_t x, y;
      std::memcpy(&x, a + i, sizeof x);
      std::memcpy(&y, b + i, sizeof y);
      if (x != y) return i + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 16;
    }
  }
  while (a[i] == b[i]) ++i;
  return i;
}

std::size_t LastDifference(const std::uint16_t* a, const std::uint16_t* b, std::size_t n) {
  std::size_t i = n;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i >= 4; i -= 4) {
      std::uint64_t x, y;
      std::memcpy(&x, a + i - 4, sizeof x);
      std::memcpy(&y, b + i - 4, sizeof y);
      if (x != y) return i - 1 - static_cast<std::size_t>(std::countl_zero(x ^ y)) / 16;
    }
  }
  while (a[i - 1] == b[i - 1]) --i;
  return i - 1;
}

}  // namespace

void Renderer::Frame::SetTerminalSize(int rows, int cols) {
  if (rows == termRows_ && cols == termCols_) return;
  termRows_ = rows;
  termCols_ = cols;
  rows_ = 0;  // geometry unknown: the next frame starts afresh
}

void Renderer::Frame::Invalidate() {
  rows_ = 0;
  looksValid_ = false;
  notice_ = false;
  pen_ = Pen{};
  curRow_ = curCol_ = -1;
  cursorShape_ = -1;
  cursorVisible_ = -1;
}

// What every frame relies on, whatever an earlier program (or a job writing
// meanwhile) left: the whole screen as scroll region, no origin mode, no left
// and right margins, autowrap on, insert mode off, ASCII in G0 and G0 in use.
// The first frame after the set-up is a full repaint, so it starts with this too.
constexpr char kModeReset[] = "\x1b[r\x1b[?6l\x1b[?69l\x1b[?7h\x1b[4l\x1b(B\x0f";

void Renderer::Frame::FullReset(std::string& out) {
  barRow_ = -1;
  barText_.clear();
  out += kModeReset;
  decGraphics_ = false;
  out += "\x1b[0m\x1b[2J";
  pen_ = kResetPen;
  curRow_ = curCol_ = -1;
  // Tab stops every 8 columns, as most terminals start, but set here so that
  // HT goes where it is expected whatever was done to them before (TBC, HTS).
  tabsSet_ = options_.features.tabs && termCols_ > 0;
  if (tabsSet_) {
    out += "\x1b[3g\x1b[H";
    for (int c = 8; c < termCols_; c += 8) out += "\x1b[8C\x1bH";
  }
}

void Renderer::Frame::RenderNotice(int rows, int cols, std::string& out) {
  std::string paragraphs[2];
  if (rows == 0) {
    paragraphs[0] = "The PC shows no text screen (video mode " + std::to_string(cols) + ").";
  } else {
    paragraphs[0] = "This screen needs a terminal of " + std::to_string(cols) + "x" + std::to_string(rows) +
                    "; this one is " + std::to_string(termCols_) + "x" + std::to_string(termRows_) + ".";
    if (termRows_ > 1) {
      paragraphs[1] =
          "One of " + std::to_string(kMinPartialCols) + "x" + std::to_string(kMinPartialRows) + " shows part of it.";
    }
  }
  // Wrapped at spaces, so that no word is cut at the terminal's edge (one
  // longer than a row is left to the terminal's own wrap).
  std::string text;
  for (const std::string& p : paragraphs) {
    if (p.empty()) continue;
    if (!text.empty()) text += "\r\n";
    int used = 0;
    for (std::size_t i = 0; i < p.size();) {
      const std::size_t end = std::min(p.find(' ', i), p.size());
      const int word = static_cast<int>(end - i);
      if (used > 0 && used + 1 + word > termCols_) {
        text += "\r\n";
        used = 0;
      } else if (used > 0) {
        text += ' ';
        ++used;
      }
      text.append(p, i, end - i);
      used = termCols_ > 0 && used + word > termCols_ ? (used + word) % termCols_ : used + word;
      i = end + 1;
    }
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

// The indicator of a partial view: one row in reverse video, in the
// terminal's own colours, drawn again only when it changes.
void Renderer::Frame::RenderIndicator(int row, const std::string& text, std::string& out) {
  if (row == barRow_ && text == barText_) return;
  out += "\x1b[";
  AppendNumber(out, row + 1);
  out += ';';
  AppendNumber(out, left_ + 1);
  out += "H\x1b[0;7m";
  for (const char ch : text) {
    const Glyph& glyph = options_.glyphs[static_cast<std::uint8_t>(ch)];
    if (glyph.decGraphics != decGraphics_) {
      out += glyph.decGraphics ? "\x1b(0" : "\x1b(B";
      decGraphics_ = glyph.decGraphics;
    }
    out += glyph.view();
  }
  out += "\x1b[m";
  pen_ = kResetPen;
  curRow_ = curCol_ = -1;  // at the end of the row, maybe with a wrap pending
  barRow_ = row;
  barText_ = text;
}

MoveContext Renderer::Frame::Moves() const {
  return MoveContext{sent_.data(),     top_,        left_, cols_, termCols_, tabsSet_, pen_, options_.depth,
                     &options_.glyphs, decGraphics_};
}

void Renderer::Frame::MoveTo(int row, int col, std::string& out) {
  const int tr = top_ + row, tc = left_ + col;
  if (curRow_ == tr && curCol_ == tc) return;
  Seq best;
  PlanMove(Moves(), curRow_, curCol_, tr, tc, best);
  out.append(best.data, best.size);
  curRow_ = tr;
  curCol_ = tc;
}

void Renderer::Frame::ApplyScroll(const Scroll& scroll, std::string& out) {
  const int k = scroll.k;
  scrolls_.Shift(scroll);
  // Erased lines take the current background: make it the terminal's own.
  if (!pen_.known || pen_.flags != 0 || pen_.bg != kDefaultColor || pen_.fg != kDefaultColor) {
    out += "\x1b[m";
    pen_ = kResetPen;
  }
  out += "\x1b[";
  AppendNumber(out, top_ + scroll.top + 1);
  out += ';';
  AppendNumber(out, top_ + scroll.bottom + 1);
  out += "r\x1b[";
  if (std::abs(k) != 1) AppendNumber(out, std::abs(k));
  out += k > 0 ? 'S' : 'T';
  out += "\x1b[r";  // whole screen again; homes the cursor
  curRow_ = curCol_ = 0;
  ShiftRows(sent_, cols_, scroll);
}

void Renderer::Frame::DrawnCursor(const pc::Display& d, bool cursorOn) {
  if (!d.cursor.visible || !cursorOn || d.cursor.row >= rows_ || d.cursor.col >= cols_) return;
  // The lit lines in the cell's foreground colour, as the adapter draws
  // them; nothing where that colour is the background's.
  const std::size_t i = static_cast<std::size_t>(d.cursor.row * cols_ + d.cursor.col);
  Look look = CellLook('A', static_cast<std::uint8_t>(d.cells[i] >> 8), d.mono, d.blink, true, options_.depth);
  if (look.glyph != 'A') return;
  look.glyph = CursorGlyphFor(d.cursor, d.cellHeight);
  look.flags |= Look::kCursorGlyph;
  looks_[i] = Pack(look);
}

void Renderer::Frame::RenderCursor(const pc::Display& d, bool cursorOn, std::string& out) {
  if (options_.drawCursor) {
    // The terminal's own cursor stays hidden, on the cursor's cell, where
    // input methods and screen readers look for it.
    if (d.cursor.visible && d.cursor.row < rows_ && d.cursor.col < cols_) MoveTo(d.cursor.row, d.cursor.col, out);
    if (cursorVisible_ != 0) {
      out += "\x1b[?25l";
      cursorVisible_ = 0;
    }
    return;
  }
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

FrameUse Renderer::Frame::Render(const pc::Display& d, const ViewRect& view, bool blinkOn, bool cursorOn,
                                 std::string& out) {
  if (!d.text || d.rows == 0 || d.cols == 0 || d.cells.size() < static_cast<std::size_t>(d.rows * d.cols)) {
    RenderNotice(0, d.mode, out);
    return {};
  }
  // The part shown lies inside the screen and, with the indicator when it is
  // a part, inside the terminal; otherwise the terminal gets the notice.
  const bool whole = view.top == 0 && view.left == 0 && view.rows == d.rows && view.cols == d.cols;
  const int blockRows = whole ? view.rows : view.rows + 1;
  if (view.empty() || view.top < 0 || view.left < 0 || view.top + view.rows > d.rows ||
      view.left + view.cols > d.cols || termRows_ < blockRows || termCols_ < view.cols) {
    RenderNotice(d.rows, d.cols, out);
    return {};
  }
  const int blockTop = (termRows_ - blockRows) / 2, left = (termCols_ - view.cols) / 2;
  if (whole) return RenderAt(d, blockTop, left, -1, {}, blinkOn, cursorOn, out);

  // The part as a screen of its own: its cells, and the cursor where it is
  // in view.
  part_.adapter = d.adapter;
  part_.mode = d.mode;
  part_.text = d.text;
  part_.mono = d.mono;
  part_.rows = static_cast<std::uint8_t>(view.rows);
  part_.cols = static_cast<std::uint8_t>(view.cols);
  part_.cellHeight = d.cellHeight;
  part_.scanLines = d.scanLines;
  part_.blink = d.blink;
  part_.cells.resize(static_cast<std::size_t>(view.rows * view.cols));
  for (int r = 0; r < view.rows; ++r) {
    const auto from = d.cells.begin() + (view.top + r) * d.cols + view.left;
    std::copy(from, from + view.cols, part_.cells.begin() + r * view.cols);
  }
  part_.cursor = d.cursor;
  const int row = d.cursor.row - view.top, col = d.cursor.col - view.left;
  part_.cursor.visible = d.cursor.visible && row >= 0 && row < view.rows && col >= 0 && col < view.cols;
  part_.cursor.row = static_cast<std::uint8_t>(std::max(row, 0));
  part_.cursor.col = static_cast<std::uint8_t>(std::max(col, 0));
  const bool onTop = IndicatorOnTop(d.rows, view);
  const int top = blockTop + (onTop ? 1 : 0);
  const std::string bar = IndicatorRow(d.rows, d.cols, view, indicatorHint_);
  return RenderAt(part_, top, left, onTop ? top - 1 : top + view.rows, bar, blinkOn, cursorOn, out);
}

FrameUse Renderer::Frame::RenderAt(const pc::Display& d, int top, int left, int barRow, const std::string& bar,
                                   bool blinkOn, bool cursorOn, std::string& out) {
  const bool fresh = notice_ || d.rows != rows_ || d.cols != cols_ || top != top_ || left != left_;
  if (fresh) StartAfresh(d.rows, d.cols, top, left, out);
  if (!bar.empty()) RenderIndicator(barRow, bar, out);
  UpdateTables(d, blinkOn);
  if (fresh) looksValid_ = false;
  UpdateLooks(d, cursorOn);
  Scroll scroll;
  if (!AnyDirty()) {  // the terminal shows this frame already: at most the cursor
    RenderCursor(d, cursorOn, out);
  } else if (options_.features.scroll && !fresh && scrolls_.Find(looks_, sent_, rows_, cols_, dirty_.data(), scroll)) {
    DrawShorterWay(scroll, d, cursorOn, out);
  } else {
    DrawCells(dirty_.data(), out);
    RenderCursor(d, cursorOn, out);
  }
  return FrameUse{.blinkingCells = blinkingCells_ > 0 && d.blink, .cursorShown = d.cursor.visible};
}

// A screen of a new size or place: nothing of it on the terminal is known.
void Renderer::Frame::StartAfresh(int rows, int cols, int top, int left, std::string& out) {
  notice_ = false;
  rows_ = rows;
  cols_ = cols;
  top_ = top;
  left_ = left;
  sent_.assign(static_cast<std::size_t>(rows * cols), kUnknownLook);
  scrolls_.Reset(rows);
  FullReset(out);
}

// The look of every attribute, once per kind of display and blink phase:
// for a drawn character (code 'A' stands for any) and for a blank.
void Renderer::Frame::UpdateTables(const pc::Display& d, bool blinkOn) {
  const int key = (d.mono ? 1 : 0) | (d.blink ? 2 : 0) | (blinkOn ? 4 : 0);
  if (key == tableKey_) return;
  for (int a = 0; a < 256; ++a) {
    const auto attr = static_cast<std::uint8_t>(a);
    const Look drawn = CellLook('A', attr, d.mono, d.blink, blinkOn, options_.depth);
    drawnLook_[a] = drawn.glyph == 'A' ? Pack(drawn) & ~0xFFu : Pack(drawn) | kHidesCharacter;
    blankLook_[a] = Pack(CellLook(' ', attr, d.mono, d.blink, blinkOn, options_.depth));
  }
  tableKey_ = key;
  looksValid_ = false;
}

bool Renderer::Frame::AnyDirty() const {
  return std::any_of(dirty_.begin(), dirty_.end(), [](const RowSpan& span) { return !span.empty(); });
}

// The first pass: looks_ made again only where the cells changed (all of
// them when the kind of display or the blink phase did, or after a fresh
// start), and the rows that changed marked.
void Renderer::Frame::UpdateLooks(const pc::Display& d, bool cursorOn) {
  const std::size_t n = static_cast<std::size_t>(rows_ * cols_);
  const auto cols = static_cast<std::size_t>(cols_);
  const auto lookOf = [this](std::uint16_t cell) {
    const auto code = static_cast<std::uint8_t>(cell);
    const std::uint32_t drawn = drawnLook_[cell >> 8];
    return (IsBlankCode(code) || (drawn & kHidesCharacter)) ? blankLook_[cell >> 8] : drawn | code;
  };
  dirty_.assign(static_cast<std::size_t>(rows_), RowSpan{});
  if (!looksValid_ || cells_.size() != n || looks_.size() != n) {
    looks_.resize(n);
    cells_.assign(d.cells.begin(), d.cells.begin() + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < n; ++i) looks_[i] = lookOf(cells_[i]);
    dirty_.assign(static_cast<std::size_t>(rows_), RowSpan{0, cols_});
    blinkingCells_ = 0;
    for (const std::uint16_t cell : cells_) blinkingCells_ += cell >> 15;
    looksValid_ = true;
  } else {
    for (std::size_t r = 0; r < dirty_.size(); ++r) {
      const std::uint16_t* now = d.cells.data() + r * cols;
      std::uint16_t* was = cells_.data() + r * cols;
      if (std::memcmp(now, was, cols * sizeof *now) == 0) continue;  // most rows
      const std::size_t lo = FirstDifference(now, was, cols), hi = LastDifference(now, was, cols) + 1;
      dirty_[r] = RowSpan{static_cast<int>(lo), static_cast<int>(hi)};
      int blinking = 0;  // a local: the stores below cannot alias it
      for (std::size_t c = lo; c < hi; ++c) {
        if (now[c] == was[c]) continue;
        blinking += (now[c] >> 15) - (was[c] >> 15);
        was[c] = now[c];
        looks_[r * cols + c] = lookOf(now[c]);
      }
      blinkingCells_ += blinking;
    }
  }
  // The drawn cursor: its old cell back to the plain look, its new one marked.
  if (cursorCell_ >= 0 && static_cast<std::size_t>(cursorCell_) < n) {
    const auto i = static_cast<std::size_t>(cursorCell_);
    looks_[i] = lookOf(cells_[i]);
    dirty_[i / cols].Add(static_cast<int>(i % cols));
  }
  cursorCell_ = -1;
  if (options_.drawCursor && d.cursor.visible && cursorOn && d.cursor.row < rows_ && d.cursor.col < cols_) {
    const std::size_t i = static_cast<std::size_t>(d.cursor.row * cols_ + d.cursor.col);
    const std::uint32_t before = looks_[i];
    DrawnCursor(d, cursorOn);
    if (looks_[i] != before) {
      cursorCell_ = static_cast<int>(i);
      dirty_[i / cols].Add(static_cast<int>(i % cols));
    }
  }
}

// `rows`: where the frame may differ from what the terminal shows, a span a
// row (nullptr: anywhere).
void Renderer::Frame::DrawCells(const RowSpan* rows, std::string& out) {
  FindRuns(looks_, sent_, rows_, cols_, rows, runs_);
  DrawRuns(out);
}

// Draws runs_, found for what the terminal shows now.
void Renderer::Frame::DrawRuns(std::string& out) {
  if (runs_.empty()) return;
  orderer_.Order(runs_, looks_, Moves(), curRow_, curCol_);
  // Text runs and single cells that follow each other on a row (a frame
  // that changed nearly everywhere) go as one text run: the same bytes, as
  // the cursor is already in place for each, without a run's set-up each.
  std::size_t n = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    const Run& run = runs_[i];
    if (n > 0) {
      Run& last = runs_[n - 1];
      if ((run.text || run.count == 1) && (last.text || last.count == 1) && last.row == run.row &&
          last.col + last.count == run.col) {
        last.pens |= (looks_[static_cast<std::size_t>(last.row * cols_ + last.col)] & ~0xFFu) !=
                     (looks_[static_cast<std::size_t>(run.row * cols_ + run.col)] & ~0xFFu);
        last.count += run.count;
        last.text = true;
        continue;
      }
    }
    runs_[n++] = run;
  }
  runs_.resize(n);
  // The most the runs can take (DrawRun): a head each, and for each further
  // cell a pen change, a change of character set and a glyph.
  std::size_t most = 0;
  for (const Run& run : runs_)
    most += kRunHeadBytes + static_cast<std::size_t>(run.count) * (kCellBytes + (run.pens ? Seq::kCapacity : 0));
  if (runBytes_.size() < most) runBytes_.resize(most);
  char* const begin = runBytes_.data();
  char* p = begin;
  for (const Run& run : runs_) p = DrawRun(run, p);
  out.append(begin, static_cast<std::size_t>(p - begin));
}

// The glyphs of cells at + 1 .. at + run - 1 of a text run after its first
// at `p`, and with kPens the pen where it changes.
template <bool kPens>
char* Renderer::Frame::TextGlyphs(std::size_t at, int run, char* p) {
  for (int i = 1; i < run; ++i) {
    const Look next = Unpack(looks_[at + static_cast<std::size_t>(i)]);
    if (kPens && !PenDrawsLook(pen_, next, options_.depth)) {
      Seq pen(p);
      AddPenChange(pen_, next, options_.depth, pen);
      p += pen.size;
    }
    const Glyph& ng = next.flags & Look::kCursorGlyph ? LookGlyph(next, options_.glyphs) : options_.glyphs[next.glyph];
    if (ng.decGraphics != decGraphics_) {
      std::memcpy(p, ng.decGraphics ? "\x1b(0" : "\x1b(B", 3);
      p += 3;
      decGraphics_ = ng.decGraphics;
    }
    std::memcpy(p, ng.bytes, sizeof ng.bytes);
    p += ng.size;
  }
  return p;
}

// Writes the run at `p`, which has room for kRunHeadBytes + run.count *
// (kCellBytes, and Seq::kCapacity more with pens), and returns the end of what it wrote. A text run may change
// the pen from cell to cell.
char* Renderer::Frame::DrawRun(const Run& r, char* p) {
  const std::size_t at = static_cast<std::size_t>(r.row * cols_ + r.col);
  const std::uint32_t v = looks_[at];
  const int run = r.count;
  const Look look = Unpack(v);
  // The move, the pen change, the character set and the first glyph: at most
  // 10 + 45 + 3 + 4 bytes, within a Seq, made where they go.
  Seq head(p);
  const int tr = top_ + r.row, tc = left_ + r.col;
  if (curRow_ != tr || curCol_ != tc) {
    PlanMove(Moves(), curRow_, curCol_, tr, tc, head);
    curRow_ = tr;
    curCol_ = tc;
  }
  if (!PenDrawsLook(pen_, look, options_.depth)) AddPenChange(pen_, look, options_.depth, head);
  const Glyph& glyph = look.flags & Look::kCursorGlyph ? LookGlyph(look, options_.glyphs) : options_.glyphs[look.glyph];
  if (glyph.decGraphics != decGraphics_) {
    head.Add(glyph.decGraphics ? "\x1b(0" : "\x1b(B");
    decGraphics_ = glyph.decGraphics;
  }
  const std::string_view g = glyph.view();
  for (const char b : g) head.Add(b);
  p += head.size;
  if (r.text) {  // the other glyphs, each as it is sent
    p = r.pens ? TextGlyphs<true>(at, run, p) : TextGlyphs<false>(at, run, p);
  } else if (run > 1) {
    const std::size_t repeatCost = 3 + Digits(run - 1);
    // REP only after an ASCII character: tmux, for one, does not repeat a
    // character sent as several UTF-8 bytes, nor one of another set.
    const bool ascii = g.size() == 1 && static_cast<unsigned char>(g[0]) < 0x80 && !glyph.decGraphics;
    if (options_.features.repeat && ascii && repeatCost < static_cast<std::size_t>(run - 1)) {
      // libvterm 0.1.4 (the terminal of vim and neovim) puts the next
      // character on the next row after a REP that ends in the terminal's
      // last column but one: end the REP a cell early there.
      const bool short1 = curCol_ + run == termCols_ - 1;
      Seq rep(p);
      rep.Add("\x1b[");
      rep.Num(run - 1 - (short1 ? 1 : 0));
      rep.Add('b');
      if (short1) rep.Add(g[0]);
      p += rep.size;
    } else {
      for (int i = 1; i < run; ++i) {
        std::memcpy(p, glyph.bytes, sizeof glyph.bytes);
        p += glyph.size;
      }
    }
  }
  curCol_ += run;
  if (curCol_ >= termCols_) curRow_ = curCol_ = -1;  // pending wrap: position uncertain
  if (r.text) {
    std::copy_n(looks_.begin() + static_cast<std::ptrdiff_t>(at), run, sent_.begin() + static_cast<std::ptrdiff_t>(at));
  } else {
    std::fill(sent_.begin() + static_cast<std::ptrdiff_t>(at), sent_.begin() + static_cast<std::ptrdiff_t>(at) + run,
              v);
  }
  scrolls_.ForgetRow(r.row);
  return p;
}

Renderer::Renderer(RenderOptions options) : frame_(std::make_unique<Frame>(options)) {}
Renderer::~Renderer() = default;
Renderer::Renderer(Renderer&&) noexcept = default;
Renderer& Renderer::operator=(Renderer&&) noexcept = default;

const RenderOptions& Renderer::options() const { return frame_->options_; }
void Renderer::SetTerminalSize(int rows, int cols) { frame_->SetTerminalSize(rows, cols); }
void Renderer::SetIndicatorHint(std::string hint) { frame_->indicatorHint_ = std::move(hint); }

int Renderer::terminalRows() const { return frame_->termRows_; }
int Renderer::terminalCols() const { return frame_->termCols_; }
void Renderer::Invalidate() { frame_->Invalidate(); }
FrameUse Renderer::Render(const pc::Display& display, bool blinkOn, bool cursorOn, std::string& out) {
  return frame_->Render(display, ViewRect{0, 0, display.rows, display.cols}, blinkOn, cursorOn, out);
}
FrameUse Renderer::Render(const pc::Display& display, const ViewRect& view, bool blinkOn, bool cursorOn,
                          std::string& out) {
  return frame_->Render(display, view, blinkOn, cursorOn, out);
}
bool Renderer::showingNotice() const { return frame_->notice_; }

}  // namespace hosts::term
