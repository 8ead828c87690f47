// SPDX-License-Identifier: MIT
#include "TerminalVtFrames.h"

#include "hosts/terminal/Renderer.h"
#include "hosts/terminal/Viewport.h"

namespace hosts {

namespace {

term::ColorDepth DepthOf(VtColors colors) {
  switch (colors) {
    case VtColors::None: return term::ColorDepth::None;
    case VtColors::Indexed256: return term::ColorDepth::Indexed256;
    case VtColors::TrueColor: return term::ColorDepth::TrueColor;
    // Leaves the switch for the return below, which also gives a value outside the enumerators a
    // depth.
    case VtColors::Ansi16: break;
  }
  return term::ColorDepth::Ansi16;
}

// Keeps the last display and the view it was shown through, so that the next frame can be compared
// with it and CellAt can map a terminal position back.
class TerminalVtFrames final : public VtFrames {
 public:
  explicit TerminalVtFrames(VtColors colors) : renderer_(term::RenderOptions{.depth = DepthOf(colors)}) {}

  void Render(const pc::Display& display, const std::optional<pc::CellRun>& written, int rows, int cols, bool blinkOn,
              bool cursorOn, std::uint64_t now, std::string& out) override {
    // The renderer holds the only copy of the size, which CellAt reads back later, so it must be
    // current before drawing.
    if (rows != renderer_.terminalRows() || cols != renderer_.terminalCols()) renderer_.SetTerminalSize(rows, cols);
    // Needs last_ to be still the previous frame, so it is replaced only after drawing. The first
    // frame has nothing to compare with and passes an empty ViewRect.
    const term::Changes changes{shown_ ? term::ChangedBox(last_, display) : term::ViewRect{}, written};
    view_ = viewport_.Follow(display, changes, rows, cols, now);
    renderer_.Render(display, view_, blinkOn, cursorOn, out);
    last_ = display;
    shown_ = true;
  }

  // last_, view_ and shown_ stay, so CellAt goes on answering.
  void Invalidate() override { renderer_.Invalidate(); }

  // Answers for the frame last rendered, which may lag behind the PC; before the first there is
  // none, hence nullopt.
  std::optional<std::pair<int, int>> CellAt(int row, int col) const override {
    if (!shown_) return std::nullopt;
    return term::CellShownAt(last_.rows, last_.cols, view_, renderer_.terminalRows(), renderer_.terminalCols(), row,
                             col);
  }

 private:
  term::Renderer renderer_;
  term::Viewport viewport_;
  term::ViewRect view_{};
  pc::Display last_{};
  bool shown_ = false;
};

}  // namespace

std::unique_ptr<VtFrames> MakeTerminalVtFrames(VtColors colors) { return std::make_unique<TerminalVtFrames>(colors); }

}  // namespace hosts
