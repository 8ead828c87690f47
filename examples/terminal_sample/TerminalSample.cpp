// SPDX-License-Identifier: MIT
// Looks at the terminal host by hand: all 256 characters, all 256 attributes,
// blinking text, the cursor, and the keys as the BIOS reports them. Esc ends.
#include <cstdio>
#include <string>

#include "adapter/Services.h"

namespace {

using adapter::Registers;

// BIOS function 0Fh returns the video mode in AL; mode 7 is monochrome text, whose cells lie in a
// segment of their own.
std::uint16_t Segment() {
  Registers r;
  r.AH() = 0x0F;
  adapter::Intr(0x10, r);
  return r.AL() == 7 ? adapter::kMonoTextSegment : adapter::kColorTextSegment;
}

// Function 1130h returns the number of the last row in DL, so 42 means 43 rows; a zero there is
// taken as 25 rows.
int Rows() {
  Registers r;
  r.AX = 0x1130;
  r.BX = 0x0200;
  adapter::Intr(0x10, r);
  return r.DL() ? r.DL() + 1 : 25;
}

// Rows and columns count from 0 and a cell is one word, the attribute in its high byte: row 2,
// column 40 is at offset 400.
void Put(std::uint16_t seg, int row, int col, std::uint8_t ch, std::uint8_t attr) {
  adapter::SetMemW(seg, static_cast<std::uint16_t>((row * 80 + col) * 2), static_cast<std::uint16_t>(attr << 8 | ch));
}

// Nothing is clipped: text that passes column 79 runs on into the next row.
void Text(std::uint16_t seg, int row, int col, const std::string& s, std::uint8_t attr) {
  for (std::size_t i = 0; i < s.size(); ++i)
    Put(seg, row, col + static_cast<int>(i), static_cast<std::uint8_t>(s[i]), attr);
}

void GoTo(int row, int col) {
  Registers r;
  r.AH() = 0x02;
  r.DX = static_cast<std::uint16_t>(row << 8 | col);
  adapter::Intr(0x10, r);
}

}  // namespace

int main() {
  const std::uint16_t seg = Segment();
  const int rows = Rows();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 80; ++c) Put(seg, r, c, ' ', 0x1F);
  Text(seg, 0, 2, " Terminal host sample: characters, attributes, blink, keys. Esc ends. ", 0x70);
  // 32 characters to a row: code 65 goes to row 4, column 3.
  for (int code = 0; code < 256; ++code) Put(seg, 2 + code / 32, 2 + code % 32, static_cast<std::uint8_t>(code), 0x1F);
  // 16 attributes to a row, two cells each: 0x1F goes to row 3, columns 70 and 71.
  for (int attr = 0; attr < 256; ++attr)
    Put(seg, 2 + attr / 16, 40 + attr % 16 * 2, 'A', static_cast<std::uint8_t>(attr)),
        Put(seg, 2 + attr / 16, 41 + attr % 16 * 2, 'b', static_cast<std::uint8_t>(attr));
  Text(seg, 11, 2, "Blinking:", 0x1F);
  Text(seg, 11, 12, " Press any key... ", 0xCE);
  Text(seg, 13, 2, "Box: \xC9\xCD\xCD\xBB \xDA\xC4\xC4\xBF \xB0\xB1\xB2\xDB\xDC\xDF", 0x1E);
  Text(seg, 19, 2, "Last key (AH:AL):", 0x1F);
  for (int n = 0;; ++n) {
    GoTo(19, 20);
    Registers r;
    // Function 10h of the keyboard interrupt waits for a key, so the loop stands still here
    // between keys.
    r.AH() = 0x10;
    adapter::Intr(0x16, r);
    char line[64];
    std::snprintf(line, sizeof line, "%04X  (#%d)      ", r.AX, n + 1);
    Text(seg, 19, 20, line, 0x1F);
    // Scan code 01 with character 1B is Esc, the one way out of the loop.
    if (r.AX == 0x011B) break;
  }
  Registers r;
  r.AX = 0x4C00;
  adapter::Intr(0x21, r);
}
