// SPDX-License-Identifier: MIT
// A program on the terminal host, for the tests that end it every way there
// is: it shows "READY", then reads keys. q ends it through DOS with status 3,
// r returns from main, s a b f i crash it with SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE, SIGILL; p paints every cell (row r, column c: 'A' + (r + c) % 26)
// and then "PAINTED" on the last row; w waits a minute without reading keys;
// h hides the cursor (hidden from the start, so that the host's drawn cursor
// covers none of these words) and then shows "HIDDEN"; l draws a line of box
// characters (nothing else changes); m paints every cell anew 200 times, 20 ms
// apart (more output than a terminal holds unread); M resets the mouse
// driver and shows its cursor, then shows "MOUSE"; g writes what INT 33h
// answers for the left button (G and Ctrl+G too, typed with their modifiers) (position, buttons, presses and where the
// last was, and the shift flags) on row 3 as "g x y buttons presses px py flags others", others being the keys read
// that mean nothing here; the Esc key ends it through DOS with status 27.
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "adapter/Services.h"

namespace {

void Show(std::uint16_t row, const char* text) {
  for (std::uint16_t i = 0; text[i]; ++i) {
    adapter::SetMemW(adapter::kColorTextSegment, static_cast<std::uint16_t>((row * 80 + i) * 2),
                     static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(text[i])));
  }
}

}  // namespace

int main() {
  // No cursor: the host draws it in its cell, over the words the tests look for.
  adapter::Registers off;
  off.AH() = 0x01;
  off.CX = 0x2000;
  adapter::Intr(0x10, off);
  const char text[] = "READY";
  for (int i = 0; text[i]; ++i) {
    adapter::SetMemW(adapter::kColorTextSegment, static_cast<std::uint16_t>(i * 2),
                     static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(text[i])));
  }
  unsigned others = 0;
  for (;;) {
    adapter::Registers r;
    r.AH() = 0x10;
    adapter::Intr(0x16, r);
    switch (r.AL()) {
      case 'q': {
        adapter::Registers e;
        e.AX = 0x4C03;
        adapter::Intr(0x21, e);
        break;
      }
      case 'r': return 0;
      case 'M': {
        adapter::Registers m;
        m.AX = 0x0000;
        adapter::Intr(0x33, m);
        m.AX = 0x0001;
        adapter::Intr(0x33, m);
        Show(2, "MOUSE");
        break;
      }
      case 'g':
      case 'G':     // the same, typed with Shift
      case 0x07: {  // and with Ctrl
        adapter::Registers at, presses, flags;
        at.AX = 0x0003;
        adapter::Intr(0x33, at);
        presses.AX = 0x0005;
        presses.BX = 0;
        adapter::Intr(0x33, presses);
        flags.AH() = 0x02;
        adapter::Intr(0x16, flags);
        char line[80];
        const auto u = [](std::uint16_t v) { return static_cast<unsigned>(v); };
        std::snprintf(line, sizeof line, "g %u %u %u %u %u %u %02X %u.", u(at.CX), u(at.DX), u(at.BX), u(presses.BX),
                      u(presses.CX), u(presses.DX), u(flags.AX & 0xFF), others);
        Show(3, line);
        break;
      }
      case 0x1B: {
        adapter::Registers e;
        e.AX = 0x4C1B;
        adapter::Intr(0x21, e);
        break;
      }
      case 'p': {
        for (std::uint16_t cell = 0; cell < 80 * 25; ++cell) {
          const auto ch = static_cast<std::uint16_t>('A' + (cell / 80 + cell % 80) % 26);
          adapter::SetMemW(adapter::kColorTextSegment, static_cast<std::uint16_t>(cell * 2), 0x1F00 | ch);
        }
        const char painted[] = "PAINTED";
        for (int i = 0; painted[i]; ++i) {
          adapter::SetMemW(adapter::kColorTextSegment, static_cast<std::uint16_t>((24 * 80 + i) * 2),
                           static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(painted[i])));
        }
        break;
      }
      case 'h': {
        adapter::Registers h;
        h.AH() = 0x01;
        h.CX = 0x2000;
        adapter::Intr(0x10, h);
        const char hidden[] = "HIDDEN";
        for (int i = 0; hidden[i]; ++i) {
          adapter::SetMemW(adapter::kColorTextSegment, static_cast<std::uint16_t>((80 + i) * 2),
                           static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(hidden[i])));
        }
        break;
      }
      case 'l':
        for (std::uint16_t col = 0; col < 80; ++col) {
          adapter::SetMemW(adapter::kColorTextSegment, static_cast<std::uint16_t>((10 * 80 + col) * 2), 0x1FC4);
        }
        break;
      case 'w': {
        adapter::Registers w;
        w.AH() = 0x86;
        w.CX = 0x0393;  // 60 000 000 microseconds
        w.DX = 0x8700;
        adapter::Intr(0x15, w);
        break;
      }
      case 'm':
        for (std::uint16_t round = 0; round < 200; ++round) {
          for (std::uint16_t cell = 0; cell < 80 * 25; ++cell) {
            const auto ch = static_cast<std::uint16_t>('A' + (cell + round) % 26);
            adapter::SetMemW(adapter::kColorTextSegment, static_cast<std::uint16_t>(cell * 2), 0x1F00 | ch);
          }
          adapter::Registers w;
          w.AH() = 0x86;
          w.CX = 0;
          w.DX = 20'000;
          adapter::Intr(0x15, w);
        }
        break;
      case 's': std::raise(SIGSEGV); break;
      case 'a': std::abort();
      case 'b': std::raise(SIGBUS); break;
      case 'f': std::raise(SIGFPE); break;
      case 'i': std::raise(SIGILL); break;
      default: ++others; break;
    }
  }
}
