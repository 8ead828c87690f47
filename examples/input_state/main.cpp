// SPDX-License-Identifier: MIT
// What a program is told of the keyboard and the mouse, as it changes: the
// shift flags (INT 16h AH=02h and AH=12h), the last key read, the Ctrl+Break
// flag, the mouse's cell and buttons, and the presses of each button. Esc
// leaves. With --log every change is also a line on standard output.
//
//   VUPC_HOST=window ./example_input_state
#include <VUSCREEN>
#include <cstdio>
#include <cstring>
#include <string>

#include "adapter/Services.h"

using namespace vuscreen;

namespace {

constexpr BYTE kText = White + BlueBG, kLabel = LightCyan + BlueBG;

struct State {
  BYTE flags = 0;          // AH=02h
  WORD extended = 0;       // AH=12h
  WORD key = 0xFFFF;       // the last key read (INT 16h AH=10h), none yet
  bool ctrlBreak = false;  // bit 7 of 0040:0071
  BYTE row = 0, col = 0;   // the mouse's cell
  BYTE buttons = 0;
  WORD presses[3] = {};  // since the start
  bool operator==(const State&) const = default;
};

std::string Hex(unsigned value, int digits) {
  char s[8];
  std::snprintf(s, sizeof s, "%0*X", digits, value);
  return s;
}

// The names of the bits of `bits` that are set, from bit 0 up.
std::string Names(unsigned bits, std::initializer_list<const char*> names) {
  std::string out;
  unsigned bit = 1;
  for (const char* name : names) {
    if ((bits & bit) && *name) out += std::string(out.empty() ? "" : " ") + name;
    bit <<= 1;
  }
  return out.empty() ? "-" : out;
}

void Show(BYTE row, const char* label, const std::string& value) {
  VuWrite(row, 4, kLabel, label);
  std::string padded = value;
  padded.resize(48, ' ');
  VuWrite(row, 28, kText, padded);
}

void Draw(const State& s) {
  MouseHide();
  Show(4, "AH=02h shift flags", Hex(s.flags, 2));
  Show(5, "AH=12h", Hex(s.extended, 4));
  Show(6, "Held",
       Names(s.extended, {"RShift", "LShift", "Ctrl", "Alt", "", "", "", "", "LCtrl", "LAlt", "RCtrl", "RAlt",
                          "ScrollKey", "NumKey", "CapsKey", "SysReq"}));
  Show(7, "On", Names(s.flags, {"", "", "", "", "Scroll", "Num", "Caps", "Insert"}));
  Show(9, "Last key", s.key == 0xFFFF ? "-" : Hex(s.key, 4));
  Show(10, "Ctrl+Break", s.ctrlBreak ? "yes" : "no");
  Show(12, "Mouse at row, column", std::to_string(s.row) + ", " + std::to_string(s.col));
  Show(13, "Buttons down", Names(s.buttons, {"left", "right", "middle"}));
  Show(14, "Presses (L, R, M)",
       std::to_string(s.presses[0]) + ", " + std::to_string(s.presses[1]) + ", " + std::to_string(s.presses[2]));
  MouseShow();
}

void Log(const State& s) {
  std::printf("flags=%02X ext=%04X key=%04X break=%d at=%u,%u buttons=%u presses=%u,%u,%u\n", s.flags, s.extended,
              s.key, s.ctrlBreak ? 1 : 0, s.row, s.col, s.buttons, s.presses[0], s.presses[1], s.presses[2]);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const bool log = argc > 1 && std::strcmp(argv[1], "--log") == 0;
  SetCursor(CursorOff);
  VuFill(1, 1, CRTRows, CRTCols, kText, ' ');
  VuWriteC(2, 40, Yellow + BlueBG, "The keyboard and the mouse, as the BIOS tells them   (Esc leaves)");
  const bool mouse = MouseReset() != 0;
  if (!mouse) VuWriteC(16, 40, kLabel, "No mouse");
  State s, shown;
  shown.flags = 0xFF;  // nothing shown yet
  for (;;) {
    adapter::Registers r;
    r.AX = 0x1100;  // a key waiting?
    adapter::Intr(0x16, r);
    if ((r.Flags & adapter::Registers::kZero) == 0) {
      r.AX = 0x1000;
      adapter::Intr(0x16, r);
      s.key = r.AX;
    }
    r.AX = 0x0200;
    adapter::Intr(0x16, r);
    s.flags = r.AL();
    r.AX = 0x1200;
    adapter::Intr(0x16, r);
    s.extended = r.AX;
    s.ctrlBreak = (adapter::Mem(0x40, 0x71) & 0x80) != 0;
    if (mouse) {
      s.buttons = MouseWhere(s.row, s.col);
      for (BYTE b = 0; b < 3; ++b) {
        BYTE row = 0, col = 0;
        s.presses[b] = static_cast<WORD>(s.presses[b] + MousePresses(b, row, col));
      }
    }
    if (!(s == shown)) {
      Draw(s);
      if (log) Log(s);
      shown = s;
    }
    if (s.key == 0x011B) break;
    VuDelay(10);
  }
  MouseHide();
  VuFill(1, 1, CRTRows, CRTCols, LightGray + BlackBG, ' ');
  SetCursor(CursorInitial);
  GoToRC(1, 1);
}
