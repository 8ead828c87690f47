// SPDX-License-Identifier: MIT
// The scroll trial: moving rows (DECSTBM with SU/SD) pays only sometimes, as
// the rows it frees and the moved rows that did not match must be drawn
// again. A frame with a scroll worth trying is drawn both ways from the same
// state of the terminal, and the shorter is sent.
#include "Frame.h"

namespace hosts::term {

void Renderer::Frame::DrawShorterWay(const Scroll& scroll, const pc::Display& d, bool cursorOn, std::string& out) {
  ScrollTrial& t = trial_;
  // What drawing without the scroll sends at least (its runs kept for
  // drawing so).
  FindRuns(looks_, sent_, rows_, cols_, dirty_.data(), t.drawnRuns);
  const std::size_t drawnAtLeast = LeastBytes(t.drawnRuns);
  Save(t.before);
  t.moved.clear();
  ApplyScroll(scroll, t.moved);
  // The scroll moved rows that did not change: all of its region may differ
  // now, besides what changed.
  t.movedSpans = dirty_;
  for (int row = scroll.top; row <= scroll.bottom; ++row)
    t.movedSpans[static_cast<std::size_t>(row)] = RowSpan{0, cols_};
  DrawCells(t.movedSpans.data(), t.moved);
  RenderCursor(d, cursorOn, t.moved);
  if (t.moved.size() < drawnAtLeast) {  // the scroll wins without drawing the other way
    out += t.moved;
    return;
  }
  Save(t.after);
  Load(t.before);
  t.drawn.clear();
  runs_.swap(t.drawnRuns);  // what the terminal shows is as when they were found
  DrawRuns(t.drawn);
  RenderCursor(d, cursorOn, t.drawn);
  if (t.moved.size() < t.drawn.size()) {
    Load(t.after);
    out += t.moved;
  } else {
    out += t.drawn;
  }
}

void Renderer::Frame::Save(Saved& s) const {
  s.sent.assign(sent_.begin(), sent_.end());
  s.pen = pen_;
  s.curRow = curRow_;
  s.curCol = curCol_;
  s.cursorShape = cursorShape_;
  s.cursorVisible = cursorVisible_;
  s.decGraphics = decGraphics_;
}

void Renderer::Frame::Load(const Saved& s) {
  sent_ = s.sent;
  scrolls_.ForgetAll();
  pen_ = s.pen;
  curRow_ = s.curRow;
  curCol_ = s.curCol;
  cursorShape_ = s.cursorShape;
  cursorVisible_ = s.cursorVisible;
  decGraphics_ = s.decGraphics;
}

}  // namespace hosts::term
