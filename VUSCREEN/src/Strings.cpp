// String output and cell reads, straight into the text buffer.
#include <algorithm>
#include <array>
#include <string_view>

#include "Private.h"
#include "adapter/Cp437.h"

namespace vuscreen {

using detail::EosOfs;
using detail::VideoSeg;

namespace {

constexpr std::size_t kMaxString = 255;

// A writer's own copy of S: at most 255 characters, like a STRING.
class StringCopy {
 public:
  explicit StringCopy(std::string_view s) : size_(std::min(s.size(), kMaxString)) {
    std::copy_n(s.data(), size_, text_.data());
  }
  std::string_view view() const { return {text_.data(), size_}; }

 private:
  std::array<char, kMaxString> text_{};
  std::size_t size_;
};

void WriteAt(WORD Offset, INTEGER Attr, std::string_view S) {
  if (Attr == SameAttr) {
    for (const char c : S) {
      adapter::SetMem(VideoSeg, Offset, static_cast<BYTE>(c));
      Offset = static_cast<WORD>(Offset + 2u);
    }
  } else {
    const unsigned attr = static_cast<BYTE>(Attr);
    for (const char c : S) {
      adapter::SetMemW(VideoSeg, Offset, static_cast<WORD>(attr << 8 | static_cast<BYTE>(c)));
      Offset = static_cast<WORD>(Offset + 2u);
    }
  }
  EosOfs = static_cast<WORD>(Offset / 2u);
}

}  // namespace

void VuWrite(BYTE Row, BYTE Col, INTEGER Attr, std::string_view S) {
  const StringCopy copy(S);
  WriteAt(detail::CellOfs(Row, Col), Attr, copy.view());
}

void VuWriteEos(INTEGER Attr, std::string_view S) {
  const StringCopy copy(S);
  WriteAt(static_cast<WORD>(EosOfs * 2u), Attr, copy.view());
}

void VuWriteC(BYTE Row, BYTE Col, INTEGER Attr, std::string_view S) {
  const StringCopy copy(S);
  const auto half = static_cast<unsigned>(copy.view().size() / 2);
  WriteAt(detail::CellOfs(Row, static_cast<BYTE>(Col - half)), Attr, copy.view());
}

BYTE VuReadAttr(BYTE Row, BYTE Col) {
  return adapter::Mem(VideoSeg, static_cast<WORD>(detail::CellOfs(Row, Col) + 1u));
}

CHAR VuReadChar(BYTE Row, BYTE Col) { return static_cast<CHAR>(adapter::Mem(VideoSeg, detail::CellOfs(Row, Col))); }

std::string FromUtf8(std::string_view utf8) { return adapter::Utf8ToCp437(utf8); }

}  // namespace vuscreen
