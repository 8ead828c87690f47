// SPDX-License-Identifier: MIT
// A terminal emulator (libvterm) to feed the host's output to, so tests see
// the screen a person would see: glyphs, colours, attributes and the cursor.
#pragma once

extern "C" {
#include <vterm.h>
}

#include <cstdint>
#include <string>
#include <string_view>

#include "adapter/Utf8.h"

namespace hosts::testing {

struct TermCell {
  char32_t ch = ' ';
  // Colours as the terminal holds them: kind 'd' default, 'i' indexed (value
  // 0-255), 'r' RGB (value 0xRRGGBB).
  char fgKind = 'd', bgKind = 'd';
  std::uint32_t fg = 0, bg = 0;
  bool bold = false, underline = false, reverse = false, blink = false;
};

class VirtualTerminal {
 public:
  // `altScreen` false: a terminal that ignores the alternate screen (GNU
  // screen by default) and shows everything on its one screen.
  VirtualTerminal(int rows, int cols, bool altScreen = true) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &VirtualTerminal::OnProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, altScreen ? 1 : 0);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, &VirtualTerminal::OnOutput, this);
  }
  ~VirtualTerminal() { vterm_free(vt_); }
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void Feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void Resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
  }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  TermCell Cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    TermCell t;
    t.ch = c.chars[0] ? static_cast<char32_t>(c.chars[0]) : U' ';
    Colour(c.fg, true, t.fgKind, t.fg);
    Colour(c.bg, false, t.bgKind, t.bg);
    t.bold = c.attrs.bold;
    t.underline = c.attrs.underline != 0;
    t.reverse = c.attrs.reverse;
    t.blink = c.attrs.blink;
    return t;
  }
  // The text of a row, blanks included, as UTF-8.
  std::string Row(int row) const {
    std::string s;
    for (int c = 0; c < cols_; ++c) adapter::AppendUtf8(s, Cell(row, c).ch);
    return s;
  }
  int cursorRow() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p.row;
  }
  int cursorCol() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p.col;
  }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }  // 1 block, 2 underline, 3 bar
  bool cursorBlink() const { return cursorBlink_; }
  bool altScreen() const { return altScreen_; }
  // The mouse reporting the terminal does now: VTERM_PROP_MOUSE_NONE (0),
  // _CLICK, _DRAG or _MOVE.
  int mouse() const { return mouse_; }
  // What the terminal sent back (answers to questions) since last asked.
  std::string TakeAnswers() {
    std::string a;
    a.swap(answers_);
    return a;
  }
  const std::string& title() const { return title_; }  // the window title an OSC 0 or 2 set
  // Whether the terminal would bracket a paste now (mode 2004), as a person
  // pasting would find out: what it sends for the start of a paste.
  bool bracketedPaste() {
    const std::string before = TakeAnswers();
    vterm_keyboard_start_paste(vt_);
    const std::string sent = TakeAnswers();
    vterm_keyboard_end_paste(vt_);
    answers_ = before;
    return sent == "\x1b[200~";
  }

 private:
  static void Colour(const VTermColor& c, bool fg, char& kind, std::uint32_t& value) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) {
      kind = 'd';
      value = 0;
    } else if (VTERM_COLOR_IS_INDEXED(&c)) {
      kind = 'i';
      value = c.indexed.idx;
    } else {
      kind = 'r';
      value = static_cast<std::uint32_t>(c.rgb.red) << 16 | static_cast<std::uint32_t>(c.rgb.green) << 8 | c.rgb.blue;
    }
  }
  static void OnOutput(const char* s, std::size_t len, void* user) {
    static_cast<VirtualTerminal*>(user)->answers_.append(s, len);
  }
  static int OnProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<VirtualTerminal*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = val->boolean; break;
      case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = val->number; break;
      case VTERM_PROP_CURSORBLINK: self->cursorBlink_ = val->boolean; break;
      case VTERM_PROP_ALTSCREEN: self->altScreen_ = val->boolean; break;
      case VTERM_PROP_MOUSE: self->mouse_ = val->number; break;
      case VTERM_PROP_TITLE: self->title_ = val->string ? val->string : ""; break;
      default: break;
    }
    return 1;
  }

  int rows_, cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  int cursorShape_ = 1;
  bool cursorBlink_ = true;
  bool altScreen_ = false;
  int mouse_ = VTERM_PROP_MOUSE_NONE;
  std::string title_;
  std::string answers_;
};

}  // namespace hosts::testing
