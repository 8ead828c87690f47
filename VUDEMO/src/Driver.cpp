// SPDX-License-Identifier: MIT
// The main program, the prompt, the exit and the page frame.
#include <cstdint>
#include <cstdlib>
#include <random>

#include "Demo.h"
#include "adapter/Registers.h"
#include "adapter/Services.h"
#include "vudemo/VuDemo.h"

namespace vudemo {

std::array<WORD, 50 * 80> Screen{};
BYTE MidRow = 0;
BYTE MidCol = 0;

namespace {

// The one generator of the run: every page draws from it.
std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}

constexpr std::array<std::string_view, 14> kHeadings = {
    "",  // no page 0
    "",  // PageOne: the exploding title, no heading
    "",  // PageTwo: title lines on rows 5 and 6, no heading
    "Write Procedures",
    "Cursor Control",
    "Fill Procedures",
    "Read Functions",
    "Box Procedures",
    "Scroll Procedures",
    "Screen save Procedures",
    "Font Procedures",
    "Pre-defined Constants",
    "Procedures",
    "Functions",
};

constexpr char kEsc = 27;

}  // namespace

void SeedRandom() {
  adapter::Registers regs;
  regs.AH() = 0x2C;  // DOS: get time of day
  adapter::Intr(0x21, regs);
  std::seed_seq seed{static_cast<unsigned>(regs.CH()), static_cast<unsigned>(regs.CL()),
                     static_cast<unsigned>(regs.DH()), static_cast<unsigned>(regs.DL())};
  Generator().seed(seed);
}

// Multiply and shift (Lemire's method), not std::uniform_int_distribution:
// each standard library draws that differently, and the pages must be the
// same wherever the demo is built.
int RandomBelow(int n) {
  if (n <= 0) return 0;
  const auto range = static_cast<std::uint32_t>(n);
  const auto draw = [&] { return std::uint64_t{static_cast<std::uint32_t>(Generator()())} * range; };
  std::uint64_t product = draw();
  if (static_cast<std::uint32_t>(product) < range) {
    const std::uint32_t threshold = (0u - range) % range;  // 2^32 mod range: the draws that would bias
    while (static_cast<std::uint32_t>(product) < threshold) product = draw();
  }
  return static_cast<int>(product >> 32);
}

void PressAnyKey(BYTE Row) {
  SetCursor(CursorOff);  // a page may have left the cursor visible
  VuWriteC(Row, MidCol, 0xCE, " Press any key... ");
  const CHAR C = VuReadKey(Fk);
  // Only the character counts: an extended key whose code is 27 quits too.
  if (C == kEsc) QuitProgram();
}

void QuitProgram() {
  VuFill(1, 1, 25, 80, 0x0F, ' ');
  GoToRC(1, 1);
  SetCursor(CursorInitial);
  adapter::Registers regs;
  regs.AH() = 0x4C;  // DOS: end the program
  regs.AL() = 1;
  adapter::Intr(0x21, regs);
  std::exit(1);  // not reached: the PC's exit does not return
}

std::string_view Heading(int page) {
  return page >= 0 && page < static_cast<int>(kHeadings.size()) ? kHeadings[static_cast<std::size_t>(page)]
                                                                : std::string_view{};
}

void PageTitles(int page) {
  VuWriteC(3, MidCol, 0x1F, "Cellvane Toolbox");
  VuWriteC(4, MidCol, 0x1F, "for Turbo Pascal 5.5");
  VuWriteC(6, MidCol, 0x1B, Heading(page));
}

void PageFrame(int page) {
  Box(2, 2, 23, 78, 0x1F, SingleBorder, ' ');
  PageTitles(page);
}

void VuDemoMain() {
  SeedRandom();
  VuFill(1, 1, 25, 80, 0x0F, ' ');  // 25 rows, whatever CRTRows says
  MidCol = Byte(CRTCols / 2);
  MidRow = Byte(CRTRows / 2);
  SetCursor(CursorOff);
  PageOne();
  PageTwo();
  PageThree();
  PageFour();
  PageFive();
  PageSix();
  PageSeven();
  PageEight();
  PageNine();
  PageTen();
  PageEleven();
  PageTwelve();
  PageThirteen();
  QuitProgram();
}

}  // namespace vudemo
