// SPDX-License-Identifier: MIT
// String output and cell reads, straight into the text buffer.
#include <algorithm>
#include <span>
#include <string_view>

#include "Private.h"
#include "adapter/Cp437.h"

namespace vuscreen {

using detail::EosOfs;
using detail::VideoSeg;

namespace {

constexpr std::size_t kMaxString = 255;

// S as a writer takes it: at most 255 characters, like a STRING.
std::string_view Truncated(std::string_view s) { return s.substr(0, std::min(s.size(), kMaxString)); }

// Characters (and with an attribute, attributes) of consecutive cells from
// Offset on, offsets wrapping at 64 KB.
void WriteAt(WORD Offset, INTEGER Attr, std::string_view S) {
  const adapter::MemRows cells{.segment = VideoSeg, .offset = Offset, .width = S.size()};
  const std::span chars(reinterpret_cast<const std::uint8_t*>(S.data()), S.size());
  if (Attr == SameAttr) {
    adapter::SetMemB2(cells, chars);
  } else {
    adapter::SetMemText(cells, chars, static_cast<std::uint8_t>(Attr));
  }
  EosOfs = static_cast<WORD>(static_cast<WORD>(Offset + 2u * S.size()) / 2u);
}

}  // namespace

void VuWrite(BYTE Row, BYTE Col, INTEGER Attr, std::string_view S) {
  WriteAt(detail::CellOfs(Row, Col), Attr, Truncated(S));
}

void VuWriteEos(INTEGER Attr, std::string_view S) { WriteAt(static_cast<WORD>(EosOfs * 2u), Attr, Truncated(S)); }

void VuWriteC(BYTE Row, BYTE Col, INTEGER Attr, std::string_view S) {
  const std::string_view s = Truncated(S);
  const auto half = static_cast<unsigned>(s.size() / 2);
  WriteAt(detail::CellOfs(Row, static_cast<BYTE>(Col - half)), Attr, s);
}

BYTE VuReadAttr(BYTE Row, BYTE Col) {
  return adapter::Mem(VideoSeg, static_cast<WORD>(detail::CellOfs(Row, Col) + 1u));
}

CHAR VuReadChar(BYTE Row, BYTE Col) { return static_cast<CHAR>(adapter::Mem(VideoSeg, detail::CellOfs(Row, Col))); }

std::string FromUtf8(std::string_view utf8) { return adapter::Utf8ToCp437(utf8); }

}  // namespace vuscreen
