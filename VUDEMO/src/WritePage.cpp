// SPDX-License-Identifier: MIT
// PageThree: VuWrite, VuWriteC, VuWriteEos and SameAttr.
#include <string>

#include "Demo.h"

namespace vudemo {

namespace {

// The sample string, first character with VuWrite at (20, 10), the rest one by
// one at the end-of-string marker, each in a random attribute.
void WriteSampleByChars(const std::string& S, int delayMs) {
  VuWrite(20, 10, 0x1F, S.substr(0, 1));
  for (std::size_t I = 2; I <= S.size(); ++I) {
    const int Attr = RandomBelow(127);
    VuWriteEos(static_cast<INTEGER>(Attr), S.substr(I - 1, 1));
    if (delayMs > 0) VuDelay(delayMs);
  }
}

struct Block {
  BYTE col;
  BYTE attr;
};

// Nine 3 x 5 blocks that join into one band over rows 21 to 23.
constexpr Block kBand[] = {{15, 0x4E}, {20, 0x2F}, {25, 0x1B}, {30, 0x69}, {35, 0x5B},
                           {40, 0x7F}, {45, 0x14}, {50, 0x2A}, {55, 0x75}};

}  // namespace

void PageThree() {
  PageFrame(3);
  VuWrite(8, 8, 0x1E, "VuWrite ");
  VuWriteEos(0x1F, "   - will write a string to any location with any attributes");
  VuDelay(1000);
  VuWrite(13, 33, 0x1E, "Here's 1000...");
  VuDelay(1000);
  for (int I = 1; I <= 1000; ++I) {
    const int Row = 10 + RandomBelow(15);
    const int Col = 10 + RandomBelow(60);
    const int Attr = RandomBelow(127);
    VuWrite(Byte(Row), Byte(Col), static_cast<INTEGER>(Attr), "Testing");
  }
  PressAnyKey(9);

  VuFill(10, 2, 15, 76, 0x1F, ' ');
  VuWrite(9, 8, 0x1E, "VuWriteC ");
  VuWriteEos(0x1F, "  - will center a string about a column");
  VuDelay(1000);
  for (int I = 1; I <= 7; ++I) VuWrite(Byte(10 + I), 40, SameAttr, "\xB3");  // │
  VuWriteC(12, 40, SameAttr, "1");
  VuWriteC(13, 40, SameAttr, "22");
  VuWriteC(14, 40, SameAttr, "333");
  VuWriteC(15, 40, SameAttr, "This is a test");
  VuWriteC(16, 40, SameAttr, "Centering a string about a column");
  PressAnyKey(18);

  VuFill(10, 2, 15, 76, 0x1F, ' ');
  VuWrite(10, 8, 0x1E, "VuWriteEos ");
  VuWriteEos(0x1F, "- is similar to TP's WRITE, but uses the internal variable");
  VuWrite(11, 21, 0x1F, "EosOfs to keep track of an End-Of-String cursor which is");
  VuWrite(12, 21, 0x1F, "updated with every VuWrite, VuWriteC, VuWriteEos");
  const std::string S = "\"Here is a test string to show the VuWriteEos procedure\"";
  VuDelay(2000);
  VuWrite(14, 10, 0x1F, "Here's an example :");
  VuWrite(15, 10, 0x1F, "The string below will be written in different attributes");
  VuWrite(16, 10, 0x17, S);
  VuDelay(1000);
  VuWrite(18, 10, 0x1F, "Slowly first :");
  PressAnyKey(20);
  WriteSampleByChars(S, 30);
  PressAnyKey(23);

  VuFill(18, 10, 7, 60, 0x1F, ' ');
  VuWrite(18, 10, 0x1F, "Then quickly :");
  VuDelay(1000);
  WriteSampleByChars(S, 0);
  PressAnyKey(23);

  VuFill(18, 10, 7, 60, 0x1F, ' ');
  VuWrite(18, 10, SameAttr, "By using the pre-defined attribute constant ");
  VuWriteEos(0x1E, "SameAttr ");
  VuWriteEos(SameAttr, "you can write");
  VuWrite(19, 10, SameAttr, "strings without changing the attributes on the screen.");
  for (const Block& block : kBand) Box(22, block.col, 1, 3, block.attr, NoBorder, ' ');
  VuDelay(2000);
  VuWrite(21, 11, SameAttr, "This is a test of the attribute-constant SameAttr");
  VuWrite(22, 12, SameAttr, "This is a test of the attribute-constant SameAttr");
  VuWrite(23, 13, SameAttr, "This is a test of the attribute-constant SameAttr");
  PressAnyKey(CRTRows);
}

}  // namespace vudemo
