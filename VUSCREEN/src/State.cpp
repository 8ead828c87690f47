// SPDX-License-Identifier: MIT
// The library's state and its start-up: VuInit runs from a static initialiser
// of this file, which every program using the library links (its variables
// and Regs live here).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Private.h"
#include "adapter/ExitStatus.h"

namespace vuscreen {

BYTE CRTRows = 25;
BYTE CRTCols = 80;
BYTE VideoMode = 3;
BOOLEAN Fk = false;
WORD CursorInitial = 0;
WORD CursorUnderline = 0;
WORD CursorHalfBlock = 0;
WORD CursorBlock = 0;
WORD CursorOff = 0;

namespace detail {
WORD EosOfs = 0;
adapter::Registers Regs{};
WORD VideoSeg = adapter::kColorTextSegment;
}  // namespace detail

using detail::ClearRegs;
using detail::Regs;

namespace {

constexpr std::array<std::string_view, 1> ErrorStr{"Wrong video mode"};

// Message Num on standard output, then the end of the program with status
// kExitWrongVideoMode through DOS, so the host ends it on the normal exit path.
[[noreturn]] void VuError(BYTE Num) {
  const std::string_view text = ErrorStr[Num < ErrorStr.size() ? Num : 0];
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputs("\r\n", stdout);
  std::fflush(stdout);
  ClearRegs().AH() = 0x4C;
  Regs.AL() = adapter::kExitWrongVideoMode;
  adapter::Intr(detail::kDos, Regs);
  std::exit(adapter::kExitWrongVideoMode);  // a PC whose DOS returns from AH=4Ch
}

}  // namespace

BYTE GetVideoMode() {
  ClearRegs().AH() = 0x0F;
  adapter::Intr(detail::kVideoBios, Regs);
  return Regs.AL();
}

void GetCursor(WORD& Cursor) {
  // The shape as last given to AH=01h.
  const unsigned end = adapter::Mem(adapter::kBiosDataSegment, adapter::bda::kCursorEnd);
  const unsigned start = adapter::Mem(adapter::kBiosDataSegment, adapter::bda::kCursorStart);
  Cursor = static_cast<WORD>(end * 16u + start);
}

void GetFont(BYTE& Rows) {
  ClearRegs().AX = 0x1130;
  Regs.BH() = 0x02;
  adapter::Intr(detail::kVideoBios, Regs);
  const auto rows = static_cast<BYTE>(Regs.DL() + 1u);
  // A CGA or MDA ignores the call and DL keeps its 0: those have 25 rows.
  Rows = rows == 1 ? BYTE{25} : rows;
}

void VuInit() {
  // An EGA or VGA reports bit 7 when the mode was set without clearing the
  // screen (SetVideoMode(0x83)); the mode itself is the low seven bits.
  VideoMode = static_cast<BYTE>(GetVideoMode() & 0x7Fu);
  if (VideoMode != 2 && VideoMode != 3 && VideoMode != 7) VuError(0);
  GetCursor(CursorInitial);
  CRTCols = 80;
  detail::SetModeState(VideoMode);
  GetFont(CRTRows);
}

namespace detail {

void SetModeState(BYTE Mode) {
  const bool mono = Mode == 7;
  CursorUnderline = mono ? 0xCB : 0x76;
  CursorHalfBlock = mono ? 0xC6 : 0x74;
  CursorBlock = mono ? 0xC1 : 0x71;
  CursorOff = 0x01;
  VideoSeg = mono ? adapter::kMonoTextSegment : adapter::kColorTextSegment;
}

}  // namespace detail

namespace {
// Before main: the program's first statement already sees a started library.
[[maybe_unused]] const bool kStarted = (VuInit(), true);
}  // namespace

}  // namespace vuscreen
