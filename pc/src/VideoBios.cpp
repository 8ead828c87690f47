// SPDX-License-Identifier: MIT
// INT 10h: the video BIOS. State lives in the BIOS data area; the adapter's
// registers (start address, cursor, cell height, rows) follow from it.
#include <array>

#include "PCImpl.h"
#include "VideoModes.h"

namespace pc {

namespace {

bool HasEgaBios(AdapterKind kind) { return kind == AdapterKind::EGA || kind == AdapterKind::VGA; }

std::uint8_t TextCellHeight(AdapterKind kind, std::uint16_t scanLines) {
  switch (kind) {
    case AdapterKind::CGA: return 8;
    case AdapterKind::MDA: return 14;
    default: return scanLines >= 400 ? 16 : scanLines >= 350 ? 14 : 8;
  }
}

}  // namespace

std::uint8_t PC::Impl::TextRows() const {
  return HasEgaBios(kind) ? static_cast<std::uint8_t>(Bda(bda::kRowsMinusOne) + 1) : 25;
}

void PC::Impl::UpdateCrtcCursorAddress() {
  const std::uint8_t page = Bda(bda::kActivePage);
  const std::uint16_t pos = BdaWord(static_cast<std::uint16_t>(bda::kCursorPos + 2 * (page & 7)));
  const unsigned row = pos >> 8;
  const unsigned col = pos & 0xFF;
  cursorAddress = static_cast<std::uint16_t>(row * BdaWord(bda::kColumns) + col + BdaWord(bda::kPageStart) / 2);
}

bool PC::Impl::SetMode(std::uint8_t al) {
  const bool ega = HasEgaBios(kind);
  const bool noClear = ega && (al & 0x80) != 0;
  std::uint8_t m = ega ? static_cast<std::uint8_t>(al & 0x7F) : al;
  if (kind == AdapterKind::MDA) m = 7;  // the monochrome adapter has one mode
  if (!AdapterHasMode(kind, m)) return false;

  mode = m;
  const bool text = IsTextMode(m);
  if (kind == AdapterKind::VGA) scanLines = text ? nextScanLines : 400;
  cellHeight = text ? TextCellHeight(kind, scanLines) : GraphicsCharHeight(m);
  rows = 25;
  cols = ModeColumns(m);
  std::uint32_t at = 0;
  switch (kind) {
    case AdapterKind::MDA: at = 0xB0000; break;
    case AdapterKind::CGA: at = 0xB8000; break;
    default: at = m == 7 ? 0xB0000 : m <= 6 ? 0xB8000 : 0; break;  // planar modes are not emulated
  }
  window.store(at, std::memory_order_relaxed);
  written.store(0, std::memory_order_release);
  if (!noClear) {
    const std::uint64_t blank = text ? 0x0720072007200720ull : 0;
    vram.StoreRun<1>(
        0, vram.size(), AtomicBytes::kAllLanes,
        [blank](std::size_t k) { return static_cast<std::uint8_t>(blank >> (k % 8 * 8)); },
        [blank](std::size_t) { return blank; });
  }
  startAddress = 0;
  blink = true;

  SetBda(bda::kMode, m);
  SetBdaWord(bda::kColumns, cols);
  SetBdaWord(bda::kPageSize, ModePageSize(m));
  SetBdaWord(bda::kPageStart, 0);
  for (std::uint16_t p = 0; p < 8; ++p) SetBdaWord(static_cast<std::uint16_t>(bda::kCursorPos + 2 * p), 0);
  SetBda(bda::kActivePage, 0);
  SetBdaWord(bda::kCrtcPort, m == 7 ? 0x3B4 : 0x3D4);
  SetBda(bda::kModeControl, ModeControlRegister(m));
  SetBda(bda::kPalette, m == 6 ? 0x3F : 0x30);
  if (ega) {
    SetBda(bda::kRowsMinusOne, 24);
    SetBdaWord(bda::kCharHeight, cellHeight);
    SetBda(bda::kVideoControl, static_cast<std::uint8_t>((Bda(bda::kVideoControl) & 0x7F) | (noClear ? 0x80 : 0)));
  }
  const bool mdaShape = kind == AdapterKind::MDA;
  SetCursorShape(mdaShape ? 0x0B : 0x06, mdaShape ? 0x0C : 0x07);
  UpdateCrtcCursorAddress();
  return true;
}

bool PC::Impl::SetCursorShape(std::uint8_t ch, std::uint8_t cl) {
  SetBda(bda::kCursorEnd, cl);
  SetBda(bda::kCursorStart, ch);
  const bool emulation = (Bda(bda::kVideoControl) & 0x01) == 0;
  const auto height = HasEgaBios(kind) ? static_cast<std::uint8_t>(BdaWord(bda::kCharHeight)) : cellHeight;
  cursor = BiosCursorRegisters(kind, ch, cl, height, emulation);
  return true;
}

bool PC::Impl::SetCursorPosition(std::uint8_t page, std::uint8_t row, std::uint8_t col) {
  if (page > 7) return false;  // there are eight cursor words; nothing else is touched
  SetBdaWord(static_cast<std::uint16_t>(bda::kCursorPos + 2 * page), static_cast<std::uint16_t>(row << 8 | col));
  if (page != Bda(bda::kActivePage)) return false;
  UpdateCrtcCursorAddress();
  return true;
}

bool PC::Impl::SelectPage(std::uint8_t page) {
  if (!IsTextMode(mode)) return false;
  const unsigned pageSize = BdaWord(bda::kPageSize);
  if (pageSize == 0 || page > 7 || (page + 1u) * pageSize > vram.size()) return false;
  SetBda(bda::kActivePage, page);
  SetBdaWord(bda::kPageStart, static_cast<std::uint16_t>(page * pageSize));
  startAddress = static_cast<std::uint16_t>(page * pageSize / 2);
  UpdateCrtcCursorAddress();
  return true;
}

bool PC::Impl::Scroll(bool up, std::uint8_t lines, std::uint8_t attr, std::uint8_t top, std::uint8_t left,
                      std::uint8_t bottom, std::uint8_t right) {
  if (!IsTextMode(mode)) return false;
  const unsigned screenRows = TextRows();
  const unsigned screenCols = BdaWord(bda::kColumns);
  if (screenRows == 0 || screenCols == 0) return false;
  // Clip to the screen first, then give up on an empty window: a window lying
  // wholly below or right of the screen moves nothing.
  const unsigned b = bottom >= screenRows ? screenRows - 1 : bottom;
  const unsigned r = right >= screenCols ? screenCols - 1 : right;
  if (top > b || left > r) return false;
  const unsigned height = b - top + 1;
  const unsigned n = (lines == 0 || lines >= height) ? height : lines;  // 0, or too many: blank it all
  const std::uint32_t base = BdaWord(bda::kPageStart);
  auto cell = [&](unsigned row, unsigned col) { return base + (row * screenCols + col) * 2; };
  // A row at a time through a buffer (r - left < 256), which is a cell at a
  // time in order unless the two rows share memory: with a huge column count
  // in the data area rows can meet again around the adapter's mirror.
  const std::size_t bytes = (r - left + 1) * 2;
  std::array<std::uint8_t, 512> buffer{};
  auto copyRow = [&](unsigned to, unsigned from) {
    const std::size_t apart = VramIndex(cell(to, left) - cell(from, left));
    if (apart < bytes || vram.size() - apart < bytes) {
      for (unsigned c = left; c <= r; ++c) SetVramCell(cell(to, c), VramCell(cell(from, c)));
      return;
    }
    LoadVram(cell(from, left), bytes, buffer.data());
    StoreVram(cell(to, left), bytes, buffer.data());
  };
  std::array<std::uint8_t, 512> blank{};
  for (std::size_t i = 0; i < bytes; i += 2) {
    blank[i] = 0x20;
    blank[i + 1] = attr;
  }
  auto blankRow = [&](unsigned at) { StoreVram(cell(at, left), bytes, blank.data()); };
  if (up) {
    for (unsigned row = top; row + n <= b; ++row) copyRow(row, row + n);
    for (unsigned row = b + 1 - n; row <= b; ++row) blankRow(row);
  } else {
    for (unsigned row = b; row >= top + n; --row) copyRow(row, row - n);
    for (unsigned row = top; row < top + n; ++row) blankRow(row);
  }
  // What was written last: the blank line next to the rows that moved in.
  const unsigned line = up ? b : top;
  const std::size_t first = VramIndex(cell(line, left)) / 2, last = VramIndex(cell(line, r)) / 2;
  written.store(0, std::memory_order_relaxed);
  NoteWritten(first <= last ? first : last, last);  // a line round the mirror's end: its last cell
  return true;
}

bool PC::Impl::LoadRomFont(std::uint8_t height) {
  if (!HasEgaBios(kind) || !IsTextMode(mode)) return false;
  if (height == 16 && kind != AdapterKind::VGA) return false;  // the EGA has no 8x16 font
  const auto newRows = static_cast<std::uint8_t>(scanLines / height);
  cellHeight = height;
  rows = newRows;
  SetBda(bda::kRowsMinusOne, static_cast<std::uint8_t>(newRows - 1));
  SetBdaWord(bda::kCharHeight, height);
  SetBdaWord(bda::kPageSize, static_cast<std::uint16_t>(newRows * cols * 2 + 256));
  SetCursorShape(0x06, 0x07);  // text memory and the cursor position stay as they are
  return true;
}

bool PC::Impl::SetBlink(bool on) {
  blink = on;
  const auto reg = Bda(bda::kModeControl);
  SetBda(bda::kModeControl, static_cast<std::uint8_t>(on ? (reg | 0x20) : (reg & ~0x20)));
  return true;
}

bool PC::Impl::VideoInterrupt(adapter::Registers& r) {
  const bool ega = HasEgaBios(kind);
  switch (r.AH()) {
    case 0x00: return SetMode(r.AL());
    case 0x01: return SetCursorShape(r.CH(), r.CL());
    case 0x02: return SetCursorPosition(r.BH(), r.DH(), r.DL());
    case 0x03: {
      // A page above 7 has no cursor word: position 0, the shape as for any page.
      r.DX = r.BH() <= 7 ? BdaWord(static_cast<std::uint16_t>(bda::kCursorPos + 2 * r.BH())) : 0;
      r.CH() = Bda(bda::kCursorStart);
      r.CL() = Bda(bda::kCursorEnd);
      return false;
    }
    case 0x05: return SelectPage(r.AL());
    case 0x06:
    case 0x07: return Scroll(r.AH() == 0x06, r.AL(), r.BH(), r.CH(), r.CL(), r.DH(), r.DL());
    case 0x08: {
      if (!IsTextMode(mode) || r.BH() > 7) return false;
      const std::uint16_t pos = BdaWord(static_cast<std::uint16_t>(bda::kCursorPos + 2 * r.BH()));
      const std::uint32_t at =
          BdaWord(bda::kPageSize) * r.BH() + ((pos >> 8) * BdaWord(bda::kColumns) + (pos & 0xFFu)) * 2;
      r.AX = VramCell(at);
      return false;
    }
    case 0x0F:
      r.AL() = static_cast<std::uint8_t>(Bda(bda::kMode) | (ega ? (Bda(bda::kVideoControl) & 0x80) : 0));
      r.AH() = static_cast<std::uint8_t>(BdaWord(bda::kColumns));
      r.BH() = Bda(bda::kActivePage);
      return false;
    case 0x10:
      if (ega && r.AL() == 0x03) return SetBlink(r.BL() != 0);
      return false;
    case 0x11:
      if (!ega) return false;  // no character generator services: registers stay as they were
      switch (r.AL()) {
        case 0x11: return LoadRomFont(14);
        case 0x12: return LoadRomFont(8);
        case 0x14: return LoadRomFont(16);
        case 0x30: {
          static constexpr std::uint16_t kFontOffsets[8] = {0, 0, 0x0900, 0x0100, 0x0500, 0x0900, 0x1700, 0x1700};
          r.ES = 0xC000;
          r.BP = kFontOffsets[r.BH() & 7];
          r.CX = BdaWord(bda::kCharHeight);
          r.DL() = Bda(bda::kRowsMinusOne);
          return false;
        }
        default: return false;
      }
    case 0x12:
      if (!ega) return false;
      if (r.BL() == 0x10) {
        r.BH() = Bda(bda::kMode) == 7 ? 1 : 0;
        r.BL() = 0x03;
        r.CH() = 0x00;
        r.CL() = Bda(bda::kVideoSwitches);
      } else if (r.BL() == 0x30 && kind == AdapterKind::VGA && r.AL() <= 2) {
        static constexpr std::uint16_t kLines[3] = {200, 350, 400};
        nextScanLines = kLines[r.AL()];
        r.AL() = 0x12;
      }
      return false;
    case 0x1A:
      if (kind == AdapterKind::VGA && r.AL() == 0x00) {
        // The display combination is the attached monitor (a VGA with a colour
        // display, no second adapter), not the mode: mode 7 does not change it.
        r.AL() = 0x1A;
        r.BL() = 0x08;
        r.BH() = 0x00;
      }
      return false;
    default: return false;
  }
}

}  // namespace pc
