// SPDX-License-Identifier: MIT
// The glyphs in a codeset other than UTF-8, through iconv (the UTF-8 table
// is in Utf8Glyphs.cpp; a system without iconv has Utf8OnlyCodesets.cpp).
#include "hosts/terminal/Glyphs.h"

#include <iconv.h>

#include <string_view>

#include "adapter/Cp437.h"
#include "adapter/Utf8.h"
#include "hosts/terminal/Renderer.h"

namespace hosts::term {

namespace {

// CP437 code -> DEC special graphics byte, 0 for none. Double and mixed lines
// become the single lines of the same shape; blocks and shades the shade.
// clang-format off
constexpr std::array<char, 256> kDec = [] {
  std::array<char, 256> t{};
  auto set = [&](const char* codes, char dec) { for (; *codes; ++codes) t[static_cast<unsigned char>(*codes)] = dec; };
  set("\xC4\xCD", 'q');                  // ─ ═
  set("\xB3\xBA", 'x');                  // │ ║
  set("\xDA\xC9\xD5\xD6", 'l');          // ┌ ╔ ╒ ╓
  set("\xBF\xBB\xB8\xB7", 'k');          // ┐ ╗ ╕ ╖
  set("\xC0\xC8\xD4\xD3", 'm');          // └ ╚ ╘ ╙
  set("\xD9\xBC\xBE\xBD", 'j');          // ┘ ╝ ╛ ╜
  set("\xC3\xCC\xC6\xC7", 't');          // ├ ╠ ╞ ╟
  set("\xB4\xB9\xB5\xB6", 'u');          // ┤ ╣ ╡ ╢
  set("\xC2\xCB\xD1\xD2", 'w');          // ┬ ╦ ╤ ╥
  set("\xC1\xCA\xCF\xD0", 'v');          // ┴ ╩ ╧ ╨
  set("\xC5\xCE\xD8\xD7", 'n');          // ┼ ╬ ╪ ╫
  set("\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF", 'a');  // ░ ▒ ▓ █ ▄ ▌ ▐ ▀
  set("\xF8", 'f'); set("\xF1", 'g'); set("\xF3", 'y'); set("\xF2", 'z');  // ° ± ≤ ≥
  set("\xE3", '{'); set("\x9C", '}'); set("\xFA\xF9", '~'); set("\x04", '`');  // π £ · ∙ ♦
  return t;
}();

// CP437 code -> an ASCII look-alike, 0 for none (then '?').
constexpr std::array<char, 256> kLookAlike = [] {
  std::array<char, 256> t{};
  // 80h-AFh; NUL: none
  constexpr std::string_view high("CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao\0--\0\0!<>", 48);
  for (std::size_t i = 0; i < high.size(); ++i) t[0x80 + i] = high[i];
  auto set = [&](const char* codes, char c) { for (; *codes; ++codes) t[static_cast<unsigned char>(*codes)] = c; };
  set("\x18\x1E", '^'); set("\x19\x1F", 'v'); set("\x1A\x10", '>'); set("\x1B\x11", '<');
  set("\x12\x17", '|'); set("\x1D\x16", '-'); set("\x07\x0F", '*'); set("\x09\x0A\x08", 'o');
  set("\x13", '!'); set("\xFE", '#'); set("\xF0", '='); set("\xF6", '/'); set("\xF7", '~');
  set("\xE1", 'B'); set("\xE6", 'u'); set("\xFD", '2'); set("\xFC", 'n'); set("\xFB", 'V');
  return t;
}();
// clang-format on

bool Printable(unsigned char b) { return (b >= 0x20 && b < 0x7F) || b >= 0xA0; }

}  // namespace

bool CodesetExists(std::string_view codeset) {
  if (IsUtf8Codeset(codeset)) return true;
  const std::string name(codeset);
  iconv_t cd = ::iconv_open(name.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  ::iconv_close(cd);
  return true;
}

namespace {

// Whether `cd` writes every printable ASCII character as that one byte: the
// terminal reads the host's control sequences and text in the same bytes.
bool KeepsAscii(iconv_t cd) {
  for (char c = 0x20; c < 0x7F; ++c) {
    char in[1] = {c};
    char out[8];
    char* from = in;
    std::size_t inLeft = 1;
    char* to = out;
    std::size_t outLeft = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (::iconv(cd, &from, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)) return false;
    // What a stateful codeset adds to get back to its initial state counts too.
    if (::iconv(cd, nullptr, nullptr, &to, &outLeft) == static_cast<std::size_t>(-1)) return false;
    if (sizeof out - outLeft != 1 || out[0] != c) return false;
  }
  return true;
}

}  // namespace

std::optional<GlyphTable> GlyphTable::ForCodeset(std::string_view codeset) {
  if (IsUtf8Codeset(codeset)) return GlyphTable{};
  const std::string name(codeset);
  iconv_t cd = ::iconv_open(name.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  if (!KeepsAscii(cd)) {
    ::iconv_close(cd);
    return std::nullopt;
  }
  GlyphTable t;
  t.utf8_ = false;
  t.codeset_ = name;
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    Glyph& g = t.glyphs_[code];
    g = Glyph{};
    std::string utf8 = GlyphUtf8(code);
    // The codeset's own character: exactly one printable byte.
    char out[8];
    char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    char* to = out;
    std::size_t outLeft = sizeof out;
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t r = ::iconv(cd, &in, &inLeft, &to, &outLeft);
    const std::size_t n = sizeof out - outLeft;
    if (r != static_cast<std::size_t>(-1) && inLeft == 0 && n == 1 && Printable(static_cast<unsigned char>(out[0]))) {
      g.bytes[0] = out[0];
    } else if (kDec[code] != 0) {
      g.bytes[0] = kDec[code];
      g.decGraphics = true;
    } else {
      g.bytes[0] = kLookAlike[code] != 0 ? kLookAlike[code] : '?';
    }
  }
  ::iconv_close(cd);
  return t;
}

}  // namespace hosts::term
