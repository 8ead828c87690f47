// A menu driven by the arrow keys: Up and Down move the bar (round the
// ends), Enter chooses, F1 shows help, Esc leaves.
//
//   VUPC_HOST=headless VUPC_KEYS="down enter space esc" VUPC_SNAPSHOTS=out ./example_menu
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
// Extended keys come back as their scan codes, with Fk set.
constexpr CHAR kUp = 0x48, kDown = 0x50, kF1 = 0x3B;
constexpr CHAR kEnter = 0x0D, kEsc = 0x1B;

void DrawItem(std::size_t i, bool selected) {
  std::string text = " " + std::string(kItems[i]);
  text.resize(kWidth, ' ');
  VuWrite(static_cast<BYTE>(kTop + i), kLeft, selected ? kBar : kNormal, text);
}

// Something over the menu until a key: a box whose screen is saved first.
void Popup(BYTE row, BYTE rows, BYTE attr, std::initializer_list<std::string_view> lines) {
  constexpr BYTE col = 21, cols = 38;
  std::array<std::byte, (12 + 3) * (cols + 4) * 2> under{};
  VuStoreToMem(row - 1, col - 1, rows + 3, cols + 4, under);
  Box(row, col, rows, cols, attr, SingleBorder, ' ');
  AddShadow(row, col, rows, cols);
  BYTE r = row;
  for (std::string_view line : lines) VuWrite(r++, col + 1, attr, line);
  VuReadKey(Fk);
  VuStoreToScr(row - 1, col - 1, rows + 3, cols + 4, under);
}

}  // namespace

int main() {
  SetCursor(CursorOff);
  VuFill(1, 1, CRTRows, CRTCols, LightGray + BlackBG, '\xB1');
  VuFill(1, 1, 1, CRTCols, Black + CyanBG, ' ');
  VuWriteC(1, 40, Black + CyanBG, "Main menu");
  VuFill(CRTRows, 1, 1, CRTCols, Black + CyanBG, ' ');
  VuWrite(CRTRows, 2, Black + CyanBG, "\x18\x19 move   Enter choose   F1 help   Esc leave");
  Box(kTop, kLeft, static_cast<BYTE>(kItems.size()), kWidth, kNormal, SingleBorder, ' ');
  AddShadow(kTop, kLeft, static_cast<BYTE>(kItems.size()), kWidth);
  for (std::size_t i = 0; i < kItems.size(); ++i) DrawItem(i, i == 0);

  std::size_t current = 0;
  for (;;) {
    const CHAR key = VuReadKey(Fk);
    std::size_t next = current;
    if (Fk && key == kUp) next = (current + kItems.size() - 1) % kItems.size();
    if (Fk && key == kDown) next = (current + 1) % kItems.size();
    if (Fk && key == kF1) {
      Popup(
          9, 4, Black + CyanBG,
          {"Up, Down  move the bar", "Enter     choose the item", "Esc       leave the menu", "Any key closes this."});
    }
    if (!Fk && key == kEsc) break;
    if (!Fk && key == kEnter) {
      if (kItems[current] == "Quit") break;
      Popup(10, 2, White + RedBG, {"You chose: " + std::string(kItems[current]), "Any key goes back."});
    }
    if (next != current) {
      DrawItem(current, false);
      DrawItem(next, true);
      current = next;
    }
  }
  VuFill(1, 1, CRTRows, CRTCols, LightGray + BlackBG, ' ');
  SetCursor(CursorInitial);
  GoToRC(1, 1);
}
