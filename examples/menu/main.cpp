// SPDX-License-Identifier: MIT
// A menu driven by the arrow keys: Up and Down move the bar (round the
// ends), Enter chooses, F1 shows help, Esc leaves. With a mouse, a click on
// an item chooses it, and a click closes what is over the menu.
//
//   VUPC_HOST=headless VUPC_KEYS="down enter space esc" VUPC_SNAPSHOTS=out ./example_menu
//   VUPC_HOST=headless VUPC_KEYS="click@10,35 click@1,1 click@12,35" VUPC_SNAPSHOTS=out ./example_menu
#include <VUSCREEN>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

using namespace vuscreen;

namespace {

constexpr std::array<std::string_view, 5> kItems = {"New game", "Load game", "Options", "High scores", "Quit"};
constexpr BYTE kTop = 8, kLeft = 31, kWidth = 18;
constexpr BYTE kNormal = Black + LightGrayBG, kBar = White + BlueBG;
// Enter and Esc are characters; the extended keys (UpKey, F1Key) come back
// as their scan codes, with Fk set.
constexpr CHAR kEnter = 0x0D, kEsc = 0x1B;

// A key, or a click of the left button (key 0, with the cell clicked).
struct Input {
  CHAR key = 0;
  BOOLEAN extended = false;
  BYTE row = 0, col = 0;
  bool Click() const { return row != 0; }
};

// Waits for a key or a click, looking for either every 10 ms.
Input NextInput() {
  for (;;) {
    if (VuKeyPressed()) {
      Input in;
      in.key = VuReadKey(Fk);
      in.extended = Fk;
      return in;
    }
    Input in;
    if (MousePresses(LeftButton, in.row, in.col) > 0) return in;
    VuDelay(10);
  }
}

// The mouse's cursor is drawn over the screen: it goes while the screen
// changes under it, or the driver would put back the cell it saved.
void DrawItem(std::size_t i, bool selected) {
  std::string text = " " + std::string(kItems[i]);
  text.resize(kWidth, ' ');
  MouseHide();
  VuWrite(static_cast<BYTE>(kTop + i), kLeft, selected ? kBar : kNormal, text);
  MouseShow();
}

// Something over the menu until a key or a click: a box whose screen is
// saved first.
void Popup(BYTE row, BYTE rows, BYTE attr, std::initializer_list<std::string_view> lines) {
  constexpr BYTE col = 21, cols = 38;
  std::array<std::byte, (12 + 3) * (cols + 4) * 2> under{};
  MouseHide();
  VuStoreToMem(row - 1, col - 1, rows + 3, cols + 4, under);
  Box(row, col, rows, cols, attr, SingleBorder, ' ');
  AddShadow(row, col, rows, cols);
  BYTE r = row;
  for (std::string_view line : lines) VuWrite(r++, col + 1, attr, line);
  MouseShow();
  (void)NextInput();
  MouseHide();
  VuStoreToScr(row - 1, col - 1, rows + 3, cols + 4, under);
  MouseShow();
}

}  // namespace

int main() {
  SetCursor(CursorOff);
  VuFill(1, 1, CRTRows, CRTCols, LightGray + BlackBG, '\xB1');
  VuFill(1, 1, 1, CRTCols, Black + CyanBG, ' ');
  VuWriteC(1, 40, Black + CyanBG, "Main menu");
  VuFill(CRTRows, 1, 1, CRTCols, Black + CyanBG, ' ');
  VuWrite(CRTRows, 2, Black + CyanBG, "\x18\x19 move   Enter or click choose   F1 help   Esc leave");
  Box(kTop, kLeft, static_cast<BYTE>(kItems.size()), kWidth, kNormal, SingleBorder, ' ');
  AddShadow(kTop, kLeft, static_cast<BYTE>(kItems.size()), kWidth);
  for (std::size_t i = 0; i < kItems.size(); ++i) DrawItem(i, i == 0);
  if (MouseReset() != 0) MouseShow();  // no mouse: keys only

  std::size_t current = 0;
  for (;;) {
    const Input in = NextInput();
    const CHAR key = in.key;
    Fk = in.extended;
    std::size_t next = current;
    bool chosen = !Fk && key == kEnter;
    if (Fk && key == UpKey) next = (current + kItems.size() - 1) % kItems.size();
    if (Fk && key == DownKey) next = (current + 1) % kItems.size();
    if (in.Click()) {
      // A click on an item moves the bar there and chooses it; elsewhere it does nothing.
      if (in.row < kTop || in.row >= kTop + kItems.size() || in.col < kLeft || in.col >= kLeft + kWidth) continue;
      next = in.row - kTop;
      chosen = true;
    }
    if (next != current) {
      DrawItem(current, false);
      DrawItem(next, true);
      current = next;
    }
    if (Fk && key == F1Key) {
      Popup(9, 4, Black + CyanBG,
            {"Up, Down  move the bar", "Enter     choose the item", "Esc       leave the menu",
             "Any key or a click closes this."});
    }
    if (!Fk && key == kEsc) break;
    if (chosen) {
      if (kItems[current] == "Quit") break;
      Popup(10, 2, White + RedBG, {"You chose: " + std::string(kItems[current]), "Any key or a click goes back."});
    }
  }
  MouseHide();
  VuFill(1, 1, CRTRows, CRTCols, LightGray + BlackBG, ' ');
  SetCursor(CursorInitial);
  GoToRC(1, 1);
}
