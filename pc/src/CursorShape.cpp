// SPDX-License-Identifier: MIT
#include "CursorShape.h"

namespace pc {

CrtcCursor BiosCursorRegisters(AdapterKind kind, std::uint8_t ch, std::uint8_t cl, std::uint8_t cellHeight,
                               bool emulation) {
  if (kind == AdapterKind::MDA || kind == AdapterKind::CGA) return {ch, cl};  // the 6845 gets them as given
  if ((ch & 0x60) == 0x20) return {0x1E, 0x00};  // "cursor off": a start line below any cell
  if (!emulation || ((ch | cl) & 0xE0) != 0) return {ch, cl};

  const int h = cellHeight;
  const int m = h - 1;
  int first = ch;
  int last = cl;
  if (last < first) {
    if (last == 0) return {ch, cl};
    first = last;
    last = m;
  } else if (last <= 3) {
    return {ch, cl};
  } else if (last - first > 2) {
    first = first > 2 ? h / 2 : first;
    last = m;
  } else {
    first = m - (last - first);
    last = m;
    if (m > 12) {
      --first;
      --last;
    }
  }
  // The EGA stops the cursor before its end register, so its BIOS writes the
  // line after the last one (a value the line counter never meets when the
  // cursor reaches the bottom of the cell).
  if (kind == AdapterKind::EGA) ++last;
  return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last)};
}

CursorView ShownCursor(AdapterKind kind, CrtcCursor regs, std::uint8_t cellHeight) {
  CursorView view;
  const int start = regs.start & 0x1F;
  const int end = regs.end & 0x1F;
  const int h = cellHeight;
  const int control = (regs.start >> 5) & 0x03;
  auto lines = [&](int first, int last, bool split) {
    view.visible = true;
    view.first = static_cast<std::uint8_t>(first);
    view.last = static_cast<std::uint8_t>(last);
    view.split = split;
    return view;
  };

  switch (kind) {
    case AdapterKind::MDA:
    case AdapterKind::CGA:
      // 6845: control 01 hides (an MDA also hides for 10); the scan runs from
      // the start line until it meets the end line, wrapping inside the cell.
      if (control == 1 || (kind == AdapterKind::MDA && control == 2)) return view;
      if (start >= h) return view;
      if (end >= h) return lines(0, h - 1, false);
      if (start > end) return lines(start, end, true);
      return lines(start, end, false);
    case AdapterKind::EGA:
      // The EGA ignores the control bits and lights lines from the start line
      // up to, not including, the end line, wrapping past the bottom of the
      // cell: an end at or below the start gives a split cursor (an end of 0
      // just the lower part). Equal registers light the start line alone.
      if (start >= h) return view;
      if (end == start) return lines(start, start, false);
      if (end > start) return lines(start, (end > h ? h : end) - 1, false);
      if (end == 0) return lines(start, h - 1, false);
      return lines(start, end - 1, true);
    case AdapterKind::VGA:
      if ((regs.start & 0x20) != 0 || start >= h || end < start) return view;
      return lines(start, end >= h ? h - 1 : end, false);
  }
  return view;
}

}  // namespace pc
