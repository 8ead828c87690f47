// SPDX-License-Identifier: MIT
// What the pages share: the driver's state, the random draws, the prompt, the
// exit and the page frame.
#pragma once

#include <VUSCREEN>
#include <array>
#include <cstdint>
#include <string_view>

namespace vudemo {

using namespace vuscreen;

// One whole screen at the largest size the library handles: 50 rows of 80
// cells. PageOne stores the opening screen here; PageNine puts it back.
extern std::array<WORD, 50 * 80> Screen;
extern BYTE MidRow;  // CRTRows div 2 at start-up; kept while the font page runs
extern BYTE MidCol;  // CRTCols div 2, always 40

// Row and column arithmetic is done in int; the library takes BYTEs.
constexpr BYTE Byte(int value) { return static_cast<BYTE>(value); }

// Seeds the one generator from the time of day (INT 21h AH=2Ch).
void SeedRandom();
// An evenly spread integer 0..n-1; 0 for n <= 0. Several draws for one call
// are made into locals first, in argument order.
int RandomBelow(int n);

// The blinking prompt centred on `Row`; Esc ends the program.
void PressAnyKey(BYTE Row);
// Clears rows 1 to 25, homes the cursor, gives back the start-up shape and
// ends the program with status 1.
[[noreturn]] void QuitProgram();

// The page headings, by page number (PageThree to PageThirteen have one).
std::string_view Heading(int page);
// The two title lines and the heading of `page` on row 6.
void PageTitles(int page);
// The full-screen single-line box in white on blue, then the titles.
void PageFrame(int page);

void PageOne();
void PageTwo();
void PageThree();
void PageFour();
void PageFive();
void PageSix();
void PageSeven();
void PageEight();
void PageNine();
void PageTen();
void PageEleven();
void PageTwelve();
void PageThirteen();

}  // namespace vudemo
